/*
 * Fills the trophy page once, in `start`, by checking the saved state of each trophy whose index
 * has both a picture and a slot. Slots of trophies not yet won keep the sprite they came with.
 * Both lists must be complete by then, as they are not read again afterwards.
 */
#include "menus/trophies.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "menus/TrophiesSc.h"

namespace bh {

void trophies::describe(ClassBuilder<trophies>& c) {
  c.summary("The menu's trophy page: when first shown, the slot of every won trophy shows its picture.")
      .field("trophiesSprite", &trophies::trophiesSprite, "element i: the picture of trophy i")
      .field("trophiesFrame", &trophies::trophiesFrame, "element i: the slot of trophy i, empty until it is won")
      .field("count", &trophies::count, "label showing the trophies won out of all the slots, \"3 / 16\" (optional)");
}
BH_REGISTER_COMPONENT(trophies)

std::string trophies::countText(int found, int all) { return std::to_string(found) + " / " + std::to_string(all); }

void trophies::start() {
  int found = 0;
  for (size_t i = 0; i < trophiesSprite.size() && i < trophiesFrame.size(); ++i) {
    if (!TrophiesSc::won(prefs(), static_cast<int>(i))) continue;
    // Counted before the slot is tested for null, so a won trophy without a slot object still adds
    // to the total.
    ++found;
    if (trophiesFrame[i]) trophiesFrame[i]->sprite = trophiesSprite[i];
  }
  // The same shorter length that bounds the loop, so the found number cannot exceed the total.
  const size_t all = std::min(trophiesSprite.size(), trophiesFrame.size());
  if (count) count->setText(countText(found, static_cast<int>(all)));
}

}  // namespace bh
