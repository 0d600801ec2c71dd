#pragma once
// The level's coin count and score: shows them zero-padded, runs newly earned points up into
// the shown score, and spins the coin icon once per collected coin.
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

  void start() override;
  void update() override;

 private:
  float tickInterval_ = 0;
  float tickTimer_ = 0;
};

}  // namespace bh
