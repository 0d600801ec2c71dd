#pragma once
// A thrown fireball: flies in the hero's facing direction with the hero's speed on top (until it
// first meets a wall), hops along the ground, turns back at the first wall and vanishes at the
// second, at its fourth ground contact, or 0.4 s after reaching the deadly zone. It sits on
// layer 19; enemies and bomb bricks react to that layer themselves.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

class Fireball : public Component {
  BH_COMPONENT(Fireball)
 public:
  float speedRot = 0;
  float speed = 0;
  float extraSpeed = 0;
  float radiusG = 0;
  float radiusW = 0;
  float dir = 1;
  LayerMask layer;
  LayerMask deathZone;
  Vec2 wallOffset;
  Vec2 groundOffset;
  bool isTouchedWall = false;
  bool isGrounded = false;
  bool destroyFireball = false;

  void endWallLock();

  void start() override;
  void update() override;

 private:
  Rigidbody2D* rb_ = nullptr;
  bool isWallLocked_ = false;
  int wallBouncesLeft_ = 2;
  int groundBouncesLeft_ = 4;
  Player* player_ = nullptr;
};

}  // namespace bh
