#pragma once
// The step that the per-frame movers share (moving blocks, circling, falling and rising
// platforms): they travel a fixed number of units per frame, not per second, so they hold still
// unless the game runs at exactly full speed, which also keeps them still while it is paused.
#include "engine/Component.h"

namespace bh {

// The game runs at full speed (time scale exactly 1).
inline bool atFullSpeed(const Component& c) { return c.time().timeScale == 1.0f; }

// Moves the object towards a world point by at most `maxStep` units, never past it.
inline void stepTowards(Transform& t, Vec3 target, float maxStep) {
  t.setPosition(moveTowards(t.position(), target, maxStep));
}

}  // namespace bh
