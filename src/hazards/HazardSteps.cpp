/*
 * Holds small stateless helpers that hazards call from their trigger hooks, updates and load-time
 * checks.
 */
#include "hazards/HazardSteps.h"

#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/TemplateComponent.h"
#include "game/Layers.h"

namespace bh {

bool burstFireball(const Component& hazard, Collider2D& other, const Template* effect) {
  GameObject& ball = other.gameObject();
  if (ball.layer() != layer::fireball) return false;
  // The effect is placed first, while the fireball is still there to give its position.
  if (effect) hazard.instantiate(effect, ball.transform().position());
  hazard.destroy(&ball);
  return true;
}

bool belowView(const Component& c, const Camera* camera, float margin) {
  // With margin -0.1, a viewport y of -0.05 is not yet below the view, though it is with the
  // default margin of 0.
  return camera && camera->worldToViewportPoint(c.transform().position()).y < margin;
}

Vec3 ownAxis(const Transform& t, Vec3 localAxis) {
  const Vec3 d = t.worldMatrix().applyLinear(localAxis);
  const float len = d.length();
  // A local scale of 3 gives a length of 3, divided back to 1; a scale of 0 gives the zero vector
  // instead of a division by zero.
  return len > 0 ? d * (1 / len) : Vec3();
}

void requireProbe(AuthoringCheck& check, float radius, const char* radiusField, LayerMask mask, const char* maskField) {
  check.require(radius > 0, radiusField, "must be above 0, or the probe never finds the hero");
  check.require(mask.bits != 0, maskField, "holds no layer, so the probe never finds the hero");
}

bool templateCarries(const Template* t, const std::string& className) {
  if (!t) return false;
  return t->data.contains("template") || listedComponent(t->data, className) != nullptr;
}

}  // namespace bh
