#include "level/Flag.h"

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/SavedCheckpoint.h"
#include "game/LevelEvents.h"
#include "game/SpriteCycle.h"
#include "game/Visibility.h"
#include "level/LevelManager.h"
#include "level/ScoreText.h"
#include "player/Player.h"

namespace bh {

void Flag::describe(ClassBuilder<Flag>& c) {
  c.summary("The end-of-level flag: when the living hero passes it, banks the coins, records the level, shows the "
            "end panel and slides down its pole.")
      .field("lvlNumber", &Flag::lvlNumber,
             "level number recorded in \"completedLevels\"; its level zone sets it when the hero enters")
      .field("time", &Flag::time, "seconds between the waving frames")
      .field("sprites", &Flag::sprites, "waving frames, shown in a loop from the second one")
      .field("basis", &Flag::basis, "foot of the pole: the reached flag slides to 0.5 units above it")
      .state("frameIndex", &Flag::frameIndex_, "waving frame shown")
      .state("reached", &Flag::reached_, "the hero has reached the flag")
      .op("nextFrame", &Flag::nextFrame, "shows the next waving frame (scheduled on itself every `time` seconds)");
}
BH_REGISTER_COMPONENT(Flag)

void Flag::start() {
  player_ = findObjectOfType<Player>();
  levelManager_ = findObjectOfType<LevelManager>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  nextFrame();
}

void Flag::nextFrame() {
  showNextFrame(sprites, frameIndex_, spriteRenderer_);
  invoke("nextFrame", time);
}

void Flag::update() {
  bool completes = false;
  if (!reached_ && player_) {
    completes = transform().position().x < player_->transform().position().x && !player_->deadlyDamage &&
                player_->gameObject().layer() == layer::hero;
  }
  // The keyboard shortcut completes the level again on every press, banking the coins again.
  if (input().getKeyDown(Key::G)) completes = true;
  if (completes) complete();

  if (reached_ && basis) {
    Vec3 p = transform().position();
    Vec3 target{p.x, basis->transform().position().y + 0.5f, 0};
    transform().setPosition(moveTowards(p, target, 8.0f * Component::time().deltaTime()));
  }
}

void Flag::complete() {
  reached_ = true;
  if (player_) player_->immortal = true;
  if (levelManager_) {
    hide(levelManager_->controlButtons);
    // The end panel has its own way on: a pause over it would stack a second panel and hold
    // the game at time scale 0.
    hide(levelManager_->menuBtn);
    show(levelManager_->endPanel);
  }
  if (player_) player_->MStop();
  scoreText_ = findObjectOfType<ScoreText>();
  Prefs& store = prefs();
  // The coins and the completed level land together: a crash never leaves the coins banked
  // with the level still open, which would let the same run be banked again.
  auto saving = store.batch();
  store.setInt("coins", store.getInt("coins") + (scoreText_ ? scoreText_->coin : 0));
  if (store.getInt("completedLevels") < lvlNumber) store.setInt("completedLevels", lvlNumber);
  SavedCheckpoint::forget(store);  // the next level starts at its start
  publish(scene(), LevelCompleted{lvlNumber});
}

}  // namespace bh
