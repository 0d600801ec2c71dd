/*
 * Walks a bomb between walls and ledges, burning its fuse while the hero is near and blowing it up
 * when the fuse runs out or a sliding shell touches it. Each update refreshes the probes, then
 * handles the hero's bounce, a bumped block, the fuse and turning, in that order. `isDying_` stops
 * the walking, probing and turning, while `isFuseLit_` links the fuse to the pictures: two
 * animation loops run side by side and the flag picks the one that draws. Exploding and being
 * knocked off are separate ends, and only the knock-off scores.
 */
#include "enemies/Enemy6.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/Facing.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "game/SpriteCycle.h"
#include "player/Player.h"

namespace bh {

// Both animation loops are started here and re-arm themselves from then on; the fuse is out at
// this point, so the first nextFuseFrame call only sets its timer.
void Enemy6::start() {
  player_ = findObjectOfType<Player>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  rb_ = gameObject().getComponent<Rigidbody2D>();
  nextFrame();
  nextFuseFrame();
  // Speed and the two forward offsets are authored for facing right; a bomb with faceRight false
  // is turned once here, so a speed of 1.5 becomes -1.5 and both offsets are mirrored.
  facing::startAsAuthored(faceRight, [this] { turnAround(); });
}

// The first three probes share one centre, and the last two look ahead of the walker. Update calls
// this only while the bomb is alive, so at death the results freeze at their last values.
void Enemy6::refreshProbes() {
  isShellTouching_ = probe(*this, offset, rad, shellLayer);
  isPlayerTouching_ = probe(*this, offset, rad, playerLayer);
  isBlockHit_ = probe(*this, offset, checkBlockRad, blockLayer);
  isTouchingWall_ = probe(*this, wallOffset, wallRadius, wallLayer);
  isGroundAhead_ = probe(*this, groundOffset, wallRadius, ground);
}

void Enemy6::update() {
  const float dt = Component::time().deltaTime();
  if (!isDying_) {
    if (player_) distance = distanceToHero(*player_, *this);
    refreshProbes();
    // A living bomb gets its x velocity afresh each step and keeps its y for falling. A dying one
    // is left alone, so nothing here overrides the push from knockOff.
    if (rb_) rb_->setVelocity({speed, rb_->velocity().y});
  } else {
    fadeWhite(spriteRenderer_, kFadeRate, dt);  // the probes keep their last results
  }
  // The hero bounces off its top; the bomb takes no harm.
  if (heroStomps(player_, *this, isPlayerTouching_, kBounceFall)) {
    bounceHero(*player_, kBounceImpulse);
    const Vec3 at = transform().position();
    spawnEffect(*this, hitEffect, {at.x, at.y + kEffectAbove, 0});
    playOwnClip(*this, bounceSound);
  }
  // Runs before the fuse test, so a bomb knocked off in this step already counts as dying below
  // and its fuse goes out, unless a shell is touching it.
  if (isBlockHit_) knockOff();
  // Nearness counts only while the bomb is alive; a shell's touch needs neither a hero nor a
  // living bomb. With minDistance 3, a hero at 2.9 burns the fuse and one at exactly 3 puts it
  // out.
  if ((player_ && distance < minDistance && !isDying_) || isShellTouching_) {
    burnFuse(dt);
    // burnFuse may just have blown the bomb up, and a destroyed object must not go on to turn
    // around.
    if (gameObject().isDestroyed()) return;
  } else {
    // Clearing the flag hands the picture back to the walk loop and lets the fuse sound play again
    // at the next lighting.
    isFuseLit_ = false;
    fuseTime_ = 0;  // the fuse starts again from zero next time
  }
  // No test of the vertical velocity: in the air it turns on every step until it lands.
  if ((isTouchingWall_ || !isGroundAhead_) && !isDying_) turnAround();
}

// Called once per update while the fuse burns. The flag is still false on the first call, so the
// sound plays once per lighting and not every step.
void Enemy6::burnFuse(float dt) {
  if (!isFuseLit_) playOwnClip(*this, fuseSound);
  isFuseLit_ = true;
  // The time is tested before it is added to, and must exceed timeP. With timeP 1 and steps of
  // 0.25 s, five calls bring fuseTime_ to 1.25 and the sixth explodes; a shell skips the wait.
  if (fuseTime_ > timeP || isShellTouching_) {
    // The explosion is created first, while the bomb's position is still at hand. No points are
    // given on this path, since scoreAndRemove is not called.
    instantiate(explosion, transform().position());
    destroy(&gameObject());
  } else {
    fuseTime_ += dt;
  }
}

// The hero, shell and block probe (`offset`) stays centred; the wall and ground probes look ahead.
void Enemy6::turnAround() { facing::turnAround(transform(), faceRight, speed, wallOffset, groundOffset); }

// The block probe's result stays true after death because the probes are no longer refreshed, so
// update calls this again every step. The guard keeps the push to a single one.
void Enemy6::knockOff() {
  if (isKnockedOff_) return;
  isKnockedOff_ = true;
  enemyDeath();
  pushBody(rb_, {0, enemy::kKnockUp});
}

// It has its own guard as it can also be called directly, without knockOff; then the bomb dies
// without the upward push. Setting `isDying_` is what makes update stop walking and start fading.
void Enemy6::enemyDeath() {
  if (isDying_) return;
  isDying_ = true;
  speed = 0;
  scoreAndRemove(*this, scoreS, kScore, gameObject().getComponent<CircleCollider2D>(), kRemoveAfterDeath);
}

// Both loops run for its whole life; the fuse decides which one changes the picture.
void Enemy6::nextFrame() {
  // While the fuse burns this loop keeps ticking without drawing and leaves frameIndex_ alone, so
  // the walk later resumes where it stopped.
  if (!isFuseLit_) showNextFrame(sprites, frameIndex_, spriteRenderer_);
  invoke("nextFrame", time);
}

// The picture changes on a tick, not at the lighting itself: with a time of 0.2 the first fuse
// frame can come up to about 0.2 s after the fuse catches.
void Enemy6::nextFuseFrame() {
  if (isFuseLit_) showNextFrame(activeSprites, fuseFrame_, spriteRenderer_);
  invoke("nextFuseFrame", time);
}

// A fireball does no harm here, and other contacts are ignored: the hero, shells and bumped blocks
// are found by the probes in update instead.
void Enemy6::onContact(GameObject& other) {
  if (contactWith(other) == EnemyContact::fireball) clangOff(*this, hitEffect, other);
}

void Enemy6::checkAuthoring(AuthoringCheck& check) const {
  check.require(explosion != nullptr, "explosion", "names no template: its fuse would burn out harmlessly");
  check.require(!sprites.empty(), "sprites", "is empty: the bomb walker needs at least one walk frame");
  check.require(!activeSprites.empty(), "activeSprites", "is empty: a burning fuse would not show");
  // Both loops re-arm whatever the speed, so even a bomb that stands still needs a time above
  // zero.
  check.require(time > 0, "time", "must be above 0 seconds: its two animation loops would run every frame at once");
  check.require(scoreS != nullptr, "scoreS", "names no template: a knock-off would show no points");
}

// ---- registration

void Enemy6::describe(ClassBuilder<Enemy6>& c) {
  // The names nextFrame and nextFuseFrame registered below are the same strings the loops pass to
  // invoke; keep them in step when renaming.
  c.summary("The bomb walker (spawner kind bomb): walks and turns at walls and ledges; harmless to touch; landing on it "
            "bounces the hero (impulse 13); its fuse burns while the hero is within minDistance and after timeP s it "
            "explodes; a sliding shell sets it off at once; a bumped block knocks it up for 150 points.")
      .state("distance", &Enemy6::distance, "distance from the hero, units (written every step while alive)")
      .field("radius", &Enemy6::radius, "unused in play")
      .field("wallRadius", &Enemy6::wallRadius, "radius of the wall and ground-ahead probes, units")
      .field("rad", &Enemy6::rad, "radius of the hero and sliding-shell probes, units")
      .field("checkBlockRad", &Enemy6::checkBlockRad, "radius of the bumped-block probe, units")
      .field("time", &Enemy6::time, "seconds between animation frames (walk and fuse)")
      .field("speed", &Enemy6::speed, "walking velocity along x, units/s, facing right; its sign is the direction; 0: dead")
      .field("minDistance", &Enemy6::minDistance, "the fuse burns while the hero is closer than this, units")
      .field("timeP", &Enemy6::timeP, "seconds the fuse burns before it explodes")
      .field("explosion", &Enemy6::explosion, "template created where it explodes (it does the hurting)")
      .field("hitEffect", &Enemy6::hitEffect, "template of the spark at a bounce and where a fireball strikes")
      .field("scoreS", &Enemy6::scoreS, "template of the points sign created 2 units above it at death")
      .field("playerLayer", &Enemy6::playerLayer, "the hero's layers")
      .field("shellLayer", &Enemy6::shellLayer, "layers of a sliding shell (16): its touch sets the bomb off")
      .field("wallLayer", &Enemy6::wallLayer, "layers of walls, for the wall probe")
      .field("blockLayer", &Enemy6::blockLayer, "layers of a block being bumped (12)")
      .field("ground", &Enemy6::ground, "layers of the ground, for the ground-ahead probe")
      .state("player", &Enemy6::player_, "the hero, looked up at start")
      .state("rb", &Enemy6::rb_, "its own body")
      .state("isShellTouching", &Enemy6::isShellTouching_, "the sliding-shell probe found a shell")
      .state("isTouchingWall", &Enemy6::isTouchingWall_, "the wall probe found a wall")
      .state("isFuseLit", &Enemy6::isFuseLit_, "the fuse burns")
      .state("isPlayerTouching", &Enemy6::isPlayerTouching_, "the hero probe found the hero")
      .state("isBlockHit", &Enemy6::isBlockHit_, "the bumped-block probe found a block being bumped")
      .state("isGroundAhead", &Enemy6::isGroundAhead_, "the ground-ahead probe found ground")
      .field("offset", &Enemy6::offset, "centre of the hero, sliding-shell and bumped-block probes (not mirrored)")
      .field("wallOffset", &Enemy6::wallOffset, "centre of the wall probe, facing right; its x flips at each turn")
      .field("groundOffset", &Enemy6::groundOffset,
             "centre of the ground-ahead probe, facing right; its x flips at each turn")
      .field("sprites", &Enemy6::sprites, "walk frames")
      .field("activeSprites", &Enemy6::activeSprites, "frames shown while the fuse burns")
      .state("frameIndex", &Enemy6::frameIndex_, "walk frame shown")
      .state("fuseFrame", &Enemy6::fuseFrame_, "fuse frame shown")
      .state("spriteRenderer", &Enemy6::spriteRenderer_, "its own sprite display")
      .field("faceRight", &Enemy6::faceRight, "facing; false: at start it turns round")
      .state("fuseTime", &Enemy6::fuseTime_, "seconds the fuse has burned; 0 while it is out")
      .state("isDying", &Enemy6::isDying_, "enemyDeath has run: harmless, fading, removed 2 s later")
      .state("isKnockedOff", &Enemy6::isKnockedOff_, "a bumped block has knocked it up")
      .field("fuseSound", &Enemy6::fuseSound, "sound played as its fuse catches (optional)")
      .field("bounceSound", &Enemy6::bounceSound, "sound played when the hero bounces off it (optional)")
      .op("enemyDeath", &Enemy6::enemyDeath, "its death: points, sign, dying; does nothing the second time")
      .op("nextFrame", &Enemy6::nextFrame, "one step of the walk animation while the fuse is out (every `time` s)")
      .op("nextFuseFrame", &Enemy6::nextFuseFrame, "one step of the fuse animation while it burns (every `time` s)");
}
BH_REGISTER_COMPONENT(Enemy6)

}  // namespace bh
