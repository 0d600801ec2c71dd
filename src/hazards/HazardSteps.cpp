#include "hazards/HazardSteps.h"

#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/Probe.h"
#include "player/HitRule.h"

namespace bh {

bool probeAndHitHero(const Component& hazard, Vec2 offset, float radius, LayerMask mask, Player* hero) {
  const bool found = probe(hazard, offset, radius, mask) != nullptr;
  if (found && hero) hitHero(*hero);
  return found;
}

bool burstFireball(const Component& hazard, Collider2D& other, const Template* effect) {
  GameObject& ball = other.gameObject();
  if (ball.layer() != layer::fireball) return false;
  if (effect) hazard.instantiate(effect, ball.transform().position());
  hazard.destroy(&ball);
  return true;
}

bool belowView(const Component& c, const Camera* camera) {
  return camera && camera->worldToViewportPoint(c.transform().position()).y < 0;
}

Vec3 ownAxis(const Transform& t, Vec3 localAxis) {
  const Vec3 d = t.worldMatrix().applyLinear(localAxis);
  const float len = d.length();
  return len > 0 ? d * (1 / len) : Vec3();
}

void requireProbe(AuthoringCheck& check, float radius, const char* radiusField, LayerMask mask, const char* maskField) {
  check.require(radius > 0, radiusField, "must be above 0, or the probe never finds the hero");
  check.require(mask.bits != 0, maskField, "holds no layer, so the probe never finds the hero");
}

bool templateCarries(const Template* t, const std::string& className) {
  if (!t) return false;
  const Json& d = t->data;
  if (d.contains("template")) return true;
  if (!d.contains("components") || !d["components"].is_array()) return false;
  for (const Json& c : d["components"])
    if (c.is_object() && c.value("type", "") == className) return true;
  return false;
}

}  // namespace bh
