#pragma once
// The fire button: each press (or E / K / left Ctrl) throws one fireball from the hero in its
// facing direction. Its round image is the charge gauge: full when the fire power-up is taken,
// an eighth less per throw, at most one throw every 0.5 s; the eighth throw empties it and ends
// the fire power (the hero then hides the button).
#include "engine/Component.h"

namespace bh {

class Image;
class Player;

class FireballBtn : public Component {
  BH_COMPONENT(FireballBtn)
 public:
  static constexpr float kShare = 0.125f;  // of the gauge, per throw: eight throws a charge

  const Template* fireball = nullptr;
  Image* circle = nullptr;

  void fire();
  void endCooldown();

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  Player* player_ = nullptr;
  bool isCoolingDown_ = false;
};

}  // namespace bh
