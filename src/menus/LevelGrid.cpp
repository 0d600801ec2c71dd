/*
 * Builds the pages of level buttons once in start() and afterwards only keeps each visible page's
 * name line current. The level total comes from the number of build scenes, and levels are
 * numbered through all scenes in build order. That running number decides a button's page and
 * cell, its name, and the scene and start point it opens. The finished pages are kept here and
 * also handed to the menu manager. Pages, name lines and titles are parallel lists, so their order
 * must stay in step.
 */
#include "menus/LevelGrid.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/UiFocus.h"
#include "game/LevelAddress.h"
#include "menus/MenuBtn.h"
#include "menus/MenuManager.h"

namespace bh {

void LevelGrid::describe(ClassBuilder<LevelGrid>& c) {
  c.summary("The level grid, made from the build before the first frame: a button per level of every level "
            "scene, `columns` x `rows` to a page, as many pages as the levels fill; the pages go to the "
            "menu manager's `lvlPanels`.")
      .field("menu", &LevelGrid::menu, "the menu manager that turns the pages (the scene's single one if not set)")
      .field("pages", &LevelGrid::pages, "object the pages are made under (the level-selection page)")
      .field("button", &LevelGrid::button, "template of a level button (with a MenuBtn)")
      .field("columns", &LevelGrid::columns, "buttons in a row")
      .field("rows", &LevelGrid::rows, "rows on a page")
      .field("spacing", &LevelGrid::spacing, "reference pixels between the centres of neighbouring buttons")
      .field("pagePosition", &LevelGrid::pagePosition, "each page's rectangle: its centre from its parent's")
      .field("pageSize", &LevelGrid::pageSize, "each page's rectangle: its size")
      .field("gridY", &LevelGrid::gridY, "height of the middle of a page's rows above the page's centre")
      .field("labelY", &LevelGrid::labelY, "height of the \"PAGE 1 / 2\" label, shown when there are several pages")
      .field("labelSize", &LevelGrid::labelSize, "font size of the page label")
      .field("labelColor", &LevelGrid::labelColor, "colour of the page label")
      .field("nameY", &LevelGrid::nameY,
             "height of each page's name line above the page's centre: the focused level's name, else the next "
             "level's when it is on the page, else the page's first")
      .field("nameSize", &LevelGrid::nameSize, "font size of the name line")
      .field("nameColor", &LevelGrid::nameColor, "colour of the name line");
}
BH_REGISTER_COMPONENT(LevelGrid)

namespace {
// Reuses an existing UIRect or adds one, and anchors it at the parent's middle, so all positions
// in the grid are offsets from a centre.
UIRect& rect(GameObject& o, Vec2 position, Vec2 size) {
  auto* r = o.getComponent<UIRect>();
  if (!r) r = &o.addComponent<UIRect>();
  r->anchor = {0.5f, 0.5f};
  r->position = position;
  r->size = size;
  return *r;
}
}  // namespace

std::string LevelGrid::nameLine(int number) const {
  // Level numbers start at 1 and the list at 0; a level without a title gives an empty line.
  if (number < 1 || number > static_cast<int>(titles_.size())) return "";
  return std::to_string(number) + " - " + titles_[number - 1].name;
}

int LevelGrid::namedLevel(int page) const {
  const int perPage = std::max(1, columns * rows);
  // With 8 buttons to a page and 20 levels, page 2 covers 17 to 20: the last page is cut off at
  // the level total.
  const int first = page * perPage + 1, last = std::min(levels_, first + perPage - 1);
  // Focus counts only when it is on a level button of this very page; a focused arrow or another
  // page's button falls through to the next level.
  if (GameObject* f = engine().uiFocus().focused())
    if (auto* m = f->getComponent<MenuBtn>(); m && m->levelInGame >= first && m->levelInGame <= last)
      return m->levelInGame;
  const int next = prefs().getInt("completedLevels") + 1;
  // Once every level is completed, the next number lies past the last level, so each page names
  // its first one.
  return next >= first && next <= last ? next : first;
}

void LevelGrid::update() {
  for (int p = 0; p < static_cast<int>(pages_.size()) && p < static_cast<int>(names_.size()); ++p) {
    if (!pages_[p]->activeInHierarchy()) continue;
    const std::string line = nameLine(namedLevel(p));
    // The text is set only when it differs, so an unchanged line costs one comparison per frame.
    if (names_[p]->text != line) names_[p]->setText(line);
  }
}

int LevelGrid::pageOf(int index) const {
  if (pageCount_ < 1) return 0;
  // `index` counts from 0. With 8 to a page and 3 pages, index 17 gives page 2, and index 99 gives
  // 12, which is clamped to 2.
  return std::clamp(index / std::max(1, columns * rows), 0, pageCount_ - 1);
}

void LevelGrid::start() {
  if (!menu) menu = findObjectOfType<MenuManager>();
  // Returning here leaves the page lists empty, so update() has nothing to do and pageOf() answers
  // 0.
  if (!pages || !button || columns < 1 || rows < 1) {
    log().engine("LevelGrid on \"" + gameObject().name() + "\" needs pages, a button template and a grid size");
    return;
  }
  // Build index 0 is the menu; every later scene is a level scene.
  const int levelScenes = std::max(0, static_cast<int>(engine().buildScenes().size()) - 1);
  const int levels = levelScenes * LevelAddress::kLevelsPerScene;
  const int perPage = columns * rows;
  // Rounds up, so a partly filled page still counts: 20 levels at 8 to a page give 27 / 8 = 3.
  pageCount_ = (levels + perPage - 1) / perPage;
  levels_ = levels;
  titles_.clear();
  // Scenes are read in build order, because nameLine() finds a title by the level's running
  // number.
  for (int sc = 1; sc <= levelScenes; ++sc)
    for (LevelTitle& t : LevelTitles::ofScene(engine(), sc)) titles_.push_back(std::move(t));

  Scene& s = scene();
  std::vector<GameObject*> made;
  names_.clear();
  for (int p = 0; p < pageCount_; ++p) {
    GameObject* page = s.createObject("Page" + std::to_string(p + 1), pages, false);
    rect(*page, pagePosition, pageSize);
    // Only the first page starts visible, matching the arrows set at the end.
    page->setActive(p == 0);
    s.finishConstruction(page);
    made.push_back(page);

    const int first = p * perPage;
    const int count = std::min(perPage, levels - first);
    // Rows really filled on this page, rounded up: 4 buttons in 4 columns use one row, which is
    // then centred alone.
    const int used = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
      const int n = first + i;  // 0-based level number in the game
      const int row = i / columns, col = i % columns;
      GameObject* b = s.instantiate(*button, {}, page);
      if (!b) continue;
      const std::string name = "Level" + std::to_string(n + 1);
      // The press target below finds the button by this name, so the two must stay the same.
      b->setName(name);
      // Centres the grid: 4 columns spaced 100 apart lie at -150, -50, 50 and 150, and two rows
      // lie half a spacing above and below `gridY`. The size is the template's own, so the
      // template needs a UIRect.
      rect(*b, {(col - (columns - 1) * 0.5f) * spacing.x, gridY + ((used - 1) * 0.5f - row) * spacing.y},
           b->getComponent<UIRect>()->size);
      if (auto* btn = b->getComponent<Button>()) btn->onPress = {name + "/MenuBtn.play"};
      if (auto* m = b->getComponent<MenuBtn>()) {
        constexpr int k = LevelAddress::kLevelsPerScene;
        // Splits the running number into a scene, counted from 1 because the menu is 0, and a
        // place within it. If a scene had 5 levels, n = 7 would give scene 2, place 2.
        const LevelAddress at = LevelAddress::of(1 + n / k, n % k);
        m->scene = at.scene;
        m->level = at.startPoint;
        m->levelInGame = at.number;
      }
    }
    if (pageCount_ > 1) {
      GameObject* label = s.createObject("PageLabel" + std::to_string(p + 1), page, false);
      rect(*label, {0, labelY}, {300, static_cast<float>(labelSize) + 8});
      auto& t = label->addComponent<Text>();
      t.text = "PAGE " + std::to_string(p + 1) + " / " + std::to_string(pageCount_);
      t.fontSize = labelSize;
      t.color = labelColor;
      s.finishConstruction(label);
    }
    GameObject* name = s.createObject("LevelName" + std::to_string(p + 1), page, false);
    rect(*name, {0, nameY}, {pageSize.x - 40, static_cast<float>(nameSize) + 8});
    auto& t = name->addComponent<Text>();
    t.fontSize = nameSize;
    t.color = nameColor;
    s.finishConstruction(name);
    // Added for every page, so that index p means the same page in both lists.
    names_.push_back(&t);
  }
  pages_ = made;
  // Fills hidden pages too, which update() skips, so a page already has its name when first turned
  // to. It relies on `levels_` and `titles_` being set above.
  for (int p = 0; p < pageCount_; ++p) names_[p]->setText(nameLine(namedLevel(p)));
  if (menu) {
    menu->lvlPanels = made;
    menu->y = 0;
    if (menu->leftA) menu->leftA->setActive(false);
    if (menu->rightA) menu->rightA->setActive(pageCount_ > 1);
  }
}

}  // namespace bh
