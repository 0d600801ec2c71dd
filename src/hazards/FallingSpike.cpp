/*
 * Takes a spike from hanging to shaking to falling, with isShaking_ and isFalling_ as the state:
 * both false, then the first, then the second for good. update probes for the hero in each frame,
 * whatever the state, then tests the trigger, runs the shake and checks for the bottom of the
 * view. release ends the shake and hands the motion to the body. start has to run first, since it
 * takes the body, the camera and the authored duration.
 */
#include "hazards/FallingSpike.h"

#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/OwnSound.h"
#include "hazards/HazardSteps.h"
#include "hazards/HeroProbe.h"
#include "player/Player.h"

namespace bh {

void FallingSpike::describe(ClassBuilder<FallingSpike>& c) {
  c.summary("A spike hanging from a ceiling: the hero passing 1.5 units short of it starts a shake, then it drops, "
            "hurting the hero by the hit rule in every state; removed below the bottom of the view.")
      .field("defaultGravity", &FallingSpike::defaultGravity, "the drop's gravity scale: true 0.8, false 0.3")
      .state("playerChecked", &FallingSpike::playerChecked, "the latest frame's hero probe found a collider on `checkLayer`")
      .field("checkOffset", &FallingSpike::checkOffset, "centre of the hero probe from the spike, units")
      .field("checkRadius", &FallingSpike::checkRadius, "radius of the hero probe, units")
      .field("checkLayer", &FallingSpike::checkLayer, "layers the hero probe looks at (the hero's)")
      .state("player", &FallingSpike::player_, "the hero, looked up at start")
      .field("hitEffect", &FallingSpike::hitEffect,
             "template created where a fireball bursts on it; none: the fireball just goes")
      .state("isShaking", &FallingSpike::isShaking_, "the shake is running")
      .state("isFalling", &FallingSpike::isFalling_, "the shake is over and the spike has been let go")
      .field("power", &FallingSpike::power, "radius of the random jolt while it shakes, units")
      .field("duration", &FallingSpike::duration,
             "shake time left, seconds; counts down during the shake and is the authored value again at the release "
             "(0 or less: it drops at once)")
      .field("slowDownAmount", &FallingSpike::slowDownAmount,
             "seconds of shake used per second: 2 halves the shake, 0.5 doubles it")
      .state("shakeOrigin", &FallingSpike::shakeOrigin_, "its local position when the shake began; it drops from there")
      .state("fullDuration", &FallingSpike::fullDuration_, "the authored `duration`, kept at start")
      .state("rb", &FallingSpike::rb_,
             "its own body, taken at start; it hangs still (a kinematic body, or no gravity) and is dynamic from the release")
      .state("mainCamera", &FallingSpike::mainCamera_, "the main camera, looked up at start");
}
BH_REGISTER_COMPONENT(FallingSpike)

void FallingSpike::checkAuthoring(AuthoringCheck& check) const {
  requireProbe(check, checkRadius, "checkRadius", checkLayer, "checkLayer");
  const auto* body = gameObject().getComponent<Rigidbody2D>();
  check.require(body && body->bodyType != BodyType::Static, "rb",
                "needs a dynamic or kinematic Rigidbody2D on the spike's object, or it can never drop");
  check.require(duration <= 0 || slowDownAmount > 0, "slowDownAmount",
                "must be above 0 while `duration` is above 0, or the shake never ends");
}

void FallingSpike::start() {
  player_ = findObjectOfType<Player>();
  // Kept before the countdown in update eats into `duration`; release puts it back.
  fullDuration_ = duration;
  mainCamera_ = mainCamera(scene());
  rb_ = gameObject().getComponent<Rigidbody2D>();
}

void FallingSpike::update() {
  playerChecked = probeAndHitHero(*this, checkOffset, checkRadius, checkLayer, player_);

  // Only the horizontal positions count: the hero may be anywhere above or below.
  if (!isShaking_ && !isFalling_ && player_ &&
      player_->transform().position().x > transform().position().x - kTriggerDistance) {
    // A spike at x = 10 starts once the hero's x is above 8.5, so a hero who is already to its
    // right starts it at once.
    isShaking_ = true;
    shakeOrigin_ = transform().localPosition();
    playOwnSound(*this);  // the crack it comes loose with: a warning to the ear as the shake is to the eye
  }
  if (isShaking_) {
    if (duration > 0) {
      // The jolt is measured from shakeOrigin_, not from the last position, so the spike does not
      // wander: with `power` 0.1 it stays within 0.1 of its origin.
      transform().setLocalPosition(shakeOrigin_ + random().insideUnitSphere() * power);
      // A `duration` of 1 with slowDownAmount 2 is used up in half a second; release follows in
      // the next frame, which finds it at 0 or below.
      duration -= Component::time().deltaTime() * slowDownAmount;
    } else {
      release();
    }
  }
  // isFalling_ stays true after a landing, so a spike at rest also goes once the view has moved up
  // past it. Without a camera it is not removed here.
  if (isFalling_ && belowView(*this, mainCamera_)) destroy(&gameObject());
}

void FallingSpike::release() {
  isShaking_ = false;
  isFalling_ = true;
  duration = fullDuration_;
  // Undoes the last jolt, so that the drop starts exactly where the spike hung.
  transform().setLocalPosition(shakeOrigin_);
  if (!rb_) return;
  // Gravity does not move a kinematic body, so it has to become dynamic for the gravity scale
  // below to count.
  if (rb_->isKinematic()) rb_->setBodyType(BodyType::Dynamic);
  rb_->setVelocity({0, 0});
  rb_->setGravityScale(defaultGravity ? kDefaultGravity : kSlowGravity);
}

void FallingSpike::onTriggerEnter(Collider2D& other) { burstFireball(*this, other, hitEffect); }

}  // namespace bh
