#pragma once
// The bomb button: each press (or E / K / left Ctrl) throws one bomb from the hero in its facing
// direction. Its round image is the charge gauge: full when the bomb power-up is taken, a quarter
// less per throw, at most one throw every 0.5 s; the fourth throw empties it and ends the bomb
// power (the hero then hides the button).
#include "player/ThrowButton.h"

namespace bh {

class BoombBtn : public Component {
  BH_COMPONENT(BoombBtn)
 public:
  static constexpr float kShare = 0.25f;  // of the gauge, per throw: four throws a charge

  ThrowButton thrower{kShare, Action::Bomb, &PlayerPowers::endBombs};

  void boomb() { thrower.press(*this); }
  void setFillAmount() { thrower.fill(); }
  void endCooldown() { thrower.endCooldown(); }

  void start() override { thrower.start(*this); }
  void update() override { thrower.update(*this); }
  void checkAuthoring(AuthoringCheck& check) const override { thrower.checkAuthoring(check, "boombBtn"); }
};

}  // namespace bh
