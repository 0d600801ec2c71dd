#include "presentation/ParallaxScroling.h"

namespace bh {

void ParallaxScroling::describe(ClassBuilder<ParallaxScroling>& c) {
  c.field("directionX", &ParallaxScroling::directionX)
      .field("backGroundMove", &ParallaxScroling::backGroundMove)
      .field("offsetX", &ParallaxScroling::offsetX)
      .field("direction", &ParallaxScroling::direction)
      .field("cameraObject", &ParallaxScroling::cameraObject_);
}
BH_REGISTER_COMPONENT(ParallaxScroling)

void ParallaxScroling::start() { cameraObject_ = find("Main Camera"); }

void ParallaxScroling::update() {
  directionX = direction * backGroundMove * time().deltaTime();
  Vec3 p = transform().position();
  // Decorations live on the depth plane 0 whatever they were placed with.
  transform().setPosition({p.x + directionX, p.y, 0});

  if (!cameraObject_) return;
  const float camX = cameraObject_->transform().position().x;
  p = transform().position();
  const float d = p.x - camX;
  if (d < -offsetX)
    transform().setPosition({camX + offsetX, p.y, 0});
  else if (d > offsetX)
    transform().setPosition({camX - offsetX, p.y, 0});
}

}  // namespace bh
