#pragma once
// The plain power-up: rises out of its block, then walks along the ground, turning at walls.
// Touching it puts the hero in its powered form and ends the bomb power; a blinking hero cannot
// take it (it stays until the blink is over).
#include "world/WalkingPickup.h"

namespace bh {

class PowerUp : public Component {
  BH_COMPONENT(PowerUp)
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
