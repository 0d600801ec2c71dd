#include "presentation/DestroyObject.h"

namespace bh {

void DestroyObject::describe(ClassBuilder<DestroyObject>& c) { c.field("time", &DestroyObject::time); }
BH_REGISTER_COMPONENT(DestroyObject)

void DestroyObject::start() { destroy(&gameObject(), time); }

}  // namespace bh
