#include "menus/MenuManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Prefs.h"

namespace bh {

void MenuManager::describe(ClassBuilder<MenuManager>& c) {
  c.field("lvlMenu", &MenuManager::lvlMenu)
      .field("trophyMenu", &MenuManager::trophyMenu)
      .field("menuBtns", &MenuManager::menuBtns)
      .field("coinText", &MenuManager::coinText)
      .field("shopMenu", &MenuManager::shopMenu)
      .field("coins", &MenuManager::coins)
      .field("coins2", &MenuManager::coins2)
      .field("sprites", &MenuManager::sprites)
      .field("lvlPanels", &MenuManager::lvlPanels)
      .field("leftA", &MenuManager::leftA)
      .field("rightA", &MenuManager::rightA)
      .field("y", &MenuManager::y)
      .field("trophySr", &MenuManager::trophySr)
      .field("trophySp", &MenuManager::trophySp)
      .field("back1", &MenuManager::back1)
      .field("back2", &MenuManager::back2)
      .field("back3", &MenuManager::back3)
      .field("audioS", &MenuManager::audioS)
      .field("sound", &MenuManager::sound)
      .op("LvlMenu", &MenuManager::LvlMenu)
      .op("trMenu", &MenuManager::trMenu)
      .op("ShopMenu", &MenuManager::ShopMenu)
      .op("backLvlMenu", &MenuManager::backLvlMenu)
      .op("backToMenu", &MenuManager::backToMenu)
      .op("leftArrow", &MenuManager::leftArrow)
      .op("rightArrow", &MenuManager::rightArrow)
      .op("exit", &MenuManager::exit);
}
BH_REGISTER_COMPONENT(MenuManager)

namespace {
void show(GameObject* o, bool visible) {
  if (o) o->setActive(visible);
}
}  // namespace

void MenuManager::start() {
  // A level left from its pause panel may have stopped time.
  setTimeScale(1);
  // Five digits at most on the labels.
  if (prefs().getInt("coins") > 99998) prefs().setInt("coins", 99999);
  if (prefs().getString("trM") == "trM1" && trophySr && trophySp.size() > 1) trophySr->sprite = trophySp[1];
}

void MenuManager::update() {
  if (coins) coins->setText(std::to_string(prefs().getInt("coins")));
  if (coins2) coins2->setText(std::to_string(prefs().getInt("coins")));
  if (input().getKeyDown(Key::R)) prefs().setInt("completedLevels", 40);
  // Escape leaves a page for the front page, as its back control does (the trophy page's
  // back control also clears the new-trophy mark).
  if (input().getKeyDown(Key::Escape)) {
    bool trophies = trophyMenu && trophyMenu->activeSelf();
    bool page = trophies || (lvlMenu && lvlMenu->activeSelf()) || (shopMenu && shopMenu->activeSelf());
    if (page) backLvlMenu();
    if (trophies) backToMenu();
  }
}

void MenuManager::LvlMenu() {
  show(lvlMenu, true);
  show(menuBtns, false);
  show(coinText, false);
  show(back1, true);
}

void MenuManager::trMenu() {
  show(trophyMenu, true);
  show(back2, true);
}

void MenuManager::ShopMenu() {
  show(coinText, false);
  show(menuBtns, false);
  show(shopMenu, true);
  show(back3, true);
}

void MenuManager::backLvlMenu() {
  show(trophyMenu, false);
  show(lvlMenu, false);
  show(menuBtns, true);
  show(coinText, true);
  show(shopMenu, false);
  show(back1, false);
  show(back2, false);
  show(back3, false);
}

void MenuManager::backToMenu() {
  prefs().setString("trM", "trM0");
  if (trophySr && !trophySp.empty()) trophySr->sprite = trophySp[0];
}

void MenuManager::leftArrow() {
  --y;
  refreshPage();
  if (audioS) audioS->playOneShot(sound);
}

void MenuManager::rightArrow() {
  ++y;
  refreshPage();
  if (audioS) audioS->playOneShot(sound);
}

void MenuManager::exit() { engine().quit(); }

void MenuManager::refreshPage() {
  const int pages = static_cast<int>(lvlPanels.size());
  // The pages follow y before it is clamped: a y out of range hides them all.
  for (int i = 0; i < pages; ++i) show(lvlPanels[i], i == y);
  if (y <= 0) {
    show(leftA, false);
    y = 0;
  } else {
    show(leftA, true);
  }
  if (y < pages - 1) {
    show(rightA, true);
  } else {
    show(rightA, false);
    y = pages - 1;
  }
}

}  // namespace bh
