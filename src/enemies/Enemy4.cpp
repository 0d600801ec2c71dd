/*
 * Moves a fish back and forth between walls until a fireball or a death zone kills it. Start looks
 * up its parts, begins the animation loop and settles the facing; each fixed step then sets the
 * velocity, refreshes the three probes and acts on what they found. The parts share `speed`: its
 * sign is the direction, and the zero written at death disarms the hero probe, ends the animation
 * loop and stops the drift along x. Both ways of dying go through enemyDeath, whose effects happen
 * once.
 */
#include "enemies/Enemy4.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/Facing.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "game/SpriteCycle.h"
#include "hazards/HeroProbe.h"
#include "player/Player.h"

namespace bh {

// The nextFrame call shows a swim frame at once and starts the loop, which then keeps itself
// going; a fish authored with speed 0 does not start it.
void Enemy4::start() {
  rb_ = gameObject().getComponent<Rigidbody2D>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  player_ = findObjectOfType<Player>();
  nextFrame();
  // Speed and wallOffset are authored for facing right, so a fish with faceRight false is turned
  // here: a speed of 2 becomes -2 and wallOffset.x changes sign with it.
  facing::startAsAuthored(faceRight, [this] { turnAround(); });
}

void Enemy4::fixedUpdate() {
  const float dt = Component::time().deltaTime();
  // Only x is imposed; y is handed back as it was, so the upward push and the gravity given at
  // death are not wiped out on the next step.
  if (rb_) rb_->setVelocity({speed, rb_->velocity().y});
  isTouchingWall_ = probe(*this, wallOffset, radius, layer);
  // A dead fish (speed 0) is harmless.
  isPlayerTouching_ = probeAndHitHero(*this, checkOffset, checkRadius, checkLayer, speed != 0 ? player_ : nullptr);
  isInDeathZone_ = probe(*this, checkDeathZoneOffset, deathZoneCheckRadius, deathZoneLayer);
  // It turns only at walls: no ground or enemy probe.
  if (isTouchingWall_) turnAround();
  // This comes before the death-zone test, so a fish killed by that test starts to fade one step
  // later. While the probe still finds the zone, enemyDeath is called again each step and its
  // guard drops the call.
  if (isDying_) fadeWhite(spriteRenderer_, enemy::kFadeRate, dt);
  if (isInDeathZone_) enemyDeath();
}

// Its only forward probe is the wall's.
void Enemy4::turnAround() { facing::turnAround(transform(), faceRight, speed, wallOffset); }

void Enemy4::enemyDeath() {
  if (isDying_) return;
  if (rb_) rb_->setGravityScale(1);
  pushBody(rb_, {0, enemy::kKnockUp});
  // Belly up, keeping its facing.
  transform().setEulerAngles({0, transform().eulerAngles().y, -180});
  // An animation call still waiting finds this zero and returns without scheduling another.
  speed = 0;
  isDying_ = true;
  scoreAndRemove(*this, scoreS, kScore, gameObject().getComponent<CircleCollider2D>(), kRemoveAfterDeath);
  playOwnClip(*this, splashSound);
}

void Enemy4::nextFrame() {
  if (speed == 0) return;
  showNextFrame(sprites, frameIndex_, spriteRenderer_);
  invoke("nextFrame", time);
}

// A fireball kills it and is used up, also when the fish is dying already.
void Enemy4::onContact(GameObject& other) {
  if (contactWith(other) != EnemyContact::fireball) return;
  enemyDeath();
  destroy(&other);
}

void Enemy4::checkAuthoring(AuthoringCheck& check) const {
  check.require(!sprites.empty(), "sprites", "is empty: the fish needs at least one swim frame");
  // Zero seconds is allowed for a motionless fish because nextFrame returns before it reaches
  // invoke.
  check.require(time > 0 || speed == 0, "time", "must be above 0 seconds: the swim animation would step every frame at once");
  check.require(scoreS != nullptr, "scoreS", "names no template: its death would show no points");
}

// ---- registration

void Enemy4::describe(ClassBuilder<Enemy4>& c) {
  c.summary("The fish (spawner kind fish): swims back and forth, turning only at walls; hurts the hero it touches; no "
            "stomp; a fireball or its death-zone probe kills it (upside down, pushed up, fading) for 50 points.")
      .field("radius", &Enemy4::radius, "radius of the wall probe, units")
      .field("checkRadius", &Enemy4::checkRadius, "radius of the hero probe, units")
      .field("deathZoneCheckRadius", &Enemy4::deathZoneCheckRadius, "radius of the death-zone probe, units")
      .field("speed", &Enemy4::speed, "swimming velocity along x, units/s, facing right; its sign is the direction; 0: dead")
      .field("layer", &Enemy4::layer, "wall layers")
      .field("checkLayer", &Enemy4::checkLayer, "the hero's layers")
      .field("deathZoneLayer", &Enemy4::deathZoneLayer, "layers that kill it where it is")
      .field("wallOffset", &Enemy4::wallOffset, "centre of the wall probe, facing right; its x flips at each turn")
      .field("checkOffset", &Enemy4::checkOffset, "centre of the hero probe")
      .field("checkDeathZoneOffset", &Enemy4::checkDeathZoneOffset, "centre of the death-zone probe")
      .state("isTouchingWall", &Enemy4::isTouchingWall_, "the wall probe found a wall")
      .state("isPlayerTouching", &Enemy4::isPlayerTouching_, "the hero probe found the hero")
      .state("isInDeathZone", &Enemy4::isInDeathZone_, "the death-zone probe found a death zone")
      .field("faceRight", &Enemy4::faceRight, "facing; false: at start it turns round")
      .state("isDying", &Enemy4::isDying_, "enemyDeath has run: harmless, falling, fading, removed 1.6 s later")
      .field("time", &Enemy4::time, "seconds between swim frames")
      .field("sprites", &Enemy4::sprites, "swim frames")
      .state("rb", &Enemy4::rb_, "its own body")
      .state("spriteRenderer", &Enemy4::spriteRenderer_, "its own sprite display")
      .state("player", &Enemy4::player_, "the hero, looked up at start")
      .field("scoreS", &Enemy4::scoreS, "template of the points sign created 2 units above it at death")
      .state("frameIndex", &Enemy4::frameIndex_, "swim frame shown")
      .field("splashSound", &Enemy4::splashSound, "sound played as it dies (optional)")
      .op("enemyDeath", &Enemy4::enemyDeath, "its death: 50 points, sign 0, belly up; does nothing the second time")
      .op("nextFrame", &Enemy4::nextFrame, "one step of the swim animation (every `time` s while alive)");
}
BH_REGISTER_COMPONENT(Enemy4)

}  // namespace bh
