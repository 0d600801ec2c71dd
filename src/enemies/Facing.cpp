/*
 * Sets the whole rotation, so a spin about z is cleared.
 */
#include "enemies/Facing.h"

namespace bh::facing {

void apply(Transform& t, bool right) { t.setEulerAngles({0, right ? 0.0f : 180.0f, 0}); }

}  // namespace bh::facing
