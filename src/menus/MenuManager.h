#pragma once
// The main menu: which page is visible (front page, paged level grid, trophies, shop), the two
// coin labels, the coin cap and normal game speed at menu start, and the new-trophy look.
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class MenuManager : public Component {
  BH_COMPONENT(MenuManager)
 public:
  GameObject* lvlMenu = nullptr;
  GameObject* trophyMenu = nullptr;
  GameObject* menuBtns = nullptr;
  GameObject* coinText = nullptr;
  GameObject* shopMenu = nullptr;
  Text* coins = nullptr;
  Text* coins2 = nullptr;
  std::vector<Sprite> sprites;
  std::vector<GameObject*> lvlPanels;
  GameObject* leftA = nullptr;
  GameObject* rightA = nullptr;
  int y = 0;
  Image* trophySr = nullptr;
  std::vector<Sprite> trophySp;
  GameObject* back1 = nullptr;
  GameObject* back2 = nullptr;
  GameObject* back3 = nullptr;
  AudioSource* audioS = nullptr;
  AudioClip sound;
  GameObject* exitPanel = nullptr;  // asks before the game quits

  void LvlMenu();
  void trMenu();
  void ShopMenu();
  void backLvlMenu();
  void backToMenu();
  void leftArrow();
  void rightArrow();
  void exit();
  void askExit();
  void stayIn();

  void start() override;
  void update() override;

 private:
  void refreshPage();
};

}  // namespace bh
