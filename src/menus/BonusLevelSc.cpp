/*
 * Spends stored bonus items during a level. The counts live in the preferences, one key per
 * purchase id, and the same id indexes the button, label and template lists. A press handler
 * checks the hero's state where that matters, then passes its id to the shared spending step,
 * which creates the pickup, lowers the stored count and rewrites the label. Tints follow the
 * stored counts every frame, while labels are rewritten only at start and after a spend.
 */
#include "menus/BonusLevelSc.h"

#include <string>

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/BonusItems.h"
#include "player/Player.h"

namespace bh {

void BonusLevelSc::describe(ClassBuilder<BonusLevelSc>& c) {
  c.summary("The in-level bonus panel: a press spends one bought item (\"BonusB-l\", \"BonusS-l\", \"BonusF-l\") "
            "by creating its pickup at the hero; refused with none left or while the hero already has it.")
      .field("bonuses", &BonusLevelSc::bonuses, "pickup template per purchase id: 0 bomb, 1 power-up, 2 fire")
      .field("bonusesBtn", &BonusLevelSc::bonusesBtn, "the panel's button per purchase id (with an Image)")
      .field("bonusesText", &BonusLevelSc::bonusesText, "count label per purchase id")
      .field("C", &BonusLevelSc::C, "tint of a button whose count is above 0")
      .field("nullC", &BonusLevelSc::nullC, "tint of a button whose count is 0")
      .state("player", &BonusLevelSc::player_, "the hero, looked up at start")
      .op("bonus_b", &BonusLevelSc::bonus_b, "spends a bomb item, unless the hero has the bomb power")
      .op("bonus_s", &BonusLevelSc::bonus_s, "spends a power-up item, unless the hero is powered or unkillable")
      .op("bonus_f", &BonusLevelSc::bonus_f, "spends a fire item");
}
BH_REGISTER_COMPONENT(BonusLevelSc)

void BonusLevelSc::start() {
  for (int id = 0; id < bonus::kKinds; ++id) showCount(id);
  player_ = findObjectOfType<Player>();
}

void BonusLevelSc::update() {
  // A button list shorter than the number of kinds just leaves the later kinds untinted.
  for (int id = 0; id < bonus::kKinds && id < static_cast<int>(bonusesBtn.size()); ++id) {
    Image* look = bonusesBtn[id] ? bonusesBtn[id]->getComponent<Image>() : nullptr;
    if (look) look->color = prefs().getInt(bonus::kCountKeys[id]) > 0 ? C : nullC;
  }
}

void BonusLevelSc::showCount(int id) {
  if (id < static_cast<int>(bonusesText.size()) && bonusesText[id])
    bonusesText[id]->setText(std::to_string(prefs().getInt(bonus::kCountKeys[id])));
}

void BonusLevelSc::spend(int id) {
  const char* key = bonus::kCountKeys[id];
  const int count = prefs().getInt(key);
  // Without its pickup an item would be spent for nothing.
  const Template* pickup = id < static_cast<int>(bonuses.size()) ? bonuses[id] : nullptr;
  // Every refusal comes before the first change, so a refused press leaves both the count and the
  // scene as they were.
  if (count < 1 || !player_ || !pickup) return;
  instantiate(pickup, player_->transform().position());
  prefs().setInt(key, count - 1);
  showCount(id);
}

void BonusLevelSc::bonus_b() {
  // With no hero this test is passed over, and spend() does the refusing.
  if (player_ && player_->powers.boombPower) return;
  spend(bonus::kBomb);
}

void BonusLevelSc::bonus_s() {
  if (player_ && (player_->unkillable || player_->powers.unlimitedPower)) return;
  spend(bonus::kPowerUp);
}

// No hero state blocks this one, so it can be repeated while items remain.
void BonusLevelSc::bonus_f() { spend(bonus::kFire); }

}  // namespace bh
