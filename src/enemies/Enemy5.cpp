/*
 * Holds a flyer still until the hero's x comes near its starting x, then sends it along a straight
 * path until it is below the view. Start records that x; update tests the distance, moves the
 * flyer, removes it when it is gone and probes for the hero. `isFlying_` gates all of this: it is
 * set once and not cleared, so take-off happens a single time. From take-off the animation runs on
 * its own timer, apart from the movement.
 */
#include "enemies/Enemy5.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/EnemyContract.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "game/SpriteCycle.h"
#include "hazards/HazardSteps.h"
#include "hazards/HeroProbe.h"
#include "player/Player.h"

namespace bh {

void Enemy5::start() {
  player_ = findObjectOfType<Player>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  mainCamera_ = mainCamera(scene());
  // Kept because the trigger zone is centred on the starting point; only x is filled in, since
  // height plays no part in the test.
  distanse.x = transform().position().x;
}

void Enemy5::update() {
  if (!isFlying_ && player_) {
    const float heroX = player_->transform().position().x;
    // Both comparisons are strict: with a start x of 10 and a trigger of 3, a hero at 7.5 sets it
    // off at any height, while one at exactly 7 or 13 does not.
    if (heroX > distanse.x - trigger && heroX < distanse.x + trigger) {
      if (spriteRenderer_) {
        spriteRenderer_->flipY = false;
        spriteRenderer_->flipX = true;
      }
      // Set before the tests below, so the flyer already moves and can hurt in the frame it takes
      // off.
      isFlying_ = true;
      takeOff();
    }
  }
  // The trajectory is not normalised, so its length counts too: (3, 4) with speed 2 gives 10 units
  // per second.
  if (isFlying_) moveAlongOwnAxes(transform(), trajectory * (speed * Component::time().deltaTime()));
  // Tested only in flight, so a flyer waiting below the view is left in place.
  if (isFlying_ && belowView(*this, mainCamera_, kGoneBelowY)) destroy(&gameObject());
  // Harmless until it takes off.
  playerChecked = probeAndHitHero(*this, checkOffset, checkRadius, checkLayer, isFlying_ ? player_ : nullptr);
}

void Enemy5::takeOff() {
  if (spriteRenderer_) {
    spriteRenderer_->flipY = false;
    // The size test keeps a list of fewer than two frames from being read past its end.
    if (sprite.size() > 1) spriteRenderer_->sprite = sprite[1];
  }
  playOwnClip(*this, swoopSound);
  nextFrame();
}

// It schedules itself again with no stop test, so one call from takeOff keeps the animation going.
void Enemy5::nextFrame() {
  showNextFrame(sprite, frameIndex_, spriteRenderer_);
  invoke("nextFrame", time);
}

void Enemy5::checkAuthoring(AuthoringCheck& check) const {
  check.require(sprite.size() >= 2, "sprite", "needs at least two flight frames: entry 1 is shown at take-off");
  check.require(time > 0, "time", "must be above 0 seconds: the flight animation would step every frame at once");
  check.require(trajectory.x != 0 || trajectory.y != 0, "trajectory",
                "is (0, 0): once triggered the flyer would hang in place for ever");
  // With a trigger of 0 the hero's x would have to be both above and below the start x, which no
  // value satisfies.
  check.require(trigger > 0, "trigger", "must be above 0 units: no hero could ever come close enough");
}

// ---- registration

void Enemy5::describe(ClassBuilder<Enemy5>& c) {
  c.summary("The swooping flyer: harmless until the hero comes within `trigger` units (x) of its start; then it shows "
            "its flight frames and flies along trajectory x speed (own axes), hurting the hero it touches, until it "
            "is below the view. It cannot be killed.")
      .state("playerChecked", &Enemy5::playerChecked, "the hero probe found the hero (written every frame)")
      .field("checkOffset", &Enemy5::checkOffset, "centre of the hero probe")
      .field("checkRadius", &Enemy5::checkRadius, "radius of the hero probe, units")
      .field("checkLayer", &Enemy5::checkLayer, "the hero's layers")
      .state("player", &Enemy5::player_, "the hero, looked up at start")
      .field("trajectory", &Enemy5::trajectory, "flight direction along its own axes; multiplied by speed")
      .field("sprite", &Enemy5::sprite, "flight frames; entry 1 is shown at take-off")
      .state("isFlying", &Enemy5::isFlying_, "it has taken off (it never lands)")
      .field("speed", &Enemy5::speed, "flight speed factor")
      .field("time", &Enemy5::time, "seconds between flight frames")
      .field("trigger", &Enemy5::trigger, "it takes off when the hero's x is closer than this to its start x, units")
      .state("spriteRenderer", &Enemy5::spriteRenderer_, "its own sprite display")
      .state("distanse", &Enemy5::distanse, "its start point (only x: set at start)")
      .state("mainCamera", &Enemy5::mainCamera_, "the main camera, looked up at start")
      .state("frameIndex", &Enemy5::frameIndex_, "flight frame shown")
      .field("swoopSound", &Enemy5::swoopSound, "sound played at take-off (optional)")
      .op("takeOff", &Enemy5::takeOff, "shows its flight look and starts the flight animation")
      .op("nextFrame", &Enemy5::nextFrame, "one step of the flight animation (every `time` s, never stopping)");
}
BH_REGISTER_COMPONENT(Enemy5)

}  // namespace bh
