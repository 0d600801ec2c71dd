#pragma once
// Which way a patrolling enemy faces, and its turn. Every such enemy is authored facing right:
// its speed and the offsets of the probes that look ahead describe that side, and facing left
// is the same enemy mirrored (turned 180 degrees about y), with the speed and those offsets'
// x negated.
#include "engine/Component.h"

namespace bh::facing {

// Turned right (0, 0, 0) or left (0, 180, 0).
void apply(Transform& t, bool right);

// A turn: the speed reversed, the facing flipped and the object turned to match; each offset
// given (the probes that look ahead) moves to the other side.
template <class... Ahead>
void turnAround(Transform& t, bool& faceRight, float& speed, Ahead&... ahead) {
  speed = -speed;
  faceRight = !faceRight;
  ((ahead.x = -ahead.x), ...);
  apply(t, faceRight);
}

// The start of an enemy authored facing left: it is set facing right and turned by its own
// `turn`, so that it ends up mirrored together with its speed and offsets. One facing right
// already is left as it is.
template <class Turn>
void startAsAuthored(bool& faceRight, Turn&& turn) {
  if (faceRight) return;
  faceRight = true;
  turn();
}

}  // namespace bh::facing
