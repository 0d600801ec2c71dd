#include "player/FireballBtn.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"
#include "player/ThrowGauge.h"

namespace bh {

void FireballBtn::describe(ClassBuilder<FireballBtn>& c) {
  c.summary("The fire button: each press, or E, K or the left Ctrl key while it shows, throws a fireball; its round "
            "image is the charge gauge, an eighth per throw, one throw per 0.5 s.")
      .field("fireball", &FireballBtn::fireball, "template of the fireball each throw creates at the hero")
      .field("circle", &FireballBtn::circle,
             "the gauge: the Image (radial fill) on the hero's `fireButton` object, which the fire power-up refills")
      .state("player", &FireballBtn::player_, "the hero, looked up at start")
      .state("isCoolingDown", &FireballBtn::isCoolingDown_, "a throw happened less than 0.5 s ago")
      .op("fire", &FireballBtn::fire,
          "throws one fireball and takes an eighth of the gauge; an empty gauge ends the fire power")
      .op("endCooldown", &FireballBtn::endCooldown, "allows the next throw (scheduled 0.5 s after each)");
}
BH_REGISTER_COMPONENT(FireballBtn)

void FireballBtn::start() { player_ = findObjectOfType<Player>(); }

void FireballBtn::update() {
  if (throwKeyPressed(input(), Action::Fire)) fire();
}

void FireballBtn::fire() {
  // Pressed in the very frame it appears, before its start: find the hero now.
  if (!player_) player_ = findObjectOfType<Player>();
  if (throwFromGauge(*this, isCoolingDown_, fireball, player_, circle, kShare) == ThrowResult::lastThrow)
    player_->firePower = false;
}

void FireballBtn::endCooldown() { isCoolingDown_ = false; }

void FireballBtn::checkAuthoring(AuthoringCheck& check) const {
  check.require(fireball != nullptr, "fireball", "names no template, so the button would throw nothing");
  if (check.scenePlaced()) check.require(circle != nullptr, "circle", "names no Image, so the button has no gauge");
}

}  // namespace bh
