#include "enemies/Enemy3.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "player/Player.h"

namespace bh {

void Enemy3::update() {
  walk.walkAndTurn(*this, probes, Component::time().deltaTime(), Walker::Turns::always);
  // The death zone first, then the bumped block.
  if (probes.deathZone) enemyDeath();
  if (probes.blockHit) knockOff();
  // Landing on its spikes bounces the hero, and the contact hurts it in the same step.
  if (walk.heroFallsOn(probes, kBounceSpeed)) {
    const Vec3 hero = walk.player->transform().position();
    spawnEffect(*this, hitEffect, {hero.x, hero.y - kEffectBelowHero, 0});
    walk.bounceHero(*this);
  }
  if (probes.hero && walk.alive()) walk.hurtHero();
  probes.refresh(*this);
}

void Enemy3::start() { walk.start(*this, probes); }

void Enemy3::enemyDeath() { walk.die(*this, kScore, gameObject().getComponent<CircleCollider2D>()); }

// No once-only guard: every call knocks it again, to a new side, and says so in the log.
void Enemy3::knockOff() {
  log().write("jump");
  walk.isKnockedOff = true;
  enemyDeath();
  walk.knockPush(*this);
}

void Enemy3::onContact(GameObject& other, bool solid) {
  walk.onContact(*this, other, solid, [this] { knockOff(); });
}

// ---- registration

void Enemy3::describe(ClassBuilder<Enemy3>& c) {
  c.summary("The spike walker (spawner kind spike): walks and turns like the first walker; landing on it bounces the "
            "hero and hurts it too; weapons, bumped blocks and kicked shells knock it off for 250 points.");
  describeWalker(c, &Enemy3::walk, &Enemy3::probes, {}, [&c] {
    c.field("hitEffect", &Enemy3::hitEffect, "template of the small effect shown under the hero as it bounces off");
  });
}
BH_REGISTER_COMPONENT(Enemy3)

}  // namespace bh
