/*
 * Moves the decoration by its drift for the frame, then measures its distance from the camera and,
 * once it has left the window, puts it at the opposite edge. The camera object is looked up once
 * at start. Without it the drift still runs but nothing wraps.
 */
#include "presentation/ParallaxScroling.h"

#include "engine/Registry.h"

namespace bh {

void ParallaxScroling::describe(ClassBuilder<ParallaxScroling>& c) {
  c.summary("A decoration (a cloud) that drifts sideways and wraps around the camera.")
      .state("directionX", &ParallaxScroling::directionX, "how far it drifted in the latest frame, units")
      .field("backGroundMove", &ParallaxScroling::backGroundMove, "drift speed, units/s")
      .field("offsetX", &ParallaxScroling::offsetX, "half-width of the window around the camera it stays in, units")
      .field("direction", &ParallaxScroling::direction, "drift direction and factor (-1 left, 1 right)")
      .state("cameraObject", &ParallaxScroling::cameraObject_, "the object named \"Main Camera\"");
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
  // With `offsetX` 13 and the camera at 100, a cloud at 86.9 (d = -13.1) goes to 113; at exactly
  // 13 away it stays.
  if (d < -offsetX)
    transform().setPosition({camX + offsetX, p.y, 0});
  else if (d > offsetX)
    transform().setPosition({camX - offsetX, p.y, 0});
}

}  // namespace bh
