#pragma once
// The coin magnet pickup: bobs up and down in place; when the hero touches it, the hero keeps
// the coin magnet for the rest of the scene (coins near it fly to it), the power-up sound plays
// and the pickup goes.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

class Magnet : public Component {
  BH_COMPONENT(Magnet)
 public:
  Vec2 probeOffset;
  float probeRadius = 0.3f;
  LayerMask layer;
  float speed = 0;

  void start() override;
  void update() override;

 private:
  Player* player_ = nullptr;
  bool isHit_ = false;
  Vec2 startPosition_;
};

}  // namespace bh
