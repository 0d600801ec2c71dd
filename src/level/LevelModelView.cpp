// The level model read from the components that keep it: the counter's score and coins, the
// manager's intro walk and finish, the live flag (the level in play has the one live flag, the
// others sleep with their levels) and the hero.
#include "engine/Scene.h"
#include "game/LevelModel.h"
#include "level/Flag.h"
#include "level/LevelManager.h"
#include "level/ScoreText.h"
#include "player/Player.h"

namespace bh {

namespace {

LevelModel readLevel(const Scene& scene) {
  LevelModel model;
  if (const auto* counter = scene.findObjectOfType<ScoreText>()) {
    model.score = counter->totalScore + counter->score;
    model.coins = counter->coin;
  }
  if (const auto* manager = scene.findObjectOfType<LevelManager>()) {
    model.introWalk = manager->move;
    model.controlsLocked = manager->completedLevel;
  }
  const auto* flag = scene.findObjectOfType<Flag>();
  const auto* hero = scene.findObjectOfType<Player>();
  model.flag = flag;
  if (flag && flag->reached()) model.state = LevelState::flagReached;
  else if (hero && hero->deadlyDamage) model.state = LevelState::heroDead;
  return model;
}

const bool kReadsLevel = installLevelModelReader(readLevel);

}  // namespace

}  // namespace bh
