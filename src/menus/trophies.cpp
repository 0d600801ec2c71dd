#include "menus/trophies.h"

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "menus/TrophiesSc.h"

namespace bh {

void trophies::describe(ClassBuilder<trophies>& c) {
  c.summary("The menu's trophy page: when first shown, the slot of every won trophy shows its picture.")
      .field("trophiesSprite", &trophies::trophiesSprite, "element i: the picture of trophy i")
      .field("trophiesFrame", &trophies::trophiesFrame, "element i: the slot of trophy i, empty until it is won");
}
BH_REGISTER_COMPONENT(trophies)

void trophies::start() {
  for (size_t i = 0; i < trophiesSprite.size() && i < trophiesFrame.size(); ++i)
    if (trophiesFrame[i] && TrophiesSc::won(prefs(), static_cast<int>(i))) trophiesFrame[i]->sprite = trophiesSprite[i];
}

}  // namespace bh
