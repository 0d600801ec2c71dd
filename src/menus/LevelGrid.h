#pragma once
// The level-selection grid, made from the build: one button per level of every level scene the
// build lists (LevelAddress: five per scene), `columns` x `rows` to a page, as many pages as the levels fill.
// Before the first frame it creates the pages under `pages`, hands them to the menu manager as
// its `lvlPanels` and shows the first page with the arrows that make sense for it. Each button
// is the `button` template with its level addressing written in (MenuBtn decides its look).
#include "engine/Component.h"
#include "engine/Math.h"

namespace bh {

class MenuManager;
class Template;

class LevelGrid : public Component {
  BH_COMPONENT(LevelGrid)
 public:
  MenuManager* menu = nullptr;    // the scene's single MenuManager when not wired
  GameObject* pages = nullptr;    // where the pages go (the level-selection page)
  const Template* button = nullptr;
  int columns = 5;
  int rows = 2;
  Vec2 spacing{156, 156};         // reference pixels between button centres
  Vec2 pagePosition{0, -30};      // each page's rectangle, centred in its parent
  Vec2 pageSize{860, 460};
  float gridY = -16;              // centre of the used rows, from the page's centre
  float labelY = -190;            // "PAGE 1 / 2", shown when there is more than one page
  int labelSize = 24;
  Color labelColor{0.54f, 0.42f, 0.27f, 1};

  int pageCount() const { return pageCount_; }
  // The page holding level `index` (0-based in the game), clamped to the pages there are.
  int pageOf(int index) const;

  void start() override;

 private:
  int pageCount_ = 0;
};

}  // namespace bh
