#include "menus/MenuBtn.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Log.h"
#include "menus/Ads.h"

namespace bh {

void MenuBtn::describe(ClassBuilder<MenuBtn>& c) {
  c.field("level", &MenuBtn::level)
      .field("levelInGame", &MenuBtn::levelInGame)
      .field("scene", &MenuBtn::scene)
      .field("text", &MenuBtn::text)
      .field("l", &MenuBtn::l)
      .field("sp", &MenuBtn::sp)
      .field("btnColor", &MenuBtn::btnColor)
      .field("lColor", &MenuBtn::lColor)
      .field("adController", &MenuBtn::adController_)
      .op("play", &MenuBtn::play)
      .op("loadLevelScene", &MenuBtn::loadLevelScene);
}
BH_REGISTER_COMPONENT(MenuBtn)

namespace {
// Level n opens once level n - 1 has been completed, so level 1 is always open.
bool unlocked(const Prefs& prefs, int levelInGame) { return prefs.getInt("completedLevels") >= levelInGame - 1; }
}  // namespace

void MenuBtn::start() {
  // Decided once per menu visit, when the button's page is first shown. A level whose scene
  // this build does not hold yet stays locked: an open look that leads nowhere (and rewrites
  // the level addressing) is worse than a locked one.
  if (!unlocked(prefs(), levelInGame) || !engine().hasScene(scene)) {
    if (text) text->setText("");  // the locked look is the authored one
  } else {
    if (text) text->setText(std::to_string(levelInGame));
    if (sp) sp->color = btnColor;
    if (l) l->color = lColor;
  }
  adController_ = findObjectOfType<a>();
}

void MenuBtn::play() {
  if (!unlocked(prefs(), levelInGame) || !engine().hasScene(scene)) return;
  // Pointer presses are handled before the frame's start step, so a button pressed in the
  // frame its page appears may not have looked the controller up yet.
  if (!adController_) adController_ = findObjectOfType<a>();
  if (adController_) adController_->InterstitialAD();
  auto saving = prefs().batch();  // the level addressing is written whole or not at all
  prefs().setFloat("xPosition", 0.0f);
  prefs().setFloat("yPosition", 0.0f);
  prefs().setInt("sceneLvl", scene);
  prefs().setInt("currentLevelInGame", levelInGame);
  prefs().setInt("currentLevel", level);
  invoke("loadLevelScene", 0.2f);
  log().write("loading");
}

void MenuBtn::loadLevelScene() {
  // A level whose scene is not in the build leaves the player on the menu.
  loadScene(scene);
}

}  // namespace bh
