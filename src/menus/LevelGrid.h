#pragma once
// The level-selection grid, made from the build: one button per level of every level scene the
// build lists (LevelAddress: five per scene), `columns` x `rows` to a page, as many pages as the levels fill.
// Before the first frame it creates the pages under `pages`, hands them to the menu manager as
// its `lvlPanels` and shows the first page with the arrows that make sense for it. Each button
// is the `button` template with its level addressing written in (MenuBtn decides its look).
// A button is too small for a name that reads on a phone, so each page has one name line: the
// level the keyboard or pad focus is on, else the next level to play when it is on the page,
// else the page's first.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/LevelTitles.h"

namespace bh {

class MenuManager;
class Text;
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
  float nameY = 180;              // the page's name line, from the page's centre
  int nameSize = 40;
  Color nameColor{0.35f, 0.23f, 0.12f, 1};

  int pageCount() const { return pageCount_; }
  // The page holding level `index` (0-based in the game), clamped to the pages there are.
  int pageOf(int index) const;
  // The name line's words for level `number` (from 1): "7 - HAWK'S PIT".
  std::string nameLine(int number) const;
  // The level (from 1) whose name page `page` shows now.
  int namedLevel(int page) const;

  void start() override;
  void update() override;

 private:
  int pageCount_ = 0;
  int levels_ = 0;
  std::vector<LevelTitle> titles_;    // every level's, in game order
  std::vector<GameObject*> pages_;
  std::vector<Text*> names_;         // each page's name line
};

}  // namespace bh
