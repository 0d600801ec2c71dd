#include "presentation/Rotate.h"

namespace bh {

void Rotate::describe(ClassBuilder<Rotate>& c) { c.field("speed", &Rotate::speed); }
BH_REGISTER_COMPONENT(Rotate)

void Rotate::update() { transform().rotate({0, 0, speed * time().deltaTime()}); }

}  // namespace bh
