#pragma once
// The controls over a running level: pause and resume, restart, next level, back to the menu,
// and the bonus panel toggle. Leaving for the menu from the pause panel asks first when the
// level's coins, not yet banked, would be lost.
#include <string>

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
  GameObject* leaveAsk = nullptr;  // the question over the pause panel
  Text* leaveText = nullptr;       // its words, naming the coins at stake

  // "LEAVE AND LOSE 12 COINS?"
  static std::string leaveQuestion(int coins);

  void menuOn();
  void resumeL();
  void menu();
  void exitL();
  void restart();
  void next();
  void loadNextLevel();
  void bonusMenu();
  void askMenu();
  void stayInLevel();

  void start() override;
  void update() override;

 private:
  bool bonusPanelOpen_ = false;
  a* adController_ = nullptr;
};

}  // namespace bh
