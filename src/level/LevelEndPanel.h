#pragma once
// The words and numbers of the end-of-level panel: the coins the flag banked, the level's
// final score, and on the game's last level (its next button hidden by the level manager)
// that the game is finished, with the game's totals: every coin banked, the trophies found out
// of all, the levels completed. The flag shows the panel; this keeps it current every frame it
// is shown, so a second completion by the G key, which banks the coins again, shows too.
#include <string>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class ScoreText;

class LevelEndPanel : public Component {
  BH_COMPONENT(LevelEndPanel)
 public:
  Text* title = nullptr;
  Text* note = nullptr;
  Text* coins = nullptr;
  Text* score = nullptr;
  Text* totals = nullptr;  // shown on the last level only
  GameObject* nextBtn = nullptr;
  int trophiesPerScene = 2;
  std::string clearTitle = "LEVEL CLEAR!";
  std::string finishedTitle = "GAME COMPLETE!";
  std::string finishedNote = "you finished the game!";

  // No next level to offer: the game's last level was completed.
  bool finished() const;

  void start() override;
  void update() override;

 private:
  ScoreText* scoreText_ = nullptr;
};

}  // namespace bh
