/*
 * Runs bricks that react once, throws their flying debris and dissolves tiles the hero has
 * touched. A brick gathers its causes in two ways: update probes for the hero and for projectiles,
 * while the collision callback latches a sliding shell. React then picks the outcome from the
 * brick's type and those flags, and a brick that breaks ends in shatter, which publishes the event
 * and schedules the removal. Bricks also share flags kept on the hero's motion, so the brick that
 * updates first can change what its neighbours do with the same bump.
 */
#include "world/BrickBlock.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "enemies/Enemy2.h"
#include "game/Layers.h"
#include "game/LevelEvents.h"
#include "game/Probe.h"
#include "game/SpriteCycle.h"
#include "game/Travel.h"
#include "player/Player.h"

namespace bh {

void BrickBlock::describe(ClassBuilder<BrickBlock>& c) {
  c.summary("A brick: breaks under the powered hero's head or a sliding shell; a bomb brick's fuse (a bump, a "
            "fireball) explodes it 2 s later; a monster brick releases its enemy to the powered hero. 100 points a "
            "break; each brick reacts once.")
      .field("bombAnim", &BrickBlock::bombAnim, "fuse frames of a bomb brick, at least 3; the third is its look until lit")
      .field("type", &BrickBlock::type, "brick, bomb or monster")
      .field("layer", &BrickBlock::layer, "layers whose colliders bump it (the hero's)")
      .field("fireballLayer", &BrickBlock::fireballLayer, "layers of the projectiles that light a bomb brick's fuse")
      .state("isTouched", &BrickBlock::isTouched, "this frame's bump probe found a collider on `layer`")
      .state("shell", &BrickBlock::shell, "a sliding shell has run into it low enough; never cleared")
      .state("fireball", &BrickBlock::fireball, "this frame's projectile probe found a collider on `fireballLayer`")
      .field("blockOffset", &BrickBlock::blockOffset, "centre of the bump probe from the brick, units (below it)")
      .field("offset", &BrickBlock::offset, "centre of the projectile probe from the brick, units")
      .field("collisionRadius", &BrickBlock::collisionRadius, "radius of the bump probe, units")
      .field("blockRadius", &BrickBlock::blockRadius, "radius of the projectile probe, units")
      .field("debris", &BrickBlock::debris, "template created where it breaks (a puff of dust)")
      .field("debrisEffect", &BrickBlock::debrisEffect, "template created where it breaks (the flying pieces)")
      .field("enemy", &BrickBlock::enemy, "the enemy a monster brick releases, 1 unit above it; has a body")
      .state("once", &BrickBlock::once, "it has reacted (broken, lit or opened) and never reacts again")
      .state("player", &BrickBlock::player_, "the hero, looked up at start")
      .state("spriteRenderer", &BrickBlock::spriteRenderer_, "its own sprite display")
      .field("scoreS", &BrickBlock::scoreS, "template of the \"100\" sign created 2 units above it when it breaks")
      .field("explosion", &BrickBlock::explosion, "template a bomb brick creates when it explodes (it hurts the hero)")
      .state("frameIndex", &BrickBlock::frameIndex_, "fuse frame shown")
      .op("nextFrame", &BrickBlock::nextFrame, "one step of the fuse animation (every 0.2 s once lit)")
      .op("explode", &BrickBlock::explode, "the explosion, the camera shake and the break (2 s after the fuse is lit)")
      .op("breakBrick", &BrickBlock::breakBrick, "debris, 100 points with a sign, the brick sound, gone 0.03 s later");
}
BH_REGISTER_COMPONENT(BrickBlock)

void BrickBlock::checkAuthoring(AuthoringCheck& check) const {
  // Demands only what the chosen type uses. Explode and react pass these templates on without a
  // null test, whereas shatter tests the two debris templates itself, so those may stay empty.
  if (type == BrickType::bomb) {
    check.require(bombAnim.size() > kFuseRestFrame, "bombAnim",
                  "holds " + std::to_string(bombAnim.size()) + " frames: a bomb brick needs at least 3 (the third is its look)");
    check.require(explosion != nullptr, "explosion", "names no template, but the type is bomb");
  }
  if (type == BrickType::monster) check.require(enemy != nullptr, "enemy", "names no template, but the type is monster");
}

void BrickBlock::start() {
  player_ = findObjectOfType<Player>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  // The resting look is set directly and frameIndex_ stays 0, so the lit fuse counts from the
  // start of the list, not from this frame.
  if (type == BrickType::bomb && spriteRenderer_ && bombAnim.size() > kFuseRestFrame)
    spriteRenderer_->sprite = bombAnim[kFuseRestFrame];
}

void BrickBlock::update() {
  isTouched = probe(*this, blockOffset, collisionRadius, layer);
  fireball = probe(*this, offset, blockRadius, fireballLayer);
  if (!player_) return;
  // While destroyedBlock is set on the hero, a bump alone gets no reaction, so a head overlapping
  // two bricks breaks just one; a shell or a fireball still gets through. The small hero's bump
  // reaches react too, where it lights a bomb but leaves the other types as they are, with `once`
  // still false.
  if (!once && ((isTouched && !player_->motion.destroyedBlock) || shell || fireball)) react();
  // The small hero's head loses most of its rise, once per landing.
  if (isTouched && !player_->powers.unlimitedPower && !player_->motion.touchedBlock && !shell) {
    // The flag lives on the hero, not on the brick, so two bricks bumped together damp it once: a
    // rise of 8 becomes 2, where a second damping would leave 0.5.
    dampHero();
    player_->motion.touchedBlock = true;
    publish(scene(), BrickBumped{this});
  }
}

void BrickBlock::react() {
  if (type == BrickType::brick && (player_->powers.unlimitedPower || shell) && !fireball) {
    // Broken by impact: it stops blocking, and on layer 12 it knocks off what stands on it.
    if (auto* box = gameObject().getComponent<BoxCollider2D>()) box->setTrigger(true);
    // A shell breaks the brick without slowing the hero or setting its destroyedBlock flag.
    if (!shell) {
      dampHero();
      player_->motion.destroyedBlock = true;
    }
    gameObject().setLayer(layer::bumpedBlock);
    shatter(true);
    // The object outlives the break by 0.03 s and may update again meanwhile; without this flag it
    // would shatter and score a second time.
    once = true;
  } else if (type == BrickType::bomb && !shell) {
    nextFrame();
    // Two timers now run side by side: nextFrame repeats every 0.2 s until the brick is gone, and
    // this one fires once at 2 s. Setting `once` keeps a later bump, fireball or shell from
    // restarting or shortening the fuse.
    invoke("explode", kFuseSeconds);
    once = true;
  } else if (type == BrickType::bomb && shell) {
    explode();
    once = true;
  }
  // Needs a bump by the powered hero and nothing else: a fireball found in the same frame holds it
  // back for that frame, and a latched shell flag keeps it shut from then on.
  if (type == BrickType::monster && player_->powers.unlimitedPower && !fireball && !shell && !once) {
    if (GameObject* o = instantiate(enemy, transform().position() + Vec3(0, 1, 0)))
      if (auto* body = o->getComponent<Rigidbody2D>()) body->addImpulse(Vec2::up() * kReleaseUp);
    breakBrick();
    once = true;
  }
}

void BrickBlock::dampHero() {
  // Only the vertical part is scaled, so the hero keeps its running speed: (5, 8) becomes (5, 2).
  if (Rigidbody2D* rb = player_->rb) rb->setVelocity({rb->velocity().x, rb->velocity().y * kDamping});
}

void BrickBlock::nextFrame() {
  showNextFrame(bombAnim, frameIndex_, spriteRenderer_);
  // Reschedules itself by the name registered in describe, so the string and the registration must
  // change together.
  invoke("nextFrame", kFuseFrameSeconds);
}

void BrickBlock::explode() {
  instantiate(explosion, transform().position());
  shatter(true);
}

// Breaks without shaking the camera, as react needs for a released monster.
void BrickBlock::breakBrick() { shatter(false); }

void BrickBlock::shatter(bool shakes) {
  const Vec3 at = transform().position();
  if (debris) instantiate(debris, at);
  if (debrisEffect) instantiate(debrisEffect, at);
  publish(scene(), BrickBroken{{this, scoreS, kPoints, kSign}, shakes});
  // The short delay leaves a brick broken by impact on the bumped layer for a moment; removing it
  // at once would cut short its effect on whatever stands on top.
  destroy(&gameObject(), kRemoveAfterBreak);
}

void BrickBlock::onCollisionStay(const Collision2D& c) {
  auto* other = c.gameObject ? c.gameObject->getComponent<Enemy2>() : nullptr;
  // The height test tells a hit from the side from a shell riding on top: with the brick at y = 3,
  // a shell centred at 3.2 counts and one at 3.25 does not. Only the flag is set here; update acts
  // on it.
  if (other && other->inShellMove && c.gameObject->transform().position().y < transform().position().y + kShellBelow) {
    shell = true;
    log().write("collision");
  }
}

// The hero's fireballs are solid balls, so they meet a brick as a collision; a bomb brick
// swallows them however they come in.
void BrickBlock::onCollisionEnter(const Collision2D& c) {
  if (c.gameObject) swallowFireball(*c.gameObject);
}

void BrickBlock::onTriggerEnter(Collider2D& other) { swallowFireball(other.gameObject()); }

void BrickBlock::swallowFireball(GameObject& other) {
  // Neither lights the fuse nor looks at `once`, so a brick already lit goes on swallowing
  // fireballs. The fuse depends on the projectile probe in update.
  if (type == BrickType::bomb && other.layer() == layer::fireball) destroy(&other);
}

// ---- DestroyedBlockEffect

void DestroyedBlockEffect::describe(ClassBuilder<DestroyedBlockEffect>& c) {
  c.summary("Throws four debris pieces apart as it starts: impulses v1, v1 mirrored, v2, v2 mirrored.")
      .field("blockDebris", &DestroyedBlockEffect::blockDebris, "template of one piece; has a body")
      .field("v1", &DestroyedBlockEffect::v1, "impulse of the first pair (the second piece gets its x mirrored)")
      .field("v2", &DestroyedBlockEffect::v2, "impulse of the second pair (the fourth piece gets its x mirrored)");
}
BH_REGISTER_COMPONENT(DestroyedBlockEffect)

void DestroyedBlockEffect::checkAuthoring(AuthoringCheck& check) const {
  check.require(blockDebris != nullptr, "blockDebris", "names no template: the effect would throw nothing");
}

void DestroyedBlockEffect::start() {
  const Vec3 at = transform().position();
  // Mirroring flips x and keeps y: v1 = (2, 5) throws one piece with (2, 5) and its twin with (-2,
  // 5).
  for (Vec2 impulse : {v1, Vec2(-v1.x, v1.y), v2, Vec2(-v2.x, v2.y)})
    if (GameObject* piece = instantiate(blockDebris, at))
      if (auto* body = piece->getComponent<Rigidbody2D>()) body->addImpulse(impulse);
}

// ---- FadeOutBrick

void FadeOutBrick::describe(ClassBuilder<FadeOutBrick>& c) {
  c.summary("A tile that dissolves: 1 s after the hero first touches it, it fades by `fadeOutSpeed` a frame and is "
            "removed once nearly clear.")
      .state("spriteRenderer", &FadeOutBrick::spriteRenderer_, "its own sprite display")
      .field("fadeOutSpeed", &FadeOutBrick::fadeOutSpeed, "blend towards clear per frame, 0 to 1 (not per second)")
      .field("radius", &FadeOutBrick::radius, "radius of the touch probe, units")
      .field("offset", &FadeOutBrick::offset, "centre of the touch probe from the tile, units (above it)")
      .field("player", &FadeOutBrick::player, "the hero's layers")
      .state("check", &FadeOutBrick::check, "this frame's touch probe found the hero")
      .state("fadeOut", &FadeOutBrick::fadeOut, "the dissolve is running; it runs to the end")
      .op("startFade", &FadeOutBrick::startFade, "starts the dissolve (1 s after a touch)");
}
BH_REGISTER_COMPONENT(FadeOutBrick)

void FadeOutBrick::start() { spriteRenderer_ = gameObject().getComponent<SpriteRenderer>(); }

void FadeOutBrick::update() {
  check = probe(*this, offset, radius, player);
  // Stepping off does not cancel the dissolve. Calls scheduled by later frames of the same touch
  // only set a flag that the first one has already set.
  if (check && !fadeOut) invoke("startFade", kDelay);
  if (fadeOut && spriteRenderer_) {
    const Color c = spriteRenderer_->color;
    // The clamp keeps the blend from overshooting clear. Each step covers a share of what is left,
    // so alpha nears 0 without reaching it: at t = 0.5 it runs 1, 0.5, 0.25, 0.125, 0.0625, 0.031,
    // and the fifth step passes the 0.05 limit that removes the tile.
    const float t = frameBlend(*this, std::clamp(fadeOutSpeed, 0.0f, 1.0f));
    spriteRenderer_->color = Color(lerp(c.r, 1, t), lerp(c.g, 1, t), lerp(c.b, 1, t), lerp(c.a, 0, t));
  }
  if (spriteRenderer_ && spriteRenderer_->color.a <= kGoneAlpha) destroy(&gameObject());
}

void FadeOutBrick::startFade() { fadeOut = true; }

}  // namespace bh
