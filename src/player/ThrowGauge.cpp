/*
 * Throws one projectile per accepted press and tells the caller whether the power goes on. The
 * lock flag belongs to the caller, whose "endCooldown" has to clear it, since nothing here does. A
 * projectile calls launchFromHero once, then passes the values it filled in to flyStep every
 * frame.
 */
#include "player/ThrowGauge.h"

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"

namespace bh {

ThrowResult throwFromGauge(Component& button, bool& isCoolingDown, const Template* projectile, const Player* hero,
                           Image* circle, float share) {
  if (isCoolingDown || !hero) return ThrowResult::coolingDown;
  button.instantiate(projectile, hero->transform().position());
  if (circle) circle->setFillAmount(circle->fillAmount() - share);
  isCoolingDown = true;
  button.invoke("endCooldown", throwGauge::kCooldown);
  // A missing gauge counts as empty, so its first throw is the last; with `share` 0.25 a full
  // gauge (1) gives four.
  bool empty = !circle || circle->fillAmount() <= 0;
  return empty ? ThrowResult::lastThrow : ThrowResult::thrown;
}

bool throwKeyPressed(const Input& input, Action throwAction) { return input.actionDown(throwAction); }

void launchFromHero(Component& projectile, Rigidbody2D*& rb, Player*& hero, float& dir, float& extraSpeed) {
  rb = projectile.gameObject().getComponent<Rigidbody2D>();
  hero = projectile.findObjectOfType<Player>();
  if (hero) {
    dir = hero->dir;
    if (hero->rb) extraSpeed = hero->rb->velocity().x;
  }
  if (rb) rb->addImpulse({0, 2});
}

void flyStep(Component& projectile, Rigidbody2D* rb, float speedRot, float extraSpeed, float dir, float speed) {
  projectile.transform().rotate({0, 0, -speedRot});
  if (rb) rb->setVelocity({extraSpeed + dir * speed, rb->velocity().y});
}

}  // namespace bh
