#include "world/PowerUpFire.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "world/PickupReward.h"

namespace bh {

void PowerUpFire::describe(ClassBuilder<PowerUpFire>& c) {
  c.summary("The fire power-up: rises out of its block to 1.0 above it and stays; touching it gives the hero the "
            "fire power with a full gauge and ends the bomb power. 100 points.")
      .field("collisionRadius", &PowerUpFire::collisionRadius, "radius of the pick-up probe, units")
      .field("layer", &PowerUpFire::layer, "layers whose colliders collect it (the hero's)")
      .state("isHit", &PowerUpFire::isHit, "this frame's pick-up probe found a collider on `layer`")
      .field("checkOffset", &PowerUpFire::checkOffset, "centre of the pick-up probe from the pickup, units")
      .state("player", &PowerUpFire::player, "the hero, looked up at start")
      .state("pos", &PowerUpFire::pos, "position of the block it came out of; it rises to 1.0 above it")
      .field("speed", &PowerUpFire::speed, "rising speed, units/s")
      .state("soundManager", &PowerUpFire::soundManager, "the scene's sound manager, looked up at start")
      .state("scoreText", &PowerUpFire::scoreText, "the score counter, looked up when collected")
      .field("scoreS", &PowerUpFire::scoreS, "template of the \"100\" sign created 2 units above it when collected");
}
BH_REGISTER_COMPONENT(PowerUpFire)

void PowerUpFire::start() {
  player = findObjectOfType<Player>();
  soundManager = findObjectOfType<SoundManager>();
  // One placed in the level (or given at the hero) has no block to rise out of: it stays put.
  if (!fromBlock_) pos = transform().position() - Vec3(0, kRise, 0);
}

void PowerUpFire::update() {
  isHit = probe(*this, checkOffset, collisionRadius, layer) != nullptr;
  Vec3 here = transform().position();
  transform().setPosition(moveTowards(here, pos + Vec3(0, kRise, 0), speed * time().deltaTime()));
  if (isHit && player) {
    player->firePower = true;
    player->boombPower = false;
    player->setAmount();
    rewardPickup(*this, soundManager, scoreText, scoreS);
  }
}

void PowerUpFire::onTriggerEnter(Collider2D& other) {
  if (isDeadlyZone(other.gameObject().layer())) destroy(&gameObject(), pickup::kRemoveAfterDeadlyZone);
}

}  // namespace bh
