/*
 * Schedules the removal once, when the object starts, so `time` has to be set before then;
 * changing it later does not move the removal.
 */
#include "presentation/DestroyObject.h"

#include "engine/Registry.h"

namespace bh {

void DestroyObject::describe(ClassBuilder<DestroyObject>& c) {
  c.summary("Removes its object a while after it starts (effects that end by themselves).")
      .field("time", &DestroyObject::time, "seconds of game time until removal; 0: at the end of its first frame");
}
BH_REGISTER_COMPONENT(DestroyObject)

void DestroyObject::start() { destroy(&gameObject(), time); }

}  // namespace bh
