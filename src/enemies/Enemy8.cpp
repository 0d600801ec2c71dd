/*
 * Runs a torpedo through a fixed series of phases: a first climb or descent, a shake, a sideways
 * run, a second shake and a final sinking. The phases are held in the flags shake, running, move
 * and isSinking_, which update reads every frame and which stop, sink and shakeStep switch. Both
 * shakes go through shakeStep, and isSinking_ tells it whether to begin the run or the descent
 * afterwards. The timed call to sink links the run to the second shake. Contact with the hero or
 * leaving the view ends the object at any phase.
 */
#include "enemies/Enemy8.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/EnemyContract.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/SpriteCycle.h"
#include "game/Visibility.h"
#include "player/Player.h"

namespace bh {

void Enemy8::start() {
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  player_ = findObjectOfType<Player>();
  mainCamera_ = mainCamera(scene());
  originPosition_ = transform().position();
  // The sign is settled once, here, so upDown has to be set before start runs; a later change
  // would leave the speed pointing the old way.
  if (!upDown) upDownSpeed = -upDownSpeed;
  // With no hero in the scene this is false, and the torpedo gets the -180 turn.
  const bool leftOfHero = player_ && transform().position().x < player_->transform().position().x;
  transform().setEulerAngles({0, leftOfHero ? 0.0f : -180.0f, 0});
  move = true;
  // The first shake uses duration up, so the authored value is kept to refill it for the second.
  durationStart_ = duration;
  playOwnClip(*this, launchSound);
}

// The order matters: shakeStep comes first, so when a shake ends and sets running or move, the
// torpedo already moves in that same frame.
void Enemy8::update() {
  const float dt = Component::time().deltaTime();
  if (shake) shakeStep(dt);
  if (running) moveAlongOwnAxes(transform(), {-speed * dt, 0});
  if (move) {
    moveAlongOwnAxes(transform(), {0, (isSinking_ ? -kSinkSpeed : upDownSpeed) * dt});
    // Cannot fire again during the sinking, because the shakes have by then moved originPosition_
    // to where the torpedo was and it only goes down from there.
    if (upDown && transform().position().y > originPosition_.y + kClimb) stop();
  }
  // Whatever the state: a downward torpedo stops every 2 units while it sinks, and, its shake
  // used up, sinks on at the next step.
  if (!upDown && transform().position().y < originPosition_.y - kClimb) stop();
  if (!mainCamera_) return;
  const Vec3 v = mainCamera_->worldToViewportPoint(transform().position());
  // The bottom edge counts only once it is sinking, so a torpedo still rising from below the view
  // is kept. The side limits hold in every phase: a viewport x under -0.1 or over 1.1 removes it.
  // With no camera none of these tests is reached.
  if (v.x < -kOffSideX || v.x > 1 + kOffSideX || (v.y < kOffBottomY && isSinking_)) destroy(&gameObject());
}

// One frame of shaking. The length depends on duration and slowDownAmount together: 1 at a rate of
// 2 shakes for about half a second. The phase changes on the first step that finds duration at 0
// or below, so a duration of 0 passes straight on without a jolt.
void Enemy8::shakeStep(float dt) {
  // Retaken at every step, which also moves the reference height for the 2 unit tests in update to
  // the place of the latest shake.
  originPosition_ = transform().localPosition();
  if (duration > 0) {
    // Each step starts from the shaken place: a small random walk.
    // (In the picture's plane: a depth change would only upset the drawing order.)
    const Vec3 jolt = random().insideUnitSphere() * power;
    transform().setLocalPosition(originPosition_ + Vec3(jolt.x, jolt.y, 0));
    duration -= dt * slowDownAmount;
  } else if (isSinking_) {  // the second shake is over: down it goes
    transform().setLocalPosition(originPosition_);
    shake = false;
    // The run is cleared only here, so the torpedo keeps travelling sideways throughout the second
    // shake.
    running = false;
    move = true;
  } else {  // the first shake is over: the run begins from where the shake left it
    shake = false;
    running = true;
    nextFrame();
    show(bubble);
    transform().setLocalPosition(originPosition_);
    invoke("sink", kRunSeconds);
    // Refilled for the second shake; left at 0 or below, the torpedo would sink without a warning.
    duration = durationStart_;
  }
}

// Only flips the flags; the next update's shakeStep does the rest.
void Enemy8::stop() {
  shake = true;
  move = false;
}

void Enemy8::sink() {
  if (bubble) destroy(bubble);
  // The pointer is cleared so that it does not go on naming a destroyed object.
  bubble = nullptr;
  isSinking_ = true;
  shake = true;
}

void Enemy8::nextFrame() {
  // Returning without a new invoke ends the animation chain, and the last run frame stays on
  // display while it sinks.
  if (isSinking_) return;
  showNextFrame(sprites, frameIndex_, spriteRenderer_);
  invoke("nextFrame", time);
}

// The hero is told by layer and tested first. A fireball is used up while the torpedo carries on
// in its current phase.
void Enemy8::onContact(GameObject& other) {
  if (other.layer() == layer::hero) {
    instantiate(boom, transform().position());
    destroy(&gameObject());
  } else if (contactWith(other) == EnemyContact::fireball) {
    clangOff(*this, hitEffect, other);
  }
}

void Enemy8::checkAuthoring(AuthoringCheck& check) const {
  check.require(boom != nullptr, "boom", "names no template: a torpedo meeting the hero would just vanish");
  check.require(time > 0, "time", "must be above 0 seconds: the run animation would step every frame at once");
  // The shake ends only as `duration` runs down.
  check.require(duration <= 0 || slowDownAmount > 0, "slowDownAmount",
                "must be above 0 while duration is above 0: the warning shake would never end");
  check.require(!sprites.empty(), "sprites", "is empty: the torpedo needs at least one run frame");
}

// ---- registration

void Enemy8::describe(ClassBuilder<Enemy8>& c) {
  c.summary("The torpedo (launched by Enemy8Spawner): rises or descends 2 units, shakes, runs along its own left axis "
            "for 8 s with its bubble, shakes again and sinks at 2.5 units/s; bursts into `boom` when it touches the "
            "hero; fireballs clang off it.")
      .field("time", &Enemy8::time, "seconds between run frames")
      .field("power", &Enemy8::power, "radius of the random shake per step, units")
      .field("speed", &Enemy8::speed, "run speed along its own left axis, units/s")
      .field("upDownSpeed", &Enemy8::upDownSpeed, "speed of the first rise or descent, units/s (negated at start for a downward torpedo)")
      .field("upDown", &Enemy8::upDown, "true: the first move is upward (an upward launcher sets it)")
      .field("duration", &Enemy8::duration, "shake time; runs down by slowDownAmount per second while shaking")
      .field("slowDownAmount", &Enemy8::slowDownAmount, "rate at which duration runs down while shaking")
      .field("sprites", &Enemy8::sprites, "run frames")
      .state("spriteRenderer", &Enemy8::spriteRenderer_, "its own sprite display")
      .state("player", &Enemy8::player_, "the hero, looked up at start")
      .state("shake", &Enemy8::shake, "shaking now")
      .state("start", &Enemy8::running, "running sideways now")
      .state("move", &Enemy8::move, "rising, descending or sinking now")
      .state("originPosition", &Enemy8::originPosition_, "where it started; while shaking, its place at each step")
      .field("bubble", &Enemy8::bubble, "child object shown during the run and removed when it sinks")
      .field("boom", &Enemy8::boom, "template of the burst created where it touches the hero (it does the hurting)")
      .field("hitEffect", &Enemy8::hitEffect, "template of the spark where a fireball strikes")
      .state("mainCamera", &Enemy8::mainCamera_, "the main camera, looked up at start")
      .state("isSinking", &Enemy8::isSinking_, "the run is over")
      .state("frameIndex", &Enemy8::frameIndex_, "run frame shown")
      .state("durationStart", &Enemy8::durationStart_, "duration as it was at start")
      .field("launchSound", &Enemy8::launchSound, "sound played as it is launched (optional)")
      .op("nextFrame", &Enemy8::nextFrame, "one step of the run animation (every `time` s until it sinks)")
      .op("sink", &Enemy8::sink, "ends the run: bubble removed, the second shake, then down (8 s after the run starts)");
}
BH_REGISTER_COMPONENT(Enemy8)

}  // namespace bh
