/*
 * An armoured walker built from a shared Walker and EnemyProbes, with its own rules for stomps and
 * weapons. Update acts on the probe results and refreshes them last, so each frame decides on what
 * the previous one found. The flag isStompGuarded_ joins the bounce to the hurt test and is
 * cleared by a timed call. Knock-offs reach enemyDeath through a callback handed to the walker.
 */
#include "enemies/Enemy9.h"

#include "engine/Registry.h"
#include "player/Player.h"  // the registry needs the types its fields refer to

namespace bh {

void Enemy9::update() {
  walk.walkAndTurn(*this, probes, Component::time().deltaTime(), Walker::Turns::always);
  if (probes.blockHit) knockOff();
  if (probes.deathZone) enemyDeath();
  // The hero bounces off the helmet; the knight takes no harm, and guards for a moment.
  if (!isStompGuarded_ && walk.heroStomps(*this, probes, kStompSpeed)) {
    walk.bounceHero(*this);
    isStompGuarded_ = true;
    const Vec3 at = transform().position();
    spawnEffect(*this, hitEffect, {at.x, at.y + kEffectAbove, 0});
    invoke("endStompGuard", kStompGuardSeconds);
  }
  // Reached in the same frame as a death above, hence the test that the knight is still alive.
  if (probes.hero && walk.alive() && !isStompGuarded_) walk.hurtHero();
  probes.refresh(*this);
}

void Enemy9::start() { walk.start(*this, probes); }

void Enemy9::endStompGuard() { isStompGuarded_ = false; }

void Enemy9::enemyDeath() { walk.die(*this, kScore, gameObject().getComponent<CapsuleCollider2D>()); }

// The walker gets enemyDeath as a callback, so the score and the removal stay this class's own.
void Enemy9::knockOff() {
  walk.knockOff(*this, [this] { enemyDeath(); });
}

void Enemy9::onContact(GameObject& other, bool solid) {
  switch (contactWith(other)) {
    case EnemyContact::fireball:  // clangs off, dying or not: every fireball is used up
      clangOff(*this, hitEffect, other);
      break;
    // Needs its own case: under default the blast would be passed to the walker's shared contact
    // handling.
    case EnemyContact::bombBlast: break;  // unharmed
    default: walk.onContact(*this, other, solid, [this] { knockOff(); });
  }
}

// ---- registration

void Enemy9::describe(ClassBuilder<Enemy9>& c) {
  c.summary("The knight (spawner kind knight): walks and turns like the first walker; landing on it bounces the hero "
            "unharmed, with 0.35 s of guard after; fireballs and blasts do not harm it; bumped blocks and kicked "
            "shells knock it off (150 points).");
  describeWalker(c, &Enemy9::walk, &Enemy9::probes, {}, [&c] {
    c.field("hitEffect", &Enemy9::hitEffect, "template of the spark where a bounce or a fireball meets its armour");
  });
  c.state("isStompGuarded", &Enemy9::isStompGuarded_,
          "for 0.35 s after a bounce off its helmet it neither bounces nor hurts the hero")
      .op("endStompGuard", &Enemy9::endStompGuard, "ends the stomp guard (scheduled 0.35 s after a bounce)");
}
BH_REGISTER_COMPONENT(Enemy9)

}  // namespace bh
