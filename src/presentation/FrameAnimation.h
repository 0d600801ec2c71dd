#pragma once
// Plays a list of sprites on the object's own sprite display, `time` seconds each, from the
// first: once (holding the last frame) or in a loop. For effects such as a bomb's blast or a
// fireball's flicker, whose templates decide how long the object stays.
#include <vector>

#include "engine/Component.h"

namespace bh {

class SpriteRenderer;

class FrameAnimation : public Component {
  BH_COMPONENT(FrameAnimation)
 public:
  std::vector<Sprite> sprites;
  float time = 0.1f;
  bool loop = false;

  void nextFrame();

  void start() override;

 private:
  SpriteRenderer* spriteRenderer_ = nullptr;
  int frameIndex_ = 0;
};

}  // namespace bh
