/*
 * Registers the fire button, whose behaviour is the shared ThrowButton set up with an eighth of
 * the gauge per throw, the Fire action and PlayerPowers::endFire. The component itself only
 * forwards its start, update and operations to that value.
 */
#include "player/FireballBtn.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"  // the registry needs the types its fields refer to

namespace bh {

void FireballBtn::describe(ClassBuilder<FireballBtn>& c) {
  c.summary("The fire button: each press, or E, K or the left Ctrl key while it shows, throws a fireball; its round "
            "image is the charge gauge, an eighth per throw, one throw per 0.5 s.");
  describeThrowButton(c, &FireballBtn::thrower, "fireball", "template of the fireball each throw creates at the hero",
                      "the gauge: the Image (radial fill) on the hero's `fireButton` object, which the fire power-up "
                      "refills");
  // Both operations are thin forwards to the thrower. With a share of 0.125 the gauge goes from 1
  // to 0.875 after one throw and reaches 0 after the eighth.
  c.op("fire", &FireballBtn::fire,
       "throws one fireball and takes an eighth of the gauge; an empty gauge ends the fire power")
      .op("endCooldown", &FireballBtn::endCooldown, "allows the next throw (scheduled 0.5 s after each)");
}
BH_REGISTER_COMPONENT(FireballBtn)

}  // namespace bh
