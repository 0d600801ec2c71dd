/*
 * Runs a walker that moves between four states, walking, resting in its shell, sliding and dying,
 * held in the flags inShell, inShellMove and isDying_, with safe telling whether touching it can
 * hurt the hero. Each update sets the velocity, then acts on the probe results in turn (death
 * zone, turning, bumped block, stomp, kick, hurt), and refreshes most probes at the end for the
 * next update. Named timers set by invoke drive the animation, the waking and the end of the safe
 * time, so they may arrive after the state has changed and the code they reach tests the flags
 * again.
 */
#include "enemies/Enemy2.h"

#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/EnemyContract.h"
#include "enemies/Facing.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/SpriteCycle.h"
#include "player/HitRule.h"
#include "player/Player.h"

namespace bh {

void Enemy2::describe(ClassBuilder<Enemy2>& c) {
  c.summary("The shelled walker (spawner kind shell): a stomp puts it in its shell, which wakes after 1.5 s; touching "
            "the resting shell kicks it to slide at 8 units/s, turning only at walls, knocking off enemies and "
            "breaking bricks; a sliding shell hurts except for 0.35 s after each kick or stomp.")
      .field("faceRight", &Enemy2::faceRight,
             "facing; false: at start it turns round (speed and the forward offsets negated, mirrored)")
      .field("time", &Enemy2::time, "seconds between walk frames; the spinning shell changes frame every time / 2.5 s")
      .field("sprites", &Enemy2::sprites, "walk frames")
      .field("spritesShellSpin", &Enemy2::spritesShellSpin,
             "spinning-shell frames; the first is also the resting shell's and the dying picture")
      .state("player", &Enemy2::player_, "the hero, looked up at start")
      .field("speed", &Enemy2::speed, "horizontal velocity, units/s, for the right-facing enemy; sign = direction")
      .state("lastSpeed", &Enemy2::lastSpeed, "the walking speed kept while in the shell, given back when it wakes")
      .state("walkFrame", &Enemy2::walkFrame_, "walk frame shown")
      .state("spinFrame", &Enemy2::spinFrame_, "spin frame shown")
      .state("knockDirection", &Enemy2::knockDirection_, "side of the death push, -1 or +1; 0 (straight up) before a knock-off")
      .state("knockUpForce", &Enemy2::knockUpForce_, "upward part of the death push: 4, or 6 after a blast or a shell");
  describeProbeRadiiAndLayer(c, &Enemy2::probes);
  c.field("brickLayer", &Enemy2::brickLayer, "brick layers: a sliding shell pushes on against them, so they break");
  describeProbeMasksAndOffsets(c, &Enemy2::probes);
  c.state("isTouchedWall", &Enemy2::probes, &EnemyProbes::wall, "wall probe result (kept while pushing against a brick)")
      .state("checkPlayer", &Enemy2::probes, &EnemyProbes::hero, "hero probe result")
      .state("checkBlock", &Enemy2::probes, &EnemyProbes::blockHit, "bumped-block probe result")
      .state("checkEnemy", &Enemy2::probes, &EnemyProbes::enemyAhead, "enemy-ahead probe result")
      .state("isTouchedGround", &Enemy2::probes, &EnemyProbes::groundAhead, "ground-ahead probe result")
      .state("isTouchedBrickWall", &Enemy2::isTouchedBrickWall, "brick probe result (refreshed only while sliding)")
      .state("inShellMove", &Enemy2::inShellMove, "kicked: the shell slides; never cleared")
      .state("inShell", &Enemy2::inShell, "in its shell, resting or sliding")
      .state("safe", &Enemy2::safe, "the hero cannot be hurt by it now")
      .state("isKicked", &Enemy2::isKicked_, "the resting shell has been kicked")
      .state("isWaking", &Enemy2::isWaking_, "the resting shell shakes before it walks on")
      .state("isInDeathZone", &Enemy2::probes, &EnemyProbes::deathZone, "death-zone probe result")
      .state("rb", &Enemy2::rb_, "its own body")
      .state("spriteRenderer", &Enemy2::spriteRenderer_, "its own sprite display")
      .field("hitEffect", &Enemy2::hitEffect, "template of the small effect shown at stomps, kicks and fireball hits")
      .state("isDying", &Enemy2::isDying_, "its death has begun: harmless, fading, removed 1.8 s later")
      .state("deathPushDone", &Enemy2::deathPushDone_, "the dying step's extra upward push has been given")
      .state("diedInDeathZone", &Enemy2::diedInDeathZone_, "it died in the death zone: no push, no spin")
      .field("scoreS", &Enemy2::scoreS, "template of the points sign created 2 units above it at death")
      .state("shakeOrigin", &Enemy2::shakeOrigin_, "local position the current shake step starts from")
      .state("wakeShakeTime", &Enemy2::wakeShakeTime_, "shake time left, s (0.5 at the start of each shake)")
      .state("wakeShakeTimeStart", &Enemy2::wakeShakeTimeStart_, "the shake's length, taken at start")
      .state("wakeShakeDecay", &Enemy2::wakeShakeDecay_, "shake time used up per second")
      .field("stompSound", &Enemy2::stompSound, "sound played on its own AudioSource at a stomp (optional)")
      .field("kickSound", &Enemy2::kickSound, "sound played at a kick (optional)")
      .field("knockSound", &Enemy2::knockSound, "sound played when it is knocked off (optional)")
      .op("nextWalkFrame", &Enemy2::nextWalkFrame, "one step of the walk animation; stops while in the shell")
      .op("nextSpinFrame", &Enemy2::nextSpinFrame, "one step of the spin animation while sliding")
      .op("endSafeTime", &Enemy2::endSafeTime, "the hero can be hurt again (0.35 s after a kick, or a stomp on a slide)")
      .op("startWaking", &Enemy2::startWaking, "the resting shell starts to shake (1 s after each stomp)");
}
BH_REGISTER_COMPONENT(Enemy2)

void Enemy2::checkAuthoring(AuthoringCheck& check) const {
  check.require(!sprites.empty(), "sprites", "is empty: the walker needs at least one walk frame");
  check.require(!spritesShellSpin.empty(), "spritesShellSpin", "is empty: the shell needs its picture");
  check.require(scoreS != nullptr, "scoreS", "names no template: its death would show no points");
}

void Enemy2::start() {
  rb_ = gameObject().getComponent<Rigidbody2D>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  player_ = findObjectOfType<Player>();
  // Shows the first frame and also starts the animation, since each call schedules the next.
  nextWalkFrame();
  facing::startAsAuthored(faceRight, [this] { turnAround(); });
  // Keeps the full shake length, because wakingStep counts wakeShakeTime_ down and must refill it
  // for a later stomp.
  wakeShakeTimeStart_ = wakeShakeTime_;
  probes.refresh(*this);  // the first step acts on what is around it (see Walker::start)
}

void Enemy2::update() {
  const float dt = Component::time().deltaTime();
  // Only the horizontal part is driven, so falling still works. A dying body is left alone, or
  // this line would cancel the sideways death push.
  if (!isDying_ && rb_) rb_->setVelocity({speed, rb_->velocity().y});
  if (isDying_ && !diedInDeathZone_) spinDying(transform(), dt);
  // Both flags are set before die(): isDying_ keeps this branch from running and scoring again on
  // the next update, and diedInDeathZone_ is what makes die() leave out the push.
  if (probes.deathZone && !isDying_) {
    isDying_ = true;
    diedInDeathZone_ = true;
    die();
  }
  // A sliding shell pushing against a brick keeps the wall result it had, so it pushes on and
  // the brick breaks; it turns only at walls, sliding off ledges and through enemies.
  if (inShellMove) isTouchedBrickWall = probes.wallProbeFinds(*this, brickLayer);
  if (!isTouchedBrickWall) probes.refreshWall(*this);
  // Zero vertical velocity stands for being on the ground. Without this test a falling walker,
  // which has no ground ahead, would turn round on every update.
  const bool standing = rb_ && rb_->velocity().y == 0.0f;
  // A wall turns a walker or a sliding shell; ledges and enemies turn only one that is not
  // sliding. turnAround itself ignores a dying enemy and a resting shell.
  if (probes.wall || (!probes.groundAhead && standing && !inShellMove) || (probes.enemyAhead && !inShellMove))
    turnAround();
  // A block bumped under a walking or resting enemy kills it.
  if (probes.blockHit && !isDying_ && !inShellMove) {
    isDying_ = true;
    die();
  }
  // A stomped walker stays safe until it wakes, so a second landing on the resting shell is no
  // stomp and is left to the kick test below.
  if (heroStomps(player_, *this, probes.hero, kStompSpeed) && !safe && !isDying_) stomp();
  // The hero must stand on the ground or be falling fast enough; one who is rising through the
  // probe in mid-air does not set the shell off.
  if (player_ && inShell && probes.hero && !inShellMove && (player_->isGrounded || heroFalling(*player_, kStompSpeed)) &&
      !isKicked_)
    kick();
  // A resting shell never hurts.
  if (player_ && !isDying_ && probes.hero && (!inShell || inShellMove) && !safe) hitHero(*player_);
  if (isDying_) dyingStep(dt);
  // startWaking may still arrive after the shell has been kicked; the inShellMove test keeps that
  // late timer from ending the slide.
  if (isWaking_ && !inShellMove) wakingStep(dt);
  // The wall is left out because a fresh result here would overwrite the one kept while the shell
  // pushes against a brick.
  probes.refreshAllButWall(*this);
}

void Enemy2::stomp() {
  // Only a walker saves its speed. One walking at -2 stores -2 and stops; a shell stomped in
  // mid-slide skips this, so lastSpeed is not overwritten with the sliding speed.
  if (!inShell) {
    lastSpeed = speed;
    speed = 0;
    if (spriteRenderer_ && !spritesShellSpin.empty()) spriteRenderer_->sprite = spritesShellSpin[0];
    inShell = true;
  }
  // For a resting shell this lasts until it wakes or, once kicked, until endSafeTime; for a
  // sliding one the timer below ends it.
  safe = true;
  spawnHitEffect();
  bounceHero(*player_);
  playOwnClip(*this, stompSound);
  invoke("startWaking", kWakeAfter);
  if (inShellMove) invoke("endSafeTime", kSafeSeconds);  // landed on a slide: it slides on
}

// The shell goes the way the hero faces, whichever side the hero touches it from.
void Enemy2::kick() {
  // Comes before the bounce, because the effect's place depends on how fast the hero is falling.
  spawnHitEffect();
  gameObject().setLayer(layer::slidingShell);
  if (heroFalling(*player_, kStompSpeed)) bounceHero(*player_);
  faceRight = player_->motion.facingRight;
  speed = faceRight ? kKickSpeed : -kKickSpeed;
  // Set outright rather than mirrored, since the kick may keep or reverse the old facing: a hero
  // facing left gives a negative speed and a negative front offset.
  probes.setFront(faceRight ? kKickFront : -kKickFront);
  inShellMove = true;
  isKicked_ = true;
  playOwnClip(*this, kickSound);
  // The hero is touching the shell as he kicks it, so safe, still true from the stomp, is left on
  // briefly to let it slide clear of him.
  invoke("endSafeTime", kSafeSeconds);
  // Needs inShellMove to be set already, or it would turn to the walk animation, which stops at
  // once while in the shell.
  nextSpinFrame();
}

// Runs on each update while dying. Repeating the trigger and gravity settings changes nothing, but
// an impulse adds up, so deathPushDone_ limits the extra push to one.
void Enemy2::dyingStep(float dt) {
  if (spritesShellSpin.empty()) fadeWhite(spriteRenderer_, enemy::kFadeRate, dt);
  else showDying(spriteRenderer_, spritesShellSpin[0], dt);
  if (auto* circle = gameObject().getComponent<CircleCollider2D>()) circle->setTrigger(true);
  if (!rb_) return;
  rb_->setGravityScale(1);
  if (!deathPushDone_) {
    if (!diedInDeathZone_) rb_->addImpulse(Vec2::up() * kDeathPushUp);
    deathPushDone_ = true;
  }
}

// The resting shell jitters in a small random walk (each step starts where the last one left
// it), then walks on where it was, on the enemies' layer, at its old speed.
void Enemy2::wakingStep(float dt) {
  shakeOrigin_ = transform().localPosition();
  // With 0.5 s on the clock, a decay of 1 and 0.02 s steps, the shell shakes for about 25 updates
  // before it walks on.
  if (wakeShakeTime_ > 0) {
    transform().setLocalPosition(shakeOrigin_ + random().insideUnitSphere() * kShakeReach);
    wakeShakeTime_ -= dt * wakeShakeDecay_;
    return;
  }
  inShell = false;
  safe = false;
  isKicked_ = false;
  // The sign still matches the facing, because a resting shell cannot turn.
  speed = lastSpeed;
  gameObject().setLayer(layer::enemy);
  isWaking_ = false;
  wakeShakeTime_ = wakeShakeTimeStart_;
  transform().setLocalPosition(shakeOrigin_);
  // Must follow the clearing of inShell: the walk animation stopped in the shell, and this call
  // would return at once if the flag were still set.
  nextWalkFrame();
}

// A dying or resting shell keeps its way.
void Enemy2::turnAround() {
  // Speed 0 marks the resting shell. Turning it would flip its facing and probes while lastSpeed
  // kept the old sign, so it would wake up walking backwards.
  if (isDying_ || speed == 0) return;
  facing::turnAround(transform(), faceRight, speed);
  // Goes together with the turn, otherwise the forward probes would look behind the enemy.
  probes.mirrorFront();
}

void Enemy2::knockOff() {
  knockUpForce_ = static_cast<int>(enemy::kKnockUp);
  if (isDying_) return;
  // Drawn before die(), which reads it. A bumped block never gets here, so its direction stays 0
  // and the push goes straight up.
  knockDirection_ = drawKnockDirection(*this);
  playOwnClip(*this, knockSound);
  die();
  isDying_ = true;
}

// Does not check isDying_ itself, so callers must do so; a second call would score again. A blast
// from the side drawn as -1 pushes by {-kKnockSide, 6}, a bumped block by {0, 4}.
void Enemy2::die() {
  if (!diedInDeathZone_) pushBody(rb_, {knockDirection_ * enemy::kKnockSide, static_cast<float>(knockUpForce_)});
  scoreAndRemove(*this, scoreS, kScore, nullptr, kRemoveAfterDeath);
  // Not one body but every collider it has becomes a trigger: the whole shell falls through.
  for (Collider2D* c : gameObject().getComponents<Collider2D>()) c->setTrigger(true);
}

void Enemy2::spawnHitEffect() {
  const Vec3 at = transform().position();
  // A falling hero gets the effect 0.4 above the centre, where he lands. Otherwise it goes to the
  // side he comes from: with the shell at x = 5 and the hero facing right, it appears at 4.9.
  if (heroFalling(*player_, kEffectSpeed)) spawnEffect(*this, hitEffect, {at.x, at.y + 0.4f, 0});
  else spawnEffect(*this, hitEffect, {at.x + (player_->motion.facingRight ? -0.1f : 0.1f), at.y, 0});
}

void Enemy2::nextWalkFrame() {
  if (inShell) return;
  // Each animation resets the other's frame counter, so a later slide does not carry on from where
  // the last spin stopped.
  spinFrame_ = 0;
  showNextFrame(sprites, walkFrame_, spriteRenderer_);
  invoke("nextWalkFrame", time);
}

void Enemy2::nextSpinFrame() {
  if (!inShellMove) {
    nextWalkFrame();
    return;
  }
  walkFrame_ = 0;
  showNextFrame(spritesShellSpin, spinFrame_, spriteRenderer_);
  // Spinning is 2.5 times as fast as walking: a time of 0.25 s gives a new frame every 0.1 s.
  invoke("nextSpinFrame", time / kSpinPace);
}

void Enemy2::endSafeTime() { safe = false; }

void Enemy2::startWaking() { isWaking_ = true; }

// A sliding shell counts only when the contact is solid. Dying turns an enemy's colliders into
// triggers, so a dying shell that falls through others does not knock them off.
void Enemy2::onContact(GameObject& other, bool solid) {
  switch (contactWith(other)) {
    case EnemyContact::fireball: clangOff(*this, hitEffect, other); break;  // in any state
    case EnemyContact::bombBlast: knockOff(); break;
    case EnemyContact::slidingShell:
      if (solid && !isDying_) knockOff();
      break;
    default: break;  // the deadly zone does nothing to it: its own probe does
  }
}

void Enemy2::onTriggerEnter(Collider2D& other) { onContact(other.gameObject(), false); }

void Enemy2::onCollisionEnter(const Collision2D& c) { onContact(*c.gameObject, true); }

}  // namespace bh
