/*
 * Runs the fire pickup's frame and registers its members. Each update probes for the hero, moves
 * the rise on by a step and, when the probe hit and a hero is known, hands the fire grant to the
 * shared collect step, which adds the reward.
 */
#include "world/PowerUpFire.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "player/Player.h"

namespace bh {

void PowerUpFire::describe(ClassBuilder<PowerUpFire>& c) {
  RisingPickup PowerUpFire::*r = &PowerUpFire::pickup;
  c.summary("The fire power-up: rises out of its block to 1.0 above it and stays; touching it gives the hero the "
            "fire power with a full gauge and ends the bomb power. 100 points.")
      .field("collisionRadius", r, &RisingPickup::collisionRadius, "radius of the pick-up probe, units")
      .field("layer", r, &RisingPickup::layer, "layers whose colliders collect it (the hero's)")
      .state("isHit", r, &RisingPickup::isHit, "this frame's pick-up probe found a collider on `layer`")
      .field("checkOffset", r, &RisingPickup::touchOffset, "centre of the pick-up probe from the pickup, units")
      .state("player", r, &RisingPickup::player, "the hero, looked up at start")
      .state("pos", r, &RisingPickup::pos, "position of the block it came out of; it rises to 1.0 above it")
      .field("speed", r, &RisingPickup::speed, "rising speed, units/s")
      .field("scoreS", r, &RisingPickup::scoreS,
             "template of the \"100\" sign created 2 units above it when collected");
}
BH_REGISTER_COMPONENT(PowerUpFire)

void PowerUpFire::start() { pickup.start(*this); }

void PowerUpFire::update() {
  // The probe comes before the rise step, so it tests where the pickup stood when the frame began.
  pickup.probeTouch(*this);
  pickup.riseStep(*this);
  if (!pickup.isHit || !pickup.player) return;
  // The lambda must capture nothing, because `collect` takes a plain function pointer.
  pickup.collect(*this, [](Player& hero) {
    hero.powers.grantFire();
    hero.setAmount();
  });
}

}  // namespace bh
