#include "menus/MenuManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Visibility.h"
#include "menus/LevelGrid.h"
#include "menus/MenuShop.h"
#include "menus/PurchasePanel.h"
#include "menus/SettingsMenu.h"

namespace bh {

void MenuManager::describe(ClassBuilder<MenuManager>& c) {
  c.summary("The main menu: which page shows (front page, paged level grid, trophies, shop), the coin labels, "
            "and the new-trophy look.")
      .field("lvlMenu", &MenuManager::lvlMenu, "the level-selection page")
      .field("trophyMenu", &MenuManager::trophyMenu, "the trophy page")
      .field("menuBtns", &MenuManager::menuBtns, "the front page's buttons")
      .field("coinText", &MenuManager::coinText, "the front page's coin display")
      .field("shopMenu", &MenuManager::shopMenu, "the shop page")
      .field("coins", &MenuManager::coins, "label showing the banked \"coins\"")
      .field("coins2", &MenuManager::coins2, "second label showing the banked \"coins\"")
      .field("sprites", &MenuManager::sprites, "kept for the menu's art; nothing reads it")
      .field("lvlPanels", &MenuManager::lvlPanels, "pages of the level grid, in order; one shows at a time")
      .field("leftA", &MenuManager::leftA, "previous-page arrow, hidden on the first page")
      .field("rightA", &MenuManager::rightA, "next-page arrow, hidden on the last page")
      .field("y", &MenuManager::y, "index of the level page shown (start with the matching page visible)")
      .field("trophySr", &MenuManager::trophySr, "image of the trophy button")
      .field("trophySp", &MenuManager::trophySp, "trophy button looks: 0 normal, 1 a new trophy was found")
      .field("back1", &MenuManager::back1, "back control of the level-selection page")
      .field("back2", &MenuManager::back2, "back control of the trophy page")
      .field("back3", &MenuManager::back3, "back control of the shop page")
      .field("audioS", &MenuManager::audioS, "audio source of the page-turn sound")
      .field("sound", &MenuManager::sound, "the page-turn sound")
      .field("exitPanel", &MenuManager::exitPanel, "the question shown before quitting (none: the exit quits at once)")
      .op("LvlMenu", &MenuManager::LvlMenu, "opens the level-selection page on the page of the next level to play")
      .op("trMenu", &MenuManager::trMenu, "opens the trophy page")
      .op("ShopMenu", &MenuManager::ShopMenu, "opens the shop page")
      .op("backLvlMenu", &MenuManager::backLvlMenu, "back to the front page from any page")
      .op("backToMenu", &MenuManager::backToMenu, "clears the new-trophy mark (\"trM\" = \"trM0\") and its look")
      .op("leftArrow", &MenuManager::leftArrow, "previous level page, with the page-turn sound")
      .op("rightArrow", &MenuManager::rightArrow, "next level page, with the page-turn sound")
      .op("exit", &MenuManager::exit, "quits the game")
      .op("askExit", &MenuManager::askExit, "asks whether to quit (`exitPanel`), or quits when there is no question")
      .op("stayIn", &MenuManager::stayIn, "closes the question of `askExit`; the game goes on");
}
BH_REGISTER_COMPONENT(MenuManager)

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
  // Escape or B leaves a page for the front page, as its back control does (the trophy
  // page's back control also clears the new-trophy mark). The shop goes through its covered
  // move; an open offer closes first, as its cancel does. The settings page takes them for
  // itself while it is open.
  if (input().menuDown(MenuAction::Back) && !SettingsMenu::anyOpen(*this)) {
    if (exitPanel && exitPanel->activeSelf()) {
      stayIn();  // Escape answers "no"
      return;
    }
    auto* offer = findObjectOfType<PurchasePanel>();
    auto* shop = findObjectOfType<MenuShop>();
    bool trophies = trophyMenu && trophyMenu->activeSelf();
    bool inShop = shopMenu && shopMenu->activeSelf();
    if (offer && offer->gameObject().activeSelf()) {
      offer->cancel();
    } else if (inShop && shop) {
      shop->exitTheStore();
    } else if (trophies || inShop || (lvlMenu && lvlMenu->activeSelf())) {
      backLvlMenu();
      if (trophies) backToMenu();
    }
  }
}

void MenuManager::LvlMenu() {
  // The grid opens where play goes on: the page holding the first level not yet completed.
  if (const auto* grid = findObjectOfType<LevelGrid>(); grid && !lvlPanels.empty()) {
    y = grid->pageOf(prefs().getInt("completedLevels"));
    refreshPage();
  }
  show(lvlMenu);
  hide(menuBtns);
  hide(coinText);
  show(back1);
}

void MenuManager::trMenu() {
  // The trophy page's back control stands where the coin box is: the box goes, as on the
  // other pages.
  hide(coinText);
  show(trophyMenu);
  show(back2);
}

void MenuManager::ShopMenu() {
  hide(coinText);
  hide(menuBtns);
  show(shopMenu);
  show(back3);
}

void MenuManager::backLvlMenu() {
  hide(trophyMenu);
  hide(lvlMenu);
  show(menuBtns);
  show(coinText);
  hide(shopMenu);
  hide(back1);
  hide(back2);
  hide(back3);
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

void MenuManager::askExit() {
  if (!exitPanel) {
    exit();
    return;
  }
  show(exitPanel);
}

void MenuManager::stayIn() { hide(exitPanel); }

void MenuManager::refreshPage() {
  const int pages = static_cast<int>(lvlPanels.size());
  // The pages follow y before it is clamped: a y out of range hides them all.
  for (int i = 0; i < pages; ++i) show(lvlPanels[i], i == y);
  if (y <= 0) {
    hide(leftA);
    y = 0;
  } else {
    show(leftA);
  }
  if (y < pages - 1) {
    show(rightA);
  } else {
    hide(rightA);
    y = pages - 1;
  }
}

}  // namespace bh
