#include "world/PowerUp.h"

#include "engine/Registry.h"
#include "level/ScoreText.h"
#include "world/WalkingPickup.h"

namespace bh {

void PowerUp::describe(ClassBuilder<PowerUp>& c) {
  c.summary("The plain power-up: rises out of its block and walks, turning at walls; touching it makes the hero "
            "powered (not while it blinks) and ends the bomb power. 100 points.");
  describeWalkingPickup(c);
}
BH_REGISTER_COMPONENT(PowerUp)

void PowerUp::start() { startWalkingPickup(*this, fromBlock_); }

void PowerUp::update() {
  // A blinking hero cannot take it: it stays, and is taken the first frame after the blink.
  updateWalkingPickup(*this, player && !player->unkillable, [](Player& hero) {
    hero.unlimitedPower = true;
    hero.boombPower = false;
  });
}

void PowerUp::turnAround() { turnWalkingPickup(*this); }

void PowerUp::onTriggerEnter(Collider2D& other) {
  if (isDeadlyZone(other.gameObject().layer())) destroy(&gameObject(), pickup::kRemoveAfterDeadlyZone);
}

}  // namespace bh
