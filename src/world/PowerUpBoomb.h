#pragma once
// The bomb power-up: rises out of its block, then walks along the ground, turning at walls.
// Touching it gives the hero the bomb power with a full bomb gauge, and ends both the fire power
// and the powered form.
#include "world/WalkingPickup.h"

namespace bh {

class PowerUpBoomb : public Component {
  BH_COMPONENT(PowerUpBoomb)
 public:
  RisingPickup pickup{pickup::kWalkerRise};
  WalkingPickup walk;

  void emergeFrom(Vec3 blockPosition) { pickup.emergeFrom(blockPosition); }
  void turnAround() { walk.turnAround(*this); }

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override { pickup.onTrigger(*this, other); }
};

}  // namespace bh
