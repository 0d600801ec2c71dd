#pragma once
// A thrown bomb: flies in an arc the hero's way, with the hero's speed on top, and at the first
// contact of its probe with `layer` becomes its `projectile` (the blast, on layer 18) and
// disappears. It never bounces. In the deadly zone it vanishes 0.1 s later without a blast.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

class Boomb : public Component {
  BH_COMPONENT(Boomb)
 public:
  float speedRot = 0;
  float speed = 0;
  float extraSpeed = 0;
  float radiusG = 0;
  float radiusW = 0;
  const Template* projectile = nullptr;
  float dir = 1;
  LayerMask layer;
  LayerMask deathZone;
  Vec2 wallOffset;
  Vec2 groundOffset;
  bool isTouchedWall = false;
  bool destroyBoombball = false;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  Rigidbody2D* rb_ = nullptr;
  Player* player_ = nullptr;
};

}  // namespace bh
