#pragma once
// A spinning coin: collected when the hero touches its probe (one coin, 10 points, a sparkle,
// the coin sound), then jumps up, falls, fades and removes itself. Pulled towards the hero
// by the coin magnet.
#include <vector>

#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"

namespace bh {

class Player;

class Coin : public Component {
  BH_COMPONENT(Coin)
 public:
  std::vector<Sprite> sprites;
  float time = 0.1f;
  float collisionRadius = 0.25f;
  LayerMask layer;
  Vec2 blockOffset;
  bool iB = false;
  const Template* particle = nullptr;
  float coinSpeed = 0;

  void parct();
  void nextFrame();

  void start() override;
  void update() override;

 private:
  int frameIndex_ = 0;
  SpriteRenderer* spriteRenderer_ = nullptr;
  Rigidbody2D* rb_ = nullptr;
  bool isHit_ = false;
  ObjectRef particleObject_;
  bool isCollected_ = false;
  bool isAttracted_ = false;
  Player* player_ = nullptr;
};

}  // namespace bh
