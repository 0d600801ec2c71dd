#pragma once
// The probe of the game's elements: an overlap circle at the object's own position plus an
// authored offset, against a layer mask. It sees every collider on the mask, triggers included.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

// The first collider found, or null.
inline Collider2D* probe(const Component& asker, Vec2 offset, float radius, LayerMask mask) {
  const Vec2 at = asker.transform().position().xy() + offset;
  return asker.scene().physics().overlapCircle(at, radius, mask);
}

}  // namespace bh
