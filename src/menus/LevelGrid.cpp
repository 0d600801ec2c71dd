#include "menus/LevelGrid.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "menus/MenuBtn.h"
#include "menus/MenuManager.h"

namespace bh {

void LevelGrid::describe(ClassBuilder<LevelGrid>& c) {
  c.field("menu", &LevelGrid::menu)
      .field("pages", &LevelGrid::pages)
      .field("button", &LevelGrid::button)
      .field("columns", &LevelGrid::columns)
      .field("rows", &LevelGrid::rows)
      .field("levelsPerScene", &LevelGrid::levelsPerScene)
      .field("spacing", &LevelGrid::spacing)
      .field("pagePosition", &LevelGrid::pagePosition)
      .field("pageSize", &LevelGrid::pageSize)
      .field("gridY", &LevelGrid::gridY)
      .field("labelY", &LevelGrid::labelY)
      .field("labelSize", &LevelGrid::labelSize)
      .field("labelColor", &LevelGrid::labelColor);
}
BH_REGISTER_COMPONENT(LevelGrid)

namespace {
UIRect& rect(GameObject& o, Vec2 position, Vec2 size) {
  auto* r = o.getComponent<UIRect>();
  if (!r) r = &o.addComponent<UIRect>();
  r->anchor = {0.5f, 0.5f};
  r->position = position;
  r->size = size;
  return *r;
}
}  // namespace

void LevelGrid::start() {
  if (!menu) menu = findObjectOfType<MenuManager>();
  if (!pages || !button || columns < 1 || rows < 1 || levelsPerScene < 1) {
    log().engine("LevelGrid on \"" + gameObject().name() + "\" needs pages, a button template and a grid size");
    return;
  }
  // Build index 0 is the menu; every later scene is a level scene.
  const int levels = std::max(0, static_cast<int>(engine().buildScenes().size()) - 1) * levelsPerScene;
  const int perPage = columns * rows;
  pageCount_ = (levels + perPage - 1) / perPage;

  Scene& s = scene();
  std::vector<GameObject*> made;
  for (int p = 0; p < pageCount_; ++p) {
    GameObject* page = s.createObject("Page" + std::to_string(p + 1), pages, false);
    rect(*page, pagePosition, pageSize);
    page->setActive(p == 0);
    s.finishConstruction(page);
    made.push_back(page);

    const int first = p * perPage;
    const int count = std::min(perPage, levels - first);
    const int used = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
      const int n = first + i;  // 0-based level number in the game
      const int row = i / columns, col = i % columns;
      GameObject* b = s.instantiate(*button, {}, page);
      if (!b) continue;
      const std::string name = "Level" + std::to_string(n + 1);
      b->setName(name);
      rect(*b, {(col - (columns - 1) * 0.5f) * spacing.x, gridY + ((used - 1) * 0.5f - row) * spacing.y},
           b->getComponent<UIRect>()->size);
      if (auto* btn = b->getComponent<Button>()) btn->onPress = {name + "/MenuBtn.play"};
      if (auto* m = b->getComponent<MenuBtn>()) {
        m->scene = 1 + n / levelsPerScene;
        m->level = n % levelsPerScene;
        m->levelInGame = n + 1;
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
  }
  if (menu) {
    menu->lvlPanels = made;
    menu->y = 0;
    if (menu->leftA) menu->leftA->setActive(false);
    if (menu->rightA) menu->rightA->setActive(pageCount_ > 1);
  }
}

}  // namespace bh
