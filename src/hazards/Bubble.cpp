/*
 * Moves a bubble in each frame and ties its life to trigger contacts with water. onTriggerEnter
 * sets inWaterZone_, which update tests after the move, so the contact has to begin before the
 * first update or the bubble goes; onTriggerExit removes it later.
 */
#include "hazards/Bubble.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "game/Layers.h"
#include "hazards/HazardSteps.h"

namespace bh {

void Bubble::describe(ClassBuilder<Bubble>& c) {
  c.summary("An air bubble: rises along its own up axis and is removed when it leaves the water, or at once if it was "
            "not made in water.")
      .field("v", &Bubble::v, "rising speed along its own up axis, units/s")
      .state("inWaterZone", &Bubble::inWaterZone_, "a trigger contact with a water zone (layer 22) has begun");
}
BH_REGISTER_COMPONENT(Bubble)

void Bubble::checkAuthoring(AuthoringCheck& check) const {
  // Water zones are static triggers: only a bubble with a body of its own meets them.
  const auto* body = gameObject().getComponent<Rigidbody2D>();
  check.require(body && body->bodyType != BodyType::Static && gameObject().getComponent<Collider2D>(), "inWaterZone",
                "the bubble's object needs a kinematic or dynamic Rigidbody2D and a collider, or it never finds the "
                "water and is removed at once");
}

void Bubble::update() {
  const Vec3 up = ownAxis(transform(), {0, 1, 0});
  // ownAxis has length 1, so the object's scale does not change the speed: v = 2 over a 0.02 s
  // frame moves it 0.04 units.
  transform().setPosition(transform().position() + up * (v * Component::time().deltaTime()));
  if (!inWaterZone_) destroy(&gameObject());
}

void Bubble::onTriggerEnter(Collider2D& other) {
  if (other.gameObject().layer() == layer::water) inWaterZone_ = true;
}

void Bubble::onTriggerExit(Collider2D& other) {
  // Zones are not counted: leaving one water zone removes the bubble even if it still touches
  // another.
  if (other.gameObject().layer() == layer::water) destroy(&gameObject());
}

}  // namespace bh
