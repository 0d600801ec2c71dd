#include "player/BoombBtn.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"
#include "player/ThrowGauge.h"

namespace bh {

void BoombBtn::describe(ClassBuilder<BoombBtn>& c) {
  c.summary("The bomb button: each press, or E, K or the left Ctrl key while it shows, throws a bomb; its round "
            "image is the charge gauge, a quarter per throw, one throw per 0.5 s.")
      .field("boombBtn", &BoombBtn::boombBtn, "template of the bomb each throw creates at the hero")
      .field("circle", &BoombBtn::circle, "the gauge: an Image with a radial fill, refilled by `setFillAmount`")
      .state("player", &BoombBtn::player_, "the hero, looked up at start")
      .state("isCoolingDown", &BoombBtn::isCoolingDown_, "a throw happened less than 0.5 s ago")
      .op("boomb", &BoombBtn::boomb, "throws one bomb and takes a quarter of the gauge; an empty gauge ends the bomb power")
      .op("setFillAmount", &BoombBtn::setFillAmount, "fills the gauge (a fresh charge; the hero's setBoombFillAmount calls it)")
      .op("endCooldown", &BoombBtn::endCooldown, "allows the next throw (scheduled 0.5 s after each)");
}
BH_REGISTER_COMPONENT(BoombBtn)

void BoombBtn::start() { player_ = findObjectOfType<Player>(); }

void BoombBtn::update() {
  if (throwKeyPressed(input(), Action::Bomb)) boomb();
}

void BoombBtn::boomb() {
  // Pressed in the very frame it appears, before its start: find the hero now.
  if (!player_) player_ = findObjectOfType<Player>();
  if (throwFromGauge(*this, isCoolingDown_, boombBtn, player_, circle, kShare) == ThrowResult::lastThrow)
    player_->boombPower = false;
}

void BoombBtn::setFillAmount() {
  if (circle) circle->setFillAmount(1);
}

void BoombBtn::endCooldown() { isCoolingDown_ = false; }

void BoombBtn::checkAuthoring(AuthoringCheck& check) const {
  check.require(boombBtn != nullptr, "boombBtn", "names no template, so the button would throw nothing");
  if (check.scenePlaced()) check.require(circle != nullptr, "circle", "names no Image, so the button has no gauge");
}

}  // namespace bh
