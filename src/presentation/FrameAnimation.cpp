/*
 * Steps through the frames by a chain of delayed calls: start shows the first sprite and schedules
 * nextFrame, which schedules itself again until a run without `loop` is over.
 */
#include "presentation/FrameAnimation.h"

#include "engine/Registry.h"
#include "engine/Render.h"

namespace bh {

void FrameAnimation::describe(ClassBuilder<FrameAnimation>& c) {
  c.summary("Plays `sprites` on its own sprite display, `time` seconds each, once (holding the last) or in a loop.")
      .field("sprites", &FrameAnimation::sprites, "the frames, shown from the first")
      .field("time", &FrameAnimation::time, "seconds per frame")
      .field("loop", &FrameAnimation::loop, "start again after the last frame; false: hold the last one")
      .state("frameIndex", &FrameAnimation::frameIndex_, "the frame shown")
      .op("nextFrame", &FrameAnimation::nextFrame, "shows the next frame (scheduled on itself every `time` seconds)");
}
BH_REGISTER_COMPONENT(FrameAnimation)

void FrameAnimation::start() {
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  if (spriteRenderer_ && !sprites.empty()) spriteRenderer_->sprite = sprites[0];
  if (sprites.size() > 1) invoke("nextFrame", time);
}

void FrameAnimation::nextFrame() {
  int last = static_cast<int>(sprites.size()) - 1;
  // The chain ends here, one step after the last frame appeared, because no further call is
  // scheduled.
  if (frameIndex_ >= last && !loop) return;
  frameIndex_ = frameIndex_ >= last ? 0 : frameIndex_ + 1;
  // For an empty list `last` is -1, so this test keeps index 0 from being read.
  if (spriteRenderer_ && frameIndex_ <= last) spriteRenderer_->sprite = sprites[frameIndex_];
  invoke("nextFrame", time);
}

}  // namespace bh
