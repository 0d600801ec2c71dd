/*
 * Shared helpers that enemy classes call for contacts, stomps, knock-offs, fading and effects.
 * They keep no state of their own and work on the objects passed in. Several accept a null pointer
 * and then do nothing, so callers need not test for an optional body, display or effect.
 */
#include "enemies/EnemyContract.h"

#include "engine/AudioSource.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "enemies/Enemy2.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/LevelEvents.h"
#include "player/Player.h"

#include <cmath>

namespace bh {

// The layer decides first, and the component is looked at only when no layer matches. An Enemy2
// that is not in its shell move counts as other.
EnemyContact contactWith(const GameObject& other) {
  switch (other.layer()) {
    case layer::deadlyZone: return EnemyContact::deadlyZone;
    case layer::fireball: return EnemyContact::fireball;
    case layer::bombBlast: return EnemyContact::bombBlast;
    default: break;
  }
  if (auto* shell = other.getComponent<Enemy2>(); shell && shell->inShellMove) return EnemyContact::slidingShell;
  return EnemyContact::other;
}

// The comparison is strict and signed: with a speed of -0.8, a hero at -1 is falling fast enough
// and one at -0.5 is not. A hero without a body never counts as falling.
bool heroFalling(const Player& hero, float speed) { return hero.rb && hero.rb->velocity().y < speed; }

bool heroAbove(const Player& hero, const Component& enemy) {
  return hero.transform().position().y > enemy.transform().position().y;
}

bool heroStomps(const Player* hero, const Component& enemy, bool touching, float speed) {
  return hero && touching && heroFalling(*hero, speed) && heroAbove(*hero, enemy);
}

void bounceHero(Player& hero, float impulse) {
  if (!hero.rb) return;
  // Clearing the fall first makes the bounce equally strong whatever the landing speed; sideways
  // motion is kept.
  hero.rb->setVelocity({hero.rb->velocity().x, 0});
  hero.rb->addImpulse(Vec2::up() * impulse);
}

float distanceToHero(const Player& hero, const Component& enemy) {
  const Vec3 a = hero.transform().position(), b = enemy.transform().position();
  return hypotOf(a.x - b.x, a.y - b.y);
}

void scoreAndRemove(Component& self, const Template* sign, EnemyScore score, Collider2D* body, float removeAfter) {
  publish(self.scene(), EnemyDefeated{{&self, sign, score.points, score.signIndex}});
  // As a trigger the body no longer blocks others during the delay before removal.
  if (body) body->setTrigger(true);
  self.destroy(&self.gameObject(), removeAfter);
}

int drawKnockDirection(const Component& enemy) { return enemy.random().range(-1, 1) == -1 ? -1 : 1; }

void pushBody(Rigidbody2D* rb, Vec2 impulse) {
  if (!rb) return;
  rb->setVelocity({0, 0});
  rb->addImpulse(impulse);
}

void showDying(SpriteRenderer* display, const Sprite& dead, float dt) {
  if (!display) return;
  display->sprite = dead;
  fadeWhite(display, enemy::kFadeRate, dt);
}

void fadeWhite(SpriteRenderer* display, float rate, float dt) {
  // The fade slows as it goes: at rate 3 and a 0.02 s frame, alpha runs 1, 0.94, 0.884. It nears 0
  // without a fixed end, so the removal has to be timed separately.
  if (display) display->color = Color(1, 1, 1, lerp(display->color.a, 0, rate * dt));
}

void spinDying(Transform& t, float dt) { t.rotate({0, 0, enemy::kSpinDegrees * dt}); }

void spawnEffect(const Component& enemy, const Template* effect, Vec3 at) {
  if (effect) enemy.instantiate(effect, at);
}

void clangOff(const Component& enemy, const Template* effect, GameObject& fireball) {
  spawnEffect(enemy, effect, fireball.transform().position());
  enemy.destroy(&fireball);
}

void moveAlongOwnAxes(Transform& t, Vec2 delta) {
  // Built from the angles alone with scale 1, so the object's size does not stretch the step.
  // Turned 180 degrees about y, a delta of (1, 0) moves it by -1 in x.
  const Vec3 world = Affine::from({}, t.eulerAngles(), {1, 1, 1}).applyLinear({delta.x, delta.y, 0});
  t.setPosition(t.position() + world);
}

Vec2 upOf(const Transform& t) {
  const Vec3 up = t.worldMatrix().applyLinear({0, 1, 0});
  const float length = hypotOf(up.x, up.y);
  // The matrix may carry scale, so the length is divided out. If nothing of the axis is left in
  // the picture plane, world up avoids a division by zero.
  return length > 0 ? Vec2{up.x / length, up.y / length} : Vec2::up();
}

void playOwnClip(const Component& enemy, const AudioClip& clip) {
  if (!clip) return;
  if (auto* source = enemy.gameObject().getComponent<AudioSource>()) source->playOneShot(clip);
}

}  // namespace bh
