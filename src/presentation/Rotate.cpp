/*
 * Turns by `speed` times the frame's duration, so the frame rate does not matter: 90 over 0.02 s
 * gives 1.8 degrees.
 */
#include "presentation/Rotate.h"

#include "engine/Registry.h"

namespace bh {

void Rotate::describe(ClassBuilder<Rotate>& c) {
  c.summary("Spins its object about the axis out of the screen.")
      .field("speed", &Rotate::speed, "degrees per second; negative turns the other way");
}
BH_REGISTER_COMPONENT(Rotate)

void Rotate::update() { transform().rotate({0, 0, speed * time().deltaTime()}); }

}  // namespace bh
