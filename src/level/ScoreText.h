#pragma once
// The level's coin count and score: shows them zero-padded, runs newly earned points up into
// the shown score, and spins the coin icon once per collected coin.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class ScoreText : public Component {
  BH_COMPONENT(ScoreText)
 public:
  Text* scoreT = nullptr;
  Text* coinT = nullptr;
  int totalScore = 0;
  int score = 0;
  int coin = 0;
  float minusTime = 0;
  Image* coinSprite = nullptr;
  std::vector<Sprite> coinSprites;
  int c = 0;
  int i = 0;
  bool anim = false;

  void spin();  // one spin step, scheduled on itself

  // At least `digits` digits, zero-padded ("D4": 7 shows as 0007); longer numbers keep every
  // digit. The counters' number format, shared with the end panel.
  static std::string padded(int value, int digits);

  void start() override;
  void update() override;

 private:
  float tickInterval_ = 0;
  float tickTimer_ = 0;
};

}  // namespace bh
