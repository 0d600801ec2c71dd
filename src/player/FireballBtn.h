#pragma once
// The fire button: each press (or E / K / left Ctrl) throws one fireball from the hero in its
// facing direction. Its round image is the charge gauge: full when the fire power-up is taken,
// an eighth less per throw, at most one throw every 0.5 s; the eighth throw empties it and ends
// the fire power (the hero then hides the button).
#include "player/ThrowButton.h"

namespace bh {

class FireballBtn : public Component {
  BH_COMPONENT(FireballBtn)
 public:
  static constexpr float kShare = 0.125f;  // of the gauge, per throw: eight throws a charge

  ThrowButton thrower{kShare, Action::Fire, &PlayerPowers::endFire};

  void fire() { thrower.press(*this); }
  void endCooldown() { thrower.endCooldown(); }

  void start() override { thrower.start(*this); }
  void update() override { thrower.update(*this); }
  void checkAuthoring(AuthoringCheck& check) const override { thrower.checkAuthoring(check, "fireball"); }
};

}  // namespace bh
