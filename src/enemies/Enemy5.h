#pragma once
// The swooping flyer: it waits, harmless, until the hero comes within `trigger` units (in x) of
// its starting point; then it turns to its flight look and flies off along `trajectory` x
// `speed` (along its own axes), hurting the hero it touches, until it drops below the view.
// The hero cannot kill it.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"

namespace bh {

class Camera;
class Player;

class Enemy5 : public Component {
  BH_COMPONENT(Enemy5)
 public:
  static constexpr float kGoneBelowY = -0.1f;  // removed once this far below the view

  bool playerChecked = false;
  Vec2 checkOffset;
  float checkRadius = 0;
  LayerMask checkLayer;
  Vec2 trajectory;
  std::vector<Sprite> sprite;
  float speed = 0;
  float time = 0;
  float trigger = 0;
  Vec2 distanse;
  AudioClip swoopSound;  // played at take-off

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

  void takeOff();
  void nextFrame();

 private:
  Player* player_ = nullptr;
  bool isFlying_ = false;
  SpriteRenderer* spriteRenderer_ = nullptr;
  Camera* mainCamera_ = nullptr;
  int frameIndex_ = 0;
};

}  // namespace bh
