#pragma once
// The bomb button: each press (or E / K / left Ctrl) throws one bomb from the hero in its facing
// direction. Its round image is the charge gauge: full when the bomb power-up is taken, a quarter
// less per throw, at most one throw every 0.5 s; the fourth throw empties it and ends the bomb
// power (the hero then hides the button).
#include "engine/Component.h"

namespace bh {

class Image;
class Player;

class BoombBtn : public Component {
  BH_COMPONENT(BoombBtn)
 public:
  static constexpr float kShare = 0.25f;  // of the gauge, per throw: four throws a charge

  const Template* boombBtn = nullptr;
  Image* circle = nullptr;

  void boomb();
  void setFillAmount();
  void endCooldown();

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  Player* player_ = nullptr;
  bool isCoolingDown_ = false;
};

}  // namespace bh
