#pragma once
// The hero's life after a hit and after death, as small values its components drive:
// - the blink of a powered hero that was hit (PlayerSkins runs it): eight steps 0.4 s apart,
//   during which the hero is `unkillable` and its look flickers between powered and normal; at
//   its end the hero is back in its normal form;
// - the death fall (Player runs it): the dead hero falls at gravity scale 2, out of its parent,
//   until it has left the view, and is then frozen.
// Whether a hit kills or blinks is the powers' decision (PlayerPowers::hit); whether the hero may
// die at all is Player::gameOver's.
namespace bh {

namespace life {
inline constexpr int kBlinkSteps = 8;
inline constexpr float kBlinkStep = 0.4f;  // seconds between two blink steps
inline constexpr float kDeathFallGravity = 2.0f;
}  // namespace life

struct HeroBlink {
  bool blinking = false;
  int blinksLeft = life::kBlinkSteps;

  // One step, the first taken at the hit (which sets `blinking`): true while the blink goes on
  // (the look flickers and the next step is due in 0.4 s), false at its end, when it is ready
  // for the next hit.
  bool step() {
    if (--blinksLeft >= 1) return true;
    blinking = false;
    blinksLeft = life::kBlinkSteps;
    return false;
  }
};

// The death fall is over once the hero is a fifth of the view below its bottom edge, or a whole
// view above its top (the dying hop can throw it up first). `viewportY` is 0 at the bottom edge
// and 1 at the top.
inline bool deathFallLeftView(float viewportY) { return viewportY < -0.2f || viewportY > 2.0f; }

}  // namespace bh
