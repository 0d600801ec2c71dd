#pragma once
// A static fire hazard: hurts the hero by the hit rule in every frame the hero overlaps its
// probe circle. Its flames are drawn by the template (a looping frame animation).
#include "engine/Component.h"

namespace bh {

class Player;

class Firewall : public Component {
  BH_COMPONENT(Firewall)
 public:
  float playerCheckRadius = 0;
  LayerMask layer;
  Vec2 checkPlayerOffset;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  bool isHit_ = false;
  Player* player_ = nullptr;
};

}  // namespace bh
