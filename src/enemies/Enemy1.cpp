/*
 * Runs the walker's step in a fixed order: move and turn on the probe results, react to them, then
 * refresh the probes for the next update. The death zone and a stomp call enemyDeath directly,
 * while a knock-off hands it to the shared Walker as a callback, so the score and the collider to
 * pass are named in one place.
 */
#include "enemies/Enemy1.h"

#include "engine/Registry.h"
#include "player/Player.h"  // the registry needs the types its fields refer to

namespace bh {

void Enemy1::update() {
  walk.walkAndTurn(*this, probes, Component::time().deltaTime(), Walker::Turns::always);
  if (probes.blockHit) knockOff();
  if (probes.deathZone) enemyDeath();
  // A stomp from above kills it; any other touch hurts the hero.
  if (walk.heroStomps(*this, probes, kStompSpeed)) {
    walk.bounceHero(*this);
    enemyDeath();
    walk.holdStill();
  } else if (probes.hero && walk.alive()) {
    walk.hurtHero();
  }
  // Comes last, so the next update starts from what is found here.
  probes.refresh(*this);
}

void Enemy1::start() { walk.start(*this, probes); }

void Enemy1::enemyDeath() { walk.die(*this, kScore, gameObject().getComponent<CircleCollider2D>()); }

void Enemy1::knockOff() {
  walk.knockOff(*this, [this] { enemyDeath(); });
}

void Enemy1::onContact(GameObject& other, bool solid) {
  walk.onContact(*this, other, solid, [this] { knockOff(); });
}

// Replaces only the walk frames and the dying picture; speed, probes and score stay the same for
// both looks.
void Enemy1::scorpion() {
  walk.sprites = scorpionSprites;
  walk.spriteGameOver = spriteGameOverScorpion;
}

// ---- registration

void Enemy1::describe(ClassBuilder<Enemy1>& c) {
  c.summary("The first walker (spawner kinds mushroom and scorpion): patrols, turns at walls, ledges and enemies; a "
            "stomp from above kills it for 150 points; it hurts the hero it touches; fireballs, blasts, bumped "
            "blocks and kicked shells knock it off.");
  describeWalker(c, &Enemy1::walk, &Enemy1::probes, [&c] {
    c.field("spriteGameOverScorpion", &Enemy1::spriteGameOverScorpion, "dying picture of the scorpion look")
        .field("scorpionSprites", &Enemy1::scorpionSprites, "walk frames of the scorpion look");
  });
  c.op("scorpion", &Enemy1::scorpion, "re-skins it as the scorpion (the spawner calls it before the first frame)");
}
BH_REGISTER_COMPONENT(Enemy1)

}  // namespace bh
