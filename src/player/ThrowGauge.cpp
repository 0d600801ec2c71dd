#include "player/ThrowGauge.h"

#include "engine/Component.h"
#include "engine/Input.h"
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
  bool empty = !circle || circle->fillAmount() <= 0;
  return empty ? ThrowResult::lastThrow : ThrowResult::thrown;
}

bool throwKeyPressed(const Input& input) {
  return input.getKeyDown(Key::E) || input.getKeyDown(Key::K) || input.getKeyDown(Key::LeftCtrl);
}

}  // namespace bh
