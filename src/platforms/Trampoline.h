#pragma once
// A spring that throws the hero: when the hero enters its trigger zone it plays its animation
// once, cancels the hero's vertical speed and pushes it with an impulse of 18 up, left or right.
// Side springs are turned at start so that they face their push.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Player;
class SpriteRenderer;

enum class TrampolineDirection : int32_t { up = 0, left = 1, right = 2 };
BH_ENUM_NAMES(TrampolineDirection, "up", "left", "right")

class Trampoline : public Component {
  BH_COMPONENT(Trampoline)
 public:
  static constexpr float kImpulse = 18.0f;
  static constexpr float kFrameTime = 0.05f;

  TrampolineDirection dir = TrampolineDirection::up;
  std::vector<Sprite> anim;

  void bounceFrame();

  void start() override;
  void onTriggerEnter(Collider2D& other) override;

 private:
  Player* player_ = nullptr;
  SpriteRenderer* spriteRenderer_ = nullptr;
  int frameIndex_ = 0;
};

}  // namespace bh
