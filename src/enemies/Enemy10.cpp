/*
 * Drives a turning cannon and the shots it fires. The cannon looks up the hero once at start,
 * measures the distance to him each update and, when its interval runs out with him in range,
 * creates one shot and one dust puff at each muzzle. After the push it keeps no hold on a shot:
 * the shot finds the hero for itself, probes for him on each update and removes itself by a timer
 * set at start.
 */
#include "enemies/Enemy10.h"

#include "engine/Physics.h"
#include "enemies/EnemyContract.h"
#include "game/Interval.h"
#include "hazards/HeroProbe.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "player/HitRule.h"
#include "player/Player.h"

namespace bh {

void Enemy10::start() { player_ = findObjectOfType<Player>(); }

// The && chain stops before intervalOver when there is no hero in range, and that call is what
// advances the count. With fireTime 2 and a hero who leaves after 1.5 s of counting, the volley
// comes just over 0.5 s after he returns.
void Enemy10::update() {
  const float dt = Component::time().deltaTime();
  // With no hero, dist keeps its old value, possibly the initial 0, which would pass for in range;
  // the next test therefore checks player_ again.
  if (player_) dist = distanceToHero(*player_, *this);
  // The interval pauses while the hero is out of range and keeps its count.
  if (player_ && dist < triggerDist && intervalOver(fireTimePointer, fireTime, dt)) fire();
  // Scaled by dt, so the turn does not depend on the frame rate: 90 degrees/s over a 0.02 s frame
  // gives 1.8 degrees.
  if (!rot) transform().rotate({0, 0, rotationSpeed * dt});
}

void Enemy10::fire() {
  for (GameObject* point : spawnPoints) {
    if (!point) continue;
    const Vec3 at = point->transform().position();
    GameObject* shot = instantiate(projectile, at);
    spawnEffect(*this, dustEffect, at);
    // An impulse changes velocity by impulse divided by mass, so speed 6 on a body of mass 2 adds
    // 3 units/s. A shot without a body gets no push and stays where it was created.
    if (auto* body = getComponentOf<Rigidbody2D>(shot)) body->addImpulse(upOf(point->transform()) * speed);
  }
  // Outside the loop, so a volley sounds once however many muzzles it has.
  playOwnClip(*this, fireSound);
}

void Enemy10::checkAuthoring(AuthoringCheck& check) const {
  check.require(projectile != nullptr, "projectile", "names no template: the cannon would have nothing to fire");
  check.require(!spawnPoints.empty(), "spawnPoints", "is empty: the cannon has no muzzle to fire from");
  // An empty entry is reported only for a cannon placed in a scene; fire() skips such entries in
  // either case.
  for (size_t i = 0; i < spawnPoints.size(); ++i)
    check.require(spawnPoints[i] != nullptr || !check.scenePlaced(), "spawnPoints",
                  "entry " + std::to_string(i) + " names no object: a muzzle point must be one of its children");
}

void Enemy10_2::start() {
  player_ = findObjectOfType<Player>();
  destroy(&gameObject(), kLifeSeconds);
}

void Enemy10_2::update() {
  // On every step of contact: the hero's own blink decides what repeated hurts do.
  isPlayerTouching_ = probeAndHitHero(*this, checkPlayerOffset, playerCheckRadius, playerLayer, player_);
}

// ---- registration

void Enemy10::describe(ClassBuilder<Enemy10>& c) {
  c.summary("The rotating cannon: turns at rotationSpeed degrees/s (unless rot) and, while the hero is within "
            "triggerDist, fires a volley every fireTime s: a shot and a dust puff at each muzzle point, the shot "
            "pushed along the muzzle's up direction. It cannot be destroyed.")
      .field("fireTime", &Enemy10::fireTime, "seconds between volleys (the next comes once the count is above this)")
      .field("fireTimePointer", &Enemy10::fireTimePointer,
             "seconds counted since the last volley; counts only while the hero is in range (authored: the first count)")
      .field("speed", &Enemy10::speed, "impulse given to each shot along its muzzle's up direction")
      .field("projectile", &Enemy10::projectile, "template of the shot (Enemy10_2 with a body)")
      .field("dustEffect", &Enemy10::dustEffect, "template of the puff at each muzzle as it fires")
      .field("spawnPoints", &Enemy10::spawnPoints, "the muzzle points: child objects that turn with it")
      .field("triggerDist", &Enemy10::triggerDist, "it fires only while the hero is closer than this, units")
      .state("dist", &Enemy10::dist, "distance to the hero, units (written every frame)")
      .field("rotationSpeed", &Enemy10::rotationSpeed, "turning speed about z, degrees per second")
      .field("rot", &Enemy10::rot, "true: it does not turn and fires in fixed directions")
      .state("player", &Enemy10::player_, "the hero, looked up at start")
      .field("fireSound", &Enemy10::fireSound, "sound played at each volley (optional)");
}
BH_REGISTER_COMPONENT(Enemy10)

void Enemy10_2::describe(ClassBuilder<Enemy10_2>& c) {
  c.summary("The cannon's shot: hurts the hero by the hit rule on every step its probe finds the hero; removed 5 s "
            "after it was fired.")
      .state("isPlayerTouching", &Enemy10_2::isPlayerTouching_, "the hero probe found the hero")
      .state("player", &Enemy10_2::player_, "the hero, looked up at start")
      .field("playerCheckRadius", &Enemy10_2::playerCheckRadius, "radius of the hero probe, units")
      .field("playerLayer", &Enemy10_2::playerLayer, "the hero's layers")
      .field("checkPlayerOffset", &Enemy10_2::checkPlayerOffset, "centre of the hero probe");
}
BH_REGISTER_COMPONENT(Enemy10_2)

}  // namespace bh
