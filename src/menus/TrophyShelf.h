#pragma once
// The slots of the trophy page, made from the build: `perScene` trophies for every level scene
// the build lists (trophy n lies in level scene n / perScene + 1), `columns` to a row, no more
// than there are `pictures`. Before the first frame it makes the slots under `slots` and hands
// them, with their pictures, to the page's `trophies` component, which fills them when the
// page is first shown. Under each slot a label names the levels of the scene it lies in
// ("1-5"), so a player knows where to look.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ui.h"

namespace bh {

class trophies;

class TrophyShelf : public Component {
  BH_COMPONENT(TrophyShelf)
 public:
  static constexpr int kPerScene = 2;  // trophies hidden in each level scene

  trophies* page = nullptr;
  GameObject* slots = nullptr;
  std::vector<Sprite> pictures;  // picture of trophy i
  Sprite empty;                  // the look of a slot not yet won
  int perScene = kPerScene;
  int columns = 8;
  Vec2 slotSize{72, 72};
  Vec2 spacing{84, 96};
  float slotsY = 0;  // centre of the rows from `slots`' centre
  int labelSize = 0;  // font size of the label under each slot; 0 makes none
  float labelGap = 6;  // reference pixels between a slot and its label
  Color labelColor{0.54f, 0.42f, 0.27f, 1};

  // The levels of the scene trophy `n` lies in, "6-10" (five levels to a scene).
  static std::string levelsOf(int n, int perScene);

  int slotCount() const { return slotCount_; }

  void start() override;

 private:
  int slotCount_ = 0;
};

}  // namespace bh
