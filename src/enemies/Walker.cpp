/*
 * Drives a patrolling enemy from the results its probes left at their last refresh. The start does
 * the first refresh; walkAndTurn reads the results without renewing them, so the owner has to
 * refresh between steps. The speed doubles as the life flag: a death zeroes it, which ends the
 * animation and makes the stomp tests fail. A hold on the body lasts until a push lifts it.
 */
#include "enemies/Walker.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "enemies/Facing.h"
#include "engine/Scene.h"
#include "game/SpriteCycle.h"
#include "player/HitRule.h"
#include "player/Player.h"

namespace bh {

void Walker::checkAuthoring(AuthoringCheck& check) const {
  check.require(!sprites.empty(), "sprites", "is empty: the walker needs at least one walk frame");
  check.require(static_cast<bool>(spriteGameOver), "spriteGameOver", "names no sprite: a dying walker would vanish");
  check.require(scoreS != nullptr, "scoreS", "names no template: its death would show no points");
}

void Walker::start(Component& self, EnemyProbes& probes) {
  spriteRenderer = self.gameObject().getComponent<SpriteRenderer>();
  rb = self.gameObject().getComponent<Rigidbody2D>();
  player = self.findObjectOfType<Player>();
  // With an authored speed of 0 this shows no frame and schedules none.
  nextFrame(self);
  facing::startAsAuthored(faceRight, [&] { turnAround(self, probes); });
  // The first step decides on what is around it: with no refresh yet, "no ground ahead" would
  // turn a walker resting on the ground at once.
  probes.refresh(self);
}

// The velocity is set before the turn, so a turn reaches the body one call later: with speed 2 at
// a wall, this call still drives 2, and the next drives -2.
void Walker::walkAndTurn(Component& self, EnemyProbes& probes, float dt, Turns turns) {
  // Driven until it dies: a dying walker's speed is 0, and driving it would cancel the sideways
  // part of its knock-off push at once.
  if (rb && !isDying) rb->setVelocity({speed, rb->velocity().y});
  if (isDying) showDying(spriteRenderer, spriteGameOver, dt);
  if (isKnockedOff) spinDying(self.transform(), dt);
  if (turns == Turns::notOnceKnockedOff && isKnockedOff) return;
  const bool standing = rb && rb->velocity().y == 0.0f;
  // A second call before a refresh would see the same wall and turn straight back.
  if (probes.wall || probes.enemyAhead || (!probes.groundAhead && standing)) turnAround(self, probes);
}

void Walker::turnAround(Component& self, EnemyProbes& probes) {
  facing::turnAround(self.transform(), faceRight, speed);
  probes.mirrorFront();
}

bool Walker::heroFallsOn(const EnemyProbes& probes, float fallSpeed) const {
  return player && alive() && probes.hero && heroFalling(*player, fallSpeed);
}

bool Walker::heroStomps(const Component& self, const EnemyProbes& probes, float fallSpeed) const {
  return alive() && bh::heroStomps(player, self, probes.hero, fallSpeed);
}

void Walker::bounceHero(const Component& self) {
  if (player) bh::bounceHero(*player);
  playOwnClip(self, stompSound);
}

void Walker::hurtHero() {
  if (player) hitHero(*player);
}

bool Walker::die(Component& self, EnemyScore score, Collider2D* body) {
  if (isDying) return false;
  isDying = true;
  speed = 0;
  scoreAndRemove(self, scoreS, score, body, kRemoveAfterDeath);
  return true;
}

void Walker::holdStill() {
  // Holding twice would save the 0 set below as the body's own gravity scale, and a later push
  // could not restore it.
  if (!rb || isHeldStill) return;
  isHeldStill = true;
  heldGravityScale = rb->getGravityScale();
  rb->setGravityScale(0);
  rb->setVelocity({0, 0});
}

void Walker::knockPush(Component& self) {
  knockDirection = drawKnockDirection(self);
  push(self, {knockDirection * enemy::kKnockSide, enemy::kKnockUp});
}

void Walker::push(Component& self, Vec2 impulse) {
  if (rb && isHeldStill) {
    isHeldStill = false;
    rb->setGravityScale(heldGravityScale);
  }
  pushBody(rb, impulse);
  playOwnClip(self, knockSound);
}

void Walker::nextFrame(Component& self) {
  // A frame still scheduled at death ends here, so it cannot replace the dying picture.
  if (!alive()) return;
  showNextFrame(sprites, frameIndex, spriteRenderer);
  self.invoke("nextFrame", time);
}

}  // namespace bh
