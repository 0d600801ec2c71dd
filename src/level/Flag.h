#pragma once
// The end-of-level flag: when the living hero passes it, stops and protects the hero, swaps
// the play controls for the end panel, banks the level's coins, records the level as
// completed, tells the level so (the review prompt answers) and slides down its pole.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"

namespace bh {

class LevelManager;
class Player;
class ScoreText;

class Flag : public Component {
  BH_COMPONENT(Flag)
 public:
  int lvlNumber = 0;
  float time = 0;
  std::vector<Sprite> sprites;
  GameObject* basis = nullptr;

  void nextFrame();  // one animation step, scheduled on itself
  // The hero has passed it: the level is completed.
  bool reached() const { return reached_; }

  void start() override;
  void update() override;

 private:
  void complete();
  SpriteRenderer* spriteRenderer_ = nullptr;
  int frameIndex_ = 0;
  bool reached_ = false;
  Player* player_ = nullptr;
  LevelManager* levelManager_ = nullptr;
  ScoreText* scoreText_ = nullptr;
};

}  // namespace bh
