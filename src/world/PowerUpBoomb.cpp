/*
 * Walks the bomb pickup through the shared rising and walking helpers, adding only what the hero
 * gains.
 */
#include "world/PowerUpBoomb.h"

#include "player/Player.h"
#include "engine/Registry.h"
#include "world/WalkingPickup.h"

namespace bh {

void PowerUpBoomb::describe(ClassBuilder<PowerUpBoomb>& c) {
  c.summary("The bomb power-up: rises out of its block and walks, turning at walls; touching it gives the hero the "
            "bomb power with a full gauge and ends the fire power and the powered form. 100 points.");
  describeWalkingPickup(c);
}
BH_REGISTER_COMPONENT(PowerUpBoomb)

void PowerUpBoomb::start() {
  pickup.start(*this);
  walk.start(*this);
}

void PowerUpBoomb::update() {
  // The constant true lets even a blinking hero take it, unlike the plain power-up, which waits.
  walk.update(*this, pickup, true, [](Player& hero) {
    hero.powers.grantBombs();
    hero.setBoombFillAmount();
  });
}

}  // namespace bh
