#include "enemies/Enemy11.h"

#include "engine/Registry.h"
#include "player/Player.h"  // the registry needs the types its fields refer to


namespace bh {

void Enemy11::toggleFade() {
  fadeOut = !fadeOut;
  invoke("toggleFade", kFadeSeconds);
}

void Enemy11::fixedUpdate() {
  const float dt = Component::time().deltaTime();
  walk.walkAndTurn(*this, probes, dt, Walker::Turns::notOnceKnockedOff);
  // A bumped block and the death zone both knock it off.
  if (probes.blockHit) knockOff();
  if (probes.deathZone) knockOff();
  if (probes.hero && walk.alive() && trigger) walk.hurtHero();
  if (!walk.isDying) fade(dt);
  probes.refresh(*this);
}

void Enemy11::start() {
  walk.start(*this, probes);
  invoke("toggleFade", kFadeSeconds);
}

void Enemy11::fade(float dt) {
  if (!walk.spriteRenderer) return;
  Color& tint = walk.spriteRenderer->color;
  const float target = fadeOut ? kFadedAlpha : 1.0f;
  const float t = enemy::kFadeRate * dt;
  // Harmless, it cools to a washed-out blue as well as fading, so the two states read apart
  // by colour and not by alpha alone; harmful, it shows its own colours.
  const Color hue = trigger ? Color::white() : kHarmlessTint;
  tint = Color(lerp(tint.r, hue.r, t), lerp(tint.g, hue.g, t), lerp(tint.b, hue.b, t), lerp(tint.a, target, t));
  if (fadeOut && tint.a <= kHarmlessAt) trigger = false;
  if (!fadeOut && tint.a >= kHarmfulAt) trigger = true;
}

void Enemy11::enemyDeath() {
  walk.die(*this, kScore, gameObject().getComponent<CircleCollider2D>());
  trigger = false;
}

// Straight up, under full gravity, whatever the ghost's own gravity scale.
void Enemy11::knockOff() {
  if (walk.isKnockedOff) return;
  walk.isKnockedOff = true;
  enemyDeath();
  if (walk.rb) walk.rb->setGravityScale(1);
  walk.push(*this, {0, enemy::kKnockUp});
}

void Enemy11::onContact(GameObject& other, bool solid) {
  walk.onContact(*this, other, solid, [this] { knockOff(); });
}

// ---- registration

void Enemy11::describe(ClassBuilder<Enemy11>& c) {
  c.summary("The ghost (spawner kind ghost): walks and turns like the first walker, every physics step; fades out and "
            "in five seconds each way and hurts only while solid; no stomp; weapons, bumped blocks, kicked shells "
            "and its death-zone probe knock it off straight up (150 points).");
  describeWalker(c, &Enemy11::walk, &Enemy11::probes);
  c.field("fadeOut", &Enemy11::fadeOut, "fading out now (flips every 5 s); the start value comes from the level")
      .field("trigger", &Enemy11::trigger,
             "harmful now: false once fading out has brought alpha to 0.8, true once fading in reaches 0.9")
      .op("toggleFade", &Enemy11::toggleFade, "switches between fading out and in (scheduled on itself every 5 s)");
}
BH_REGISTER_COMPONENT(Enemy11)

}  // namespace bh
