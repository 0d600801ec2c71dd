#pragma once
// One level button of the level grid: locked or unlocked by "completedLevels"; pressed while
// unlocked, it records the level addressing, asks for an interstitial and loads the level.
// Every button shows its number; a locked one shows `lockMark` too, a completed one `doneMark`.
// `trophies` counts the trophies found in the button's level scene, "1/2".
#include <string>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class a;
class Prefs;

class MenuBtn : public Component {
  BH_COMPONENT(MenuBtn)
 public:
  int level = 0;
  int levelInGame = 0;
  int scene = 0;
  Text* text = nullptr;
  Image* l = nullptr;
  Image* sp = nullptr;
  Color btnColor;
  Color lColor;
  GameObject* lockMark = nullptr;
  GameObject* doneMark = nullptr;
  Text* trophies = nullptr;

  // Trophies won in level scene `scene` (TrophyShelf::kPerScene to a scene), and the label.
  static int trophiesFound(const Prefs& prefs, int scene);
  static std::string trophyText(int found);

  void play();
  void loadLevelScene();

  void start() override;

 private:
  a* adController_ = nullptr;
};

}  // namespace bh
