#pragma once
// The fire power-up: rises out of its block to 1.0 above it and stays there. Touching it gives
// the hero the fire power with a full fire gauge and ends the bomb power.
#include "world/WalkingPickup.h"

namespace bh {

class PowerUpFire : public Component {
  BH_COMPONENT(PowerUpFire)
 public:
  RisingPickup pickup{pickup::kFireRise};

  void emergeFrom(Vec3 blockPosition) { pickup.emergeFrom(blockPosition); }

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override { pickup.onTrigger(*this, other); }
};

}  // namespace bh
