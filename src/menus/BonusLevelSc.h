#pragma once
// The in-level bonus panel: one button and one count label per bonus item. A press spends one
// item of that kind (when the hero's state allows it) by creating its pickup at the hero.
#include <vector>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class Player;

class BonusLevelSc : public Component {
  BH_COMPONENT(BonusLevelSc)
 public:
  std::vector<const Template*> bonuses;    // pickup per purchase id
  std::vector<GameObject*> bonusesBtn;     // button per purchase id (with an Image)
  std::vector<Text*> bonusesText;          // count label per purchase id
  Color C = Color::white();                // tint of a button whose count is above 0
  Color nullC{1, 1, 1, 0.35f};             // tint of a button whose count is 0 or less

  void bonus_b();
  void bonus_s();
  void bonus_f();

  void start() override;
  void update() override;

 private:
  // Spends one of item `id`: its pickup at the hero, the count one lower, the label updated.
  void spend(int id);
  void showCount(int id);

  Player* player_ = nullptr;
};

}  // namespace bh
