#include "menus/MenuInLevel.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/LevelModel.h"
#include "game/LevelEvents.h"
#include "game/Visibility.h"
#include "menus/Ads.h"
#include "menus/SettingsMenu.h"

namespace bh {

void MenuInLevel::describe(ClassBuilder<MenuInLevel>& c) {
  c.summary("The controls over a running level: pause and resume, restart, next level, back to the menu, and "
            "the bonus panel.")
      .field("menuP", &MenuInLevel::menuP, "the pause panel")
      .field("nextLvlBtn", &MenuInLevel::nextLvlBtn, "the next-level button; hidden on the game's last level")
      .field("scoreL", &MenuInLevel::scoreL, "score label, hidden while paused")
      .field("coinL", &MenuInLevel::coinL, "coin label, hidden while paused")
      .field("menuBtn", &MenuInLevel::menuBtn, "the pause button, hidden while paused")
      .field("bonusBtn", &MenuInLevel::bonusBtn, "the button that opens and closes the bonus panel (has an Image)")
      .field("bonusPanel", &MenuInLevel::bonusPanel, "the bonus panel")
      .field("b1", &MenuInLevel::b1, "look of `bonusBtn` while the panel is closed")
      .field("b2", &MenuInLevel::b2, "look of `bonusBtn` while the panel is open")
      .field("leaveAsk", &MenuInLevel::leaveAsk, "the question shown before leaving with coins not yet banked")
      .field("leaveText", &MenuInLevel::leaveText, "label of the question, naming the coins that would be lost")
      .state("bonusPanelOpen", &MenuInLevel::bonusPanelOpen_, "the bonus panel is open")
      .state("adController", &MenuInLevel::adController_, "the scene's ad controller `a`")
      .op("menuOn", &MenuInLevel::menuOn, "pauses (time scale 0) and shows the pause panel")
      .op("resumeL", &MenuInLevel::resumeL, "resumes (time scale 1) and hides the pause panel")
      .op("menu", &MenuInLevel::menu, "loads the menu")
      .op("exitL", &MenuInLevel::exitL, "loads the menu")
      .op("restart", &MenuInLevel::restart, "loads the level scene \"sceneLvl\" again: the same level restarts")
      .op("next", &MenuInLevel::next, "an advertisement, then the next level 0.2 s later")
      .op("loadNextLevel", &MenuInLevel::loadNextLevel,
          "moves the level addressing to the next level (after a scene's fifth: the next scene) and loads it "
          "(scheduled by next)")
      .op("bonusMenu", &MenuInLevel::bonusMenu, "opens or closes the bonus panel")
      .op("askMenu", &MenuInLevel::askMenu,
          "from the pause panel to the menu: asks first (`leaveAsk`) when the level holds coins not yet banked")
      .op("stayInLevel", &MenuInLevel::stayInLevel, "closes the question of `askMenu`; the pause panel stays");
}
BH_REGISTER_COMPONENT(MenuInLevel)

namespace {
// Leaving a level for a scene the build does not hold (the next scene of a game still being
// built, or a stale "sceneLvl") lands on the main menu instead of ending the game.
void leaveLevelFor(const Component& from, int buildIndex) {
  if (!from.loadScene(buildIndex)) from.loadScene(0);
}

// On the game's last level there is no next one to offer.
const bool kHidesNext = listen<LastLevelStarted>(Listener::menus, [](Scene& scene, const LastLevelStarted&) {
  if (auto* menu = scene.findObjectOfType<MenuInLevel>()) hide(menu->nextLvlBtn);
});
}  // namespace

void MenuInLevel::start() { adController_ = findObjectOfType<a>(); }

void MenuInLevel::update() {
  if (input().getKeyDown(Key::E)) log().write("hok");
  // Desktop players pause with the pause key (Escape or P) or Start, as with the pause
  // button: only while that button is offered (not on the end or game-over panels); the same
  // keys, or Escape or B (back), resume. The settings page over the pause panel takes them
  // for itself while it is open.
  if (SettingsMenu::anyOpen(*this)) return;
  const bool pause = input().actionDown(Action::Pause);
  if (leaveAsk && leaveAsk->activeInHierarchy() && (pause || input().menuDown(MenuAction::Back))) {
    stayInLevel();  // Escape answers "stay"
    return;
  }
  if (menuP && menuP->activeSelf()) {
    if (pause || input().menuDown(MenuAction::Back)) resumeL();
  } else if (pause && menuBtn && menuBtn->activeInHierarchy()) {
    menuOn();
  }
}

void MenuInLevel::menuOn() {
  setTimeScale(0);
  show(menuP);
  hide(scoreL);
  hide(coinL);
  hide(menuBtn);
}

void MenuInLevel::resumeL() {
  setTimeScale(1);
  hide(leaveAsk);
  SettingsMenu::closeAll(*this);
  hide(menuP);
  show(scoreL);
  show(coinL);
  show(menuBtn);
}

void MenuInLevel::menu() { leaveLevelFor(*this, 0); }

std::string MenuInLevel::leaveQuestion(int coins) {
  return "LEAVE AND LOSE " + std::to_string(coins) + (coins == 1 ? " COIN?" : " COINS?");
}

void MenuInLevel::askMenu() {
  const int coins = levelModel(scene()).coins;
  if (coins <= 0 || !leaveAsk) {
    resumeL();
    menu();
    return;
  }
  if (leaveText) leaveText->setText(leaveQuestion(coins));
  show(leaveAsk);
}

void MenuInLevel::stayInLevel() { hide(leaveAsk); }

void MenuInLevel::exitL() { leaveLevelFor(*this, 0); }

void MenuInLevel::restart() { leaveLevelFor(*this, LevelAddress::savedScene(prefs())); }

void MenuInLevel::next() {
  if (adController_) adController_->InterstitialAD();
  invoke("loadNextLevel", 0.2f);
}

void MenuInLevel::loadNextLevel() {
  const LevelAddress next = LevelAddress::load(prefs()).next();
  next.save(prefs());
  // The load happens after this frame, when the new scene reads the address saved above.
  leaveLevelFor(*this, next.scene);
}

void MenuInLevel::bonusMenu() {
  const bool wasOpen = bonusPanelOpen_;
  bonusPanelOpen_ = !wasOpen;
  Image* look = bonusBtn ? bonusBtn->getComponent<Image>() : nullptr;
  if (wasOpen) {
    if (look) look->sprite = b1;
    hide(bonusPanel);
  } else {
    if (look) look->sprite = b2;
    show(bonusPanel);
  }
}

}  // namespace bh
