#include "enemies/EnemyContract.h"

#include "engine/AudioSource.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "enemies/Enemy2.h"
#include "game/Layers.h"
#include "player/Player.h"

namespace bh {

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

bool heroFalling(const Player& hero, float speed) { return hero.rb && hero.rb->velocity().y < speed; }

bool heroAbove(const Player& hero, const Component& enemy) {
  return hero.transform().position().y > enemy.transform().position().y;
}

void bounceHero(Player& hero) {
  if (!hero.rb) return;
  hero.rb->setVelocity({hero.rb->velocity().x, 0});
  hero.rb->addImpulse(Vec2::up() * enemy::kHeroBounce);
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
  display->color = Color(1, 1, 1, lerp(display->color.a, 0, enemy::kFadeRate * dt));
}

void spinDying(Transform& t, float dt) { t.rotate({0, 0, enemy::kSpinDegrees * dt}); }

void faceTo(Transform& t, bool right) { t.setEulerAngles({0, right ? 0.0f : 180.0f, 0}); }

void spawnEffect(const Component& enemy, const Template* effect, Vec3 at) {
  if (effect) enemy.instantiate(effect, at);
}

void playOwnClip(const Component& enemy, const AudioClip& clip) {
  if (!clip) return;
  if (auto* source = enemy.gameObject().getComponent<AudioSource>()) source->playOneShot(clip);
}

}  // namespace bh
