#pragma once
// The bomb power-up: rises out of its block, then walks along the ground, turning at walls.
// Touching it gives the hero the bomb power with a full bomb gauge, and ends both the fire power
// and the powered form.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

class PowerUpBoomb : public Component {
  BH_COMPONENT(PowerUpBoomb)
 public:
  float collisionRadius = 0;
  float groundCollRadius = 0;
  LayerMask layer;
  LayerMask layerGround;
  bool isHit = false;
  bool isWallHit = false;
  Vec2 blockOffset;
  Vec2 checkOffset;
  Player* player = nullptr;
  Vec3 pos;
  float speed = 0;
  bool hasEmerged = false;
  float speedMove = 0;
  Rigidbody2D* rb = nullptr;
  bool facingDefault = true;
  const Template* scoreS = nullptr;

  // The block that released it: it rises to 0.9 above `blockPosition`.
  void emergeFrom(Vec3 blockPosition) {
    pos = blockPosition;
    fromBlock_ = true;
  }
  void turnAround();

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;

 private:
  bool fromBlock_ = false;
};

}  // namespace bh
