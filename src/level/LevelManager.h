#pragma once
// The single manager of a level scene: places the hero at the start point chosen by the saved
// progress, writes the level label, runs the intro walk and the start-panel fade, hides the
// play controls once the hero is dead, and owns the five theme operations.
#include <vector>

#include "engine/AudioSource.h"
#include <string>

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace bh {

class Player;
class SoundManager;

class LevelManager : public Component {
  BH_COMPONENT(LevelManager)
 public:
  std::vector<GameObject*> levels;
  Image* startPanel = nullptr;
  GameObject* startPanelG = nullptr;
  GameObject* controlButtons = nullptr;
  GameObject* jumpBtn = nullptr;
  GameObject* swimBtn = nullptr;
  GameObject* menuBtn = nullptr;
  GameObject* scoreTexts = nullptr;
  GameObject* startTextPanel = nullptr;
  GameObject* endPanel = nullptr;
  bool move = false;
  bool panelFade = false;
  bool completedLevel = false;
  Text* levelNumber = nullptr;
  Text* title = nullptr;                  // the title card's big line: the level's name
  Text* hint = nullptr;                   // the title card's line under the name: the idea, or theme and goal
  std::string goal = "GET TO THE FLAG!";  // what a level with no idea asks, after its theme's name
  std::vector<AudioClip> music;
  std::vector<GameObject*> forground, secondForground, background;
  Sprite spriteBackgroundWater, spriteForgroundLand, spriteBackgroundLand, spriteForgroundCave, spriteBackgroundCave,
      spriteBackgroundCastle, spriteForegroundDesert;
  GameObject* landSecondLayer = nullptr;
  GameObject* mountainsLayer = nullptr;
  GameObject* caveSecondLayer = nullptr;
  Color landColor, caveColor, castleColor;
  bool lastLevel = false;

  // This scene holds the game's last levels: the build's last scene, or for a scene the build
  // does not list (an example, a test), the authored `lastLevel`. So a scene added after it
  // leaves the scene that was last an ordinary one.
  bool holdsLastLevels() const;

  void landBackground();
  void caveBackground();
  void waterLevel();
  void castleLevel();
  void desertLevel();
  // The title card's line under the name: the level's idea as the scene file gives it (in
  // lines that fit the card), or for a level without one the theme and goal, "CAVE - GET TO
  // THE FLAG!".
  std::string hintFor(const char* theme) const;
  void beginPanelFade();
  void closeStartPanel();

  void awake() override;
  void start() override;
  void update() override;

 private:
  void setCameraColor(Color c);
  void setMusic(int index);
  Player* player_ = nullptr;
  SoundManager* soundManager_ = nullptr;
  GameObject* mainCameraObject_ = nullptr;
  float introSpeed_ = 0;
  std::string name_, idea_;  // the level's title, from the scene file's level list
};

}  // namespace bh
