#pragma once
// The fire power-up: rises out of its block to 1.0 above it and stays there. Touching it gives
// the hero the fire power with a full fire gauge and ends the bomb power.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

class PowerUpFire : public Component {
  BH_COMPONENT(PowerUpFire)
 public:
  static constexpr float kRise = 1.0f;

  float collisionRadius = 0;
  LayerMask layer;
  bool isHit = false;
  Vec2 checkOffset;
  Player* player = nullptr;
  Vec3 pos;
  float speed = 0;
  const Template* scoreS = nullptr;

  // The block that released it: it rises to 1.0 above `blockPosition`.
  void emergeFrom(Vec3 blockPosition) {
    pos = blockPosition;
    fromBlock_ = true;
  }

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;

 private:
  bool fromBlock_ = false;
};

}  // namespace bh
