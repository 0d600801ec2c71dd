#pragma once
// Frame animations: a list of sprites shown one after the other in a loop, one step per
// scheduled operation (a coin's spin, a flag waving, a decoration's loop). Each step moves to the
// next frame (after the last: the first) and shows it; the component reschedules the step
// itself, at its own pace:
//
//   void Coin::nextFrame() {
//     showNextFrame(sprites, frameIndex_, spriteRenderer_);
//     invoke("nextFrame", time);
//   }
#include <vector>

#include "engine/Assets.h"

namespace bh {

class SpriteRenderer;

// Advances `index` through `frames` and shows that frame on `display` (if there is one). The
// first step from index 0 shows frame 1 (frame 0 with a single sprite); with no frames the
// index stays 0 and nothing is shown.
void showNextFrame(const std::vector<Sprite>& frames, int& index, SpriteRenderer* display);

}  // namespace bh
