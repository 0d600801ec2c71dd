#include "menus/MenuBtn.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"
#include "menus/Ads.h"
#include "menus/TrophiesSc.h"
#include "menus/TrophyShelf.h"

namespace bh {

void MenuBtn::describe(ClassBuilder<MenuBtn>& c) {
  c.summary("A level button of the level grid: open once the level before it is completed; pressed, it stores "
            "the level addressing and loads the level 0.2 s later.")
      .field("level", &MenuBtn::level, "start point of the level in its scene, 0 to 4; stored as \"currentLevel\"")
      .field("levelInGame", &MenuBtn::levelInGame,
             "level number the player sees, from 1: the caption, the unlock test, \"currentLevelInGame\"")
      .field("scene", &MenuBtn::scene, "build index of the level's scene; stored as \"sceneLvl\" and loaded")
      .field("text", &MenuBtn::text, "caption: the level number, locked or open")
      .field("l", &MenuBtn::l, "second image, tinted `lColor` when open")
      .field("sp", &MenuBtn::sp, "main image, tinted `btnColor` when open")
      .field("btnColor", &MenuBtn::btnColor, "tint of `sp` when open")
      .field("lColor", &MenuBtn::lColor, "tint of `l` when open")
      .field("lockMark", &MenuBtn::lockMark, "shown while the level is locked (a padlock)")
      .field("doneMark", &MenuBtn::doneMark, "shown once the level is completed (a check mark)")
      .field("trophies", &MenuBtn::trophies, "label counting the trophies found in the level's scene, \"1/2\" (optional)")
      .state("adController", &MenuBtn::adController_, "the scene's ad controller `a`")
      .op("play", &MenuBtn::play,
          "if open: an advertisement, the level addressing stored, the level loaded 0.2 s later")
      .op("loadLevelScene", &MenuBtn::loadLevelScene, "loads the button's scene (scheduled by play)");
}
BH_REGISTER_COMPONENT(MenuBtn)

namespace {
// Level n opens once level n - 1 has been completed, so level 1 is always open.
bool unlocked(const Prefs& prefs, int levelInGame) { return prefs.getInt("completedLevels") >= levelInGame - 1; }
}  // namespace

int MenuBtn::trophiesFound(const Prefs& prefs, int scene) {
  int found = 0;
  for (int i = 0; i < TrophyShelf::kPerScene; ++i)
    found += TrophiesSc::won(prefs, (scene - 1) * TrophyShelf::kPerScene + i) ? 1 : 0;
  return found;
}

std::string MenuBtn::trophyText(int found) {
  return std::to_string(found) + "/" + std::to_string(TrophyShelf::kPerScene);
}

void MenuBtn::start() {
  // Decided once per menu visit, when the button's page is first shown. A level whose scene
  // this build does not hold yet stays locked: an open look that leads nowhere (and rewrites
  // the level addressing) is worse than a locked one. Locked or not, the button says which
  // level it is.
  const bool open = unlocked(prefs(), levelInGame) && engine().hasScene(scene);
  if (text) text->setText(std::to_string(levelInGame));
  if (trophies) trophies->setText(trophyText(trophiesFound(prefs(), scene)));
  if (open) {
    if (sp) sp->color = btnColor;
    if (l) l->color = lColor;
  }
  if (lockMark) lockMark->setActive(!open);
  if (doneMark) doneMark->setActive(open && prefs().getInt("completedLevels") >= levelInGame);
  adController_ = findObjectOfType<a>();
}

void MenuBtn::play() {
  if (!unlocked(prefs(), levelInGame) || !engine().hasScene(scene)) return;
  // Pointer presses are handled before the frame's start step, so a button pressed in the
  // frame its page appears may not have looked the controller up yet.
  if (!adController_) adController_ = findObjectOfType<a>();
  if (adController_) adController_->InterstitialAD();
  auto saving = prefs().batch();  // the level addressing is written whole or not at all
  SavedCheckpoint::forget(prefs());  // a level chosen from the menu starts at its start
  LevelAddress{scene, level, levelInGame}.save(prefs());
  invoke("loadLevelScene", 0.2f);
  log().write("loading");
}

void MenuBtn::loadLevelScene() {
  // A level whose scene is not in the build leaves the player on the menu.
  loadScene(scene);
}

}  // namespace bh
