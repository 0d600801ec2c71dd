#pragma once
// Showing and hiding authored objects. An object field the level author left empty is allowed
// (a scene without a bonus panel, say), so every show and hide passes over a missing object.
#include "engine/GameObject.h"

namespace bh {

inline void show(GameObject* o, bool visible = true) {
  if (o) o->setActive(visible);
}

inline void hide(GameObject* o) { show(o, false); }

}  // namespace bh
