#include "world/PowerUp.h"

#include "player/Player.h"
#include "engine/Registry.h"
#include "world/WalkingPickup.h"

namespace bh {

void PowerUp::describe(ClassBuilder<PowerUp>& c) {
  c.summary("The plain power-up: rises out of its block and walks, turning at walls; touching it makes the hero "
            "powered (not while it blinks) and ends the bomb power. 100 points.");
  describeWalkingPickup(c);
}
BH_REGISTER_COMPONENT(PowerUp)

void PowerUp::start() {
  pickup.start(*this);
  walk.start(*this);
}

void PowerUp::update() {
  // A blinking hero cannot take it: it stays, and is taken the first frame after the blink.
  const bool mayCollect = pickup.player && !pickup.player->unkillable;
  walk.update(*this, pickup, mayCollect, [](Player& hero) { hero.powers.grantPower(); });
}

}  // namespace bh
