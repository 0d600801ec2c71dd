#pragma once
// Sound of a mover or a hazard (a spring, a punch, a pipe, a spike coming loose): the AudioSource
// on its own object, if the template gives it one. Restarted on every use.
#include "engine/AudioSource.h"

namespace bh {

inline void playOwnSound(const Component& c) {
  if (auto* source = c.gameObject().getComponent<AudioSource>()) source->play();
}

}  // namespace bh
