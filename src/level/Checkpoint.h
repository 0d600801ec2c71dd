#pragma once
// A checkpoint flag midway through a level: when the living hero passes it, it saves the spot
// and the level's coins in one write, lights its pennant, sparkles and sounds. A retry after a
// death then starts there (LevelManager asks `savedHere` and calls `resume`): the hero on the
// spot, the coin counter as it was, and the coins on the way behind taken away, so that none is
// counted twice. A checkpoint already reached (this life or saved) is not saved again.
#include "engine/Component.h"
#include "engine/Render.h"

namespace bh {

class Player;
class Prefs;
class ScoreText;

class Checkpoint : public Component {
  BH_COMPONENT(Checkpoint)
 public:
  SpriteRenderer* pennant = nullptr;
  Sprite unlit;
  Sprite lit;
  const Template* sparkle = nullptr;
  float reach = 9.0f;  // how far above or below the hero may pass and still reach it

  bool reached() const { return reached_; }
  // The save holds this checkpoint, for the level in play.
  bool savedHere(const Prefs& prefs) const;
  // Puts the hero on the spot and the counter at the saved coins, and takes away the coins
  // between `fromX` (the level's start) and the spot: loose ones, those still to appear, and
  // those left in question blocks.
  void resume(Player& hero, ScoreText* counter, float fromX);

  void start() override;
  void update() override;

 private:
  void light();
  bool reached_ = false;
  Player* player_ = nullptr;
};

}  // namespace bh
