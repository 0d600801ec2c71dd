#pragma once
// The step that the per-frame movers share (moving blocks, circling, falling and rising
// platforms, a projectile's spin, a dissolving tile): they travel a fixed amount per frame, not
// per second, so they hold still unless the game's time scale is exactly 1, which also keeps
// them still while it is paused. The player's game speed (the slow-speed assist) shortens each
// step as it shortens every frame's time, so they slow with the rest of the game.
#include <cmath>

#include "engine/Component.h"

namespace bh {

// The game's time scale is exactly 1 (not paused, not slowed by the game itself).
inline bool atFullSpeed(const Component& c) { return c.time().timeScale == 1.0f; }

// A step of `perFrame` at full speed, as long as this frame makes it. At game speed 1 it is
// `perFrame` itself, bit for bit.
inline float frameStep(const Component& c, float perFrame) { return perFrame * c.time().gameSpeed; }

// A blend of `perFrame` towards a target each frame (0 to 1), as long as this frame makes it:
// n frames at game speed g blend as far as n * g frames at full speed.
inline float frameBlend(const Component& c, float perFrame) {
  const float g = c.time().gameSpeed;
  return g == 1.0f ? perFrame : 1.0f - std::pow(1.0f - perFrame, g);
}

// Moves the object towards a world point by at most `maxStep` units, never past it.
inline void stepTowards(Transform& t, Vec3 target, float maxStep) {
  t.setPosition(moveTowards(t.position(), target, maxStep));
}

}  // namespace bh
