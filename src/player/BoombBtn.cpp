/*
 * Registers the button's fields and operations; throwing, the cooldown and the gauge are handled
 * by the thrower member, to which the class's inline methods forward.
 */
#include "player/BoombBtn.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"  // the registry needs the types its fields refer to

namespace bh {

void BoombBtn::describe(ClassBuilder<BoombBtn>& c) {
  c.summary("The bomb button: each press, or E, K or the left Ctrl key while it shows, throws a bomb; its round "
            "image is the charge gauge, a quarter per throw, one throw per 0.5 s.");
  describeThrowButton(c, &BoombBtn::thrower, "boombBtn", "template of the bomb each throw creates at the hero",
                      "the gauge: an Image with a radial fill, refilled by `setFillAmount`");
  // These operations go through BoombBtn's own forwarding methods, because the builder is typed on
  // BoombBtn and is given pointers to its members.
  c.op("boomb", &BoombBtn::boomb,
       "throws one bomb and takes a quarter of the gauge; an empty gauge ends the bomb power")
      .op("setFillAmount", &BoombBtn::setFillAmount,
          "fills the gauge (a fresh charge; the hero's setBoombFillAmount calls it)")
      .op("endCooldown", &BoombBtn::endCooldown, "allows the next throw (scheduled 0.5 s after each)");
}
BH_REGISTER_COMPONENT(BoombBtn)

}  // namespace bh
