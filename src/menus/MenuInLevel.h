#pragma once
// The controls over a running level: pause and resume, restart, next level, back to the menu,
// and the bonus panel toggle.
#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class a;

class MenuInLevel : public Component {
  BH_COMPONENT(MenuInLevel)
 public:
  GameObject* menuP = nullptr;
  GameObject* nextLvlBtn = nullptr;
  GameObject* scoreL = nullptr;
  GameObject* coinL = nullptr;
  GameObject* menuBtn = nullptr;
  GameObject* bonusBtn = nullptr;
  GameObject* bonusPanel = nullptr;
  Sprite b1;
  Sprite b2;

  void menuOn();
  void resumeL();
  void menu();
  void exitL();
  void restart();
  void next();
  void loadNextLevel();
  void bonusMenu();

  void start() override;
  void update() override;

 private:
  bool bonusPanelOpen_ = false;
  a* adController_ = nullptr;
};

}  // namespace bh
