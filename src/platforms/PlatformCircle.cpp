/*
 * Turns a pivot and lets the platform chase a point attached to it, so the platform takes on the
 * point's position but not its rotation. start makes the pivot, the point and the platform, and
 * puts the point off-centre before making it the pivot's child. update turns the pivot before it
 * moves the platform, so each step aims at where the point is in this frame.
 */
#include "platforms/PlatformCircle.h"

#include <cmath>

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Travel.h"

namespace bh {

void PlatformCircle::describe(ClassBuilder<PlatformCircle>& c) {
  c.summary("A circling platform: creates `platform` and moves it round a circle about this object; the "
            "platform stays upright and trails its point when `speed` is short of the point's travel.")
      .field("platform", &PlatformCircle::platform, "template of the platform that circles (give it a PlatformR to carry the hero)")
      .field("radius", &PlatformCircle::radius,
             "the start point's offset from the centre along both x and y, units: the circle's radius is radius × √2, "
             "starting at the bottom left")
      .field("rotateSpeed", &PlatformCircle::rotateSpeed, "turning speed, degrees/s; positive turns clockwise")
      .field("speed", &PlatformCircle::speed,
             "how far the platform may move towards its point in one frame, units per frame (not per second)")
      .state("orbitPoint", &PlatformCircle::orbitPoint_, "the point moving on the circle (a child of the pivot)")
      .state("pivot", &PlatformCircle::pivot_, "the turning centre, at this object's position")
      .state("platformObject", &PlatformCircle::platformObject_, "the platform created from `platform`");
}
BH_REGISTER_COMPONENT(PlatformCircle)

void PlatformCircle::checkAuthoring(AuthoringCheck& check) const {
  check.require(platform != nullptr, "platform", "no template to circle");
}

void PlatformCircle::start() {
  const Vec3 centre = transform().position();
  pivot_ = scene().createObject(gameObject().name() + " pivot");
  pivot_->transform().setPosition(centre);
  orbitPoint_ = scene().createObject(gameObject().name() + " orbit point");
  orbitPoint_->transform().setPosition(centre);
  // With a radius of 2 about (10, 5) the point starts at (8, 3), about 2.83 units from the centre.
  orbitPoint_->transform().setPosition({centre.x - radius, centre.y - radius, 0});
  platformObject_ = instantiate(platform, orbitPoint_->transform().position());
  orbitPoint_->transform().setParent(&pivot_->transform());
  if (platformObject_) platformObject_->transform().setPosition(orbitPoint_->transform().position());
}

void PlatformCircle::update() {
  if (!atFullSpeed(*this) || !pivot_ || !orbitPoint_) return;
  Transform& turn = pivot_->transform();
  // Scaled by the frame time, unlike the platform's step below: 90 degrees/s over a 0.02 s frame
  // turns the pivot 1.8 degrees clockwise.
  turn.rotate({0, 0, -rotateSpeed * time().deltaTime()});
  // Whole turns dropped, so a level left running for hours keeps its precision.
  Vec3 e = turn.localEulerAngles();
  // fmod keeps the sign, so -725 becomes -5, which is the same direction.
  turn.setLocalEulerAngles({e.x, e.y, std::fmod(e.z, 360.0f)});
  // The platform can be destroyed by other code while this object lives on; the pivot then turns
  // without it.
  if (platformObject_ && !platformObject_->isDestroyed())
    stepTowards(platformObject_->transform(), orbitPoint_->transform().position(), frameStep(*this, speed));
}

}  // namespace bh
