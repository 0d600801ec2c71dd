#include "world/PowerUpBoomb.h"

#include "engine/Registry.h"
#include "level/ScoreText.h"
#include "world/WalkingPickup.h"

namespace bh {

void PowerUpBoomb::describe(ClassBuilder<PowerUpBoomb>& c) {
  c.summary("The bomb power-up: rises out of its block and walks, turning at walls; touching it gives the hero the "
            "bomb power with a full gauge and ends the fire power and the powered form. 100 points.");
  describeWalkingPickup(c);
}
BH_REGISTER_COMPONENT(PowerUpBoomb)

void PowerUpBoomb::start() { startWalkingPickup(*this, fromBlock_); }

void PowerUpBoomb::update() {
  updateWalkingPickup(*this, true, [](Player& hero) {
    hero.firePower = false;
    hero.unlimitedPower = false;
    hero.setBoombFillAmount();
    hero.boombPower = true;
  });
}

void PowerUpBoomb::turnAround() { turnWalkingPickup(*this); }

void PowerUpBoomb::onTriggerEnter(Collider2D& other) {
  if (isDeadlyZone(other.gameObject().layer())) destroy(&gameObject(), pickup::kRemoveAfterDeadlyZone);
}

}  // namespace bh
