/*
 * Turns a press into one throw paid for from the round gauge. Keys and direct calls both go
 * through `press`, which stays locked until the button passes its scheduled "endCooldown" on to
 * `endCooldown` here.
 */
#include "player/ThrowButton.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"

namespace bh {

void ThrowButton::start(Component& button) { player = button.findObjectOfType<Player>(); }

void ThrowButton::update(Component& button) {
  if (button.input().actionDown(action)) press(button);
}

ThrowResult ThrowButton::press(Component& button) {
  // Pressed in the very frame it appears, before its start: find the hero now.
  if (!player) player = button.findObjectOfType<Player>();
  if (isCoolingDown || !player) return ThrowResult::coolingDown;
  button.instantiate(projectile, player->transform().position());
  // Taken before the check below, so the throw that empties the gauge still flies. From a full
  // gauge a `share` of 0.25 gives three `thrown`, then `lastThrow`.
  if (circle) circle->setFillAmount(circle->fillAmount() - share);
  isCoolingDown = true;
  button.invoke("endCooldown", throwButton::kCooldown);
  // Without a `circle` the first throw already ends the power.
  if (circle && circle->fillAmount() > 0) return ThrowResult::thrown;
  (player->powers.*endPower)();
  return ThrowResult::lastThrow;
}

void ThrowButton::fill() {
  if (circle) circle->setFillAmount(1);
}

void ThrowButton::checkAuthoring(AuthoringCheck& check, const char* projectileField) const {
  check.require(projectile != nullptr, projectileField, "names no template, so the button would throw nothing");
  if (check.scenePlaced()) check.require(circle != nullptr, "circle", "names no Image, so the button has no gauge");
}

}  // namespace bh
