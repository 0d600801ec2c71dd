#pragma once
// A thrown fireball: flies in the hero's facing direction with the hero's speed on top (until it
// first meets a wall), hops along the ground, turns back at the first wall and vanishes at the
// second, at its fourth ground contact, or 0.4 s after reaching the deadly zone. It sits on
// layer 19; enemies and bomb bricks react to that layer themselves.
#include "player/Projectile.h"

namespace bh {

class Fireball : public Component {
  BH_COMPONENT(Fireball)
 public:
  Projectile flight;
  bool isGrounded = false;
  bool destroyFireball = false;

  void endWallLock();

  void start() override;
  void update() override;

 private:
  bool isWallLocked_ = false;
  int wallBouncesLeft_ = 2;
  int groundBouncesLeft_ = 4;
};

}  // namespace bh
