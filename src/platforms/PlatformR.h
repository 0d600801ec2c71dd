#pragma once
// The carrying platform: while the hero touches it, the hero rides it as its child, so a moving
// platform takes the hero along while the hero keeps its own input.
#include "engine/Component.h"

namespace bh {

class Player;

class PlatformR : public Component {
  BH_COMPONENT(PlatformR)
 public:
  void start() override;
  void onCollisionEnter(const Collision2D& c) override;
  void onCollisionStay(const Collision2D& c) override;
  void onCollisionExit(const Collision2D& c) override;

 private:
  Player* player_ = nullptr;
};

}  // namespace bh
