#include "menus/MenuInLevel.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "menus/Ads.h"

namespace bh {

void MenuInLevel::describe(ClassBuilder<MenuInLevel>& c) {
  c.field("menuP", &MenuInLevel::menuP)
      .field("nextLvlBtn", &MenuInLevel::nextLvlBtn)
      .field("scoreL", &MenuInLevel::scoreL)
      .field("coinL", &MenuInLevel::coinL)
      .field("menuBtn", &MenuInLevel::menuBtn)
      .field("bonusBtn", &MenuInLevel::bonusBtn)
      .field("bonusPanel", &MenuInLevel::bonusPanel)
      .field("b1", &MenuInLevel::b1)
      .field("b2", &MenuInLevel::b2)
      .field("bonusPanelOpen", &MenuInLevel::bonusPanelOpen_)
      .field("adController", &MenuInLevel::adController_)
      .op("menuOn", &MenuInLevel::menuOn)
      .op("resumeL", &MenuInLevel::resumeL)
      .op("menu", &MenuInLevel::menu)
      .op("exitL", &MenuInLevel::exitL)
      .op("restart", &MenuInLevel::restart)
      .op("next", &MenuInLevel::next)
      .op("loadNextLevel", &MenuInLevel::loadNextLevel)
      .op("bonusMenu", &MenuInLevel::bonusMenu);
}
BH_REGISTER_COMPONENT(MenuInLevel)

namespace {
void show(GameObject* o, bool visible) {
  if (o) o->setActive(visible);
}

// Leaving a level for a scene the build does not hold (the next scene of a game still being
// built, or a stale "sceneLvl") lands on the main menu instead of ending the game.
void leaveLevelFor(const Component& from, int buildIndex) {
  if (!from.loadScene(buildIndex)) from.loadScene(0);
}
}  // namespace

void MenuInLevel::start() { adController_ = findObjectOfType<a>(); }

void MenuInLevel::update() {
  if (input().getKeyDown(Key::E)) log().write("hok");
  // Desktop players pause with Escape or P, as with the pause button: only while that button
  // is offered (not on the end or game-over panels), and the same keys resume.
  if (input().getKeyDown(Key::Escape) || input().getKeyDown(Key::P)) {
    if (menuP && menuP->activeSelf()) resumeL();
    else if (menuBtn && menuBtn->activeInHierarchy()) menuOn();
  }
}

void MenuInLevel::menuOn() {
  setTimeScale(0);
  show(menuP, true);
  show(scoreL, false);
  show(coinL, false);
  show(menuBtn, false);
}

void MenuInLevel::resumeL() {
  setTimeScale(1);
  show(menuP, false);
  show(scoreL, true);
  show(coinL, true);
  show(menuBtn, true);
}

void MenuInLevel::menu() { leaveLevelFor(*this, 0); }

void MenuInLevel::exitL() { leaveLevelFor(*this, 0); }

void MenuInLevel::restart() { leaveLevelFor(*this, prefs().getInt("sceneLvl")); }

void MenuInLevel::next() {
  if (adController_) adController_->InterstitialAD();
  invoke("loadNextLevel", 0.2f);
}

void MenuInLevel::loadNextLevel() {
  auto saving = prefs().batch();  // the next level's addressing is written whole or not at all
  const int c = prefs().getInt("currentLevel");
  if (c <= 3) {
    prefs().setInt("currentLevel", c + 1);
  } else {
    // Every level scene but the last holds the levels 0 to 4: after 4 comes the next scene.
    prefs().setInt("currentLevel", 0);
    prefs().setInt("sceneLvl", prefs().getInt("sceneLvl") + 1);
  }
  // The load happens after this frame, so the new scene sees the level number below too.
  leaveLevelFor(*this, prefs().getInt("sceneLvl"));
  prefs().setInt("currentLevelInGame", prefs().getInt("currentLevelInGame") + 1);
}

void MenuInLevel::bonusMenu() {
  const bool wasOpen = bonusPanelOpen_;
  bonusPanelOpen_ = !wasOpen;
  Image* look = bonusBtn ? bonusBtn->getComponent<Image>() : nullptr;
  if (wasOpen) {
    if (look) look->sprite = b1;
    show(bonusPanel, false);
  } else {
    if (look) look->sprite = b2;
    show(bonusPanel, true);
  }
}

}  // namespace bh
