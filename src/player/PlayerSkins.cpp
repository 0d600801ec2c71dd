#include "player/PlayerSkins.h"

#include "engine/Prefs.h"
#include "player/Player.h"

namespace bh {

void skin::describe(RecordBuilder<skin>& r) {
  r.field("idle", &skin::idle)
      .field("idlePowered", &skin::idlePowered)
      .field("idleBoomb", &skin::idleBoomb)
      .field("run", &skin::run)
      .field("runPowered", &skin::runPowered)
      .field("runBoomb", &skin::runBoomb)
      .field("jump", &skin::jump)
      .field("jumpPowered", &skin::jumpPowered)
      .field("jumpBoomb", &skin::jumpBoomb)
      .field("fall", &skin::fall)
      .field("fallPowered", &skin::fallPowered)
      .field("fallBoomb", &skin::fallBoomb)
      .field("swimming", &skin::swimming)
      .field("swimmingPowered", &skin::swimmingPowered)
      .field("swimmingBoomb", &skin::swimmingBoomb)
      .field("swimmingIdle", &skin::swimmingIdle)
      .field("swimmingIdlePowered", &skin::swimmingIdlePowered)
      .field("swimmingIdleBoomb", &skin::swimmingIdleBoomb);
}

void PlayerSkins::describe(ClassBuilder<PlayerSkins>& c) {
  c.field("playerCharacetrs", &PlayerSkins::playerCharacetrs)
      .field("characterNumber", &PlayerSkins::characterNumber)
      .field("idleTime", &PlayerSkins::idleTime)
      .field("idleTimer", &PlayerSkins::idleTimer_)
      .field("runTime", &PlayerSkins::runTime)
      .field("runTimer", &PlayerSkins::runTimer_)
      .field("swimmingTime", &PlayerSkins::swimmingTime)
      .field("swimTimer", &PlayerSkins::swimTimer_)
      .field("playerPhase", &PlayerSkins::playerPhase)
      .field("playerSprite", &PlayerSkins::playerSprite)
      .field("idleFrame", &PlayerSkins::idleFrame_)
      .field("runFrame", &PlayerSkins::runFrame_)
      .field("swimFrame", &PlayerSkins::swimFrame_)
      .field("powerUp", &PlayerSkins::powerUp)
      .field("powerUpBoomb", &PlayerSkins::powerUpBoomb)
      .field("damaged", &PlayerSkins::damaged)
      .field("blinking", &PlayerSkins::blinking_)
      .field("blinksLeft", &PlayerSkins::blinksLeft_)
      .op("idle", &PlayerSkins::idle)
      .op("run", &PlayerSkins::run)
      .op("jump", &PlayerSkins::jump)
      .op("fall", &PlayerSkins::fall)
      .op("swim", &PlayerSkins::swim)
      .op("swimIdle", &PlayerSkins::swimIdle)
      .op("setTime", &PlayerSkins::setTime)
      .op("fireFalse", &PlayerSkins::fireFalse)
      .op("boombFalse", &PlayerSkins::boombFalse)
      .op("blink", &PlayerSkins::blink);
}
BH_REGISTER_COMPONENT(PlayerSkins)

void PlayerSkins::idle() { playerPhase = PlayerPhase::idle; }
void PlayerSkins::run() { playerPhase = PlayerPhase::run; }
void PlayerSkins::jump() { playerPhase = PlayerPhase::jump; }
void PlayerSkins::fall() { playerPhase = PlayerPhase::fall; }
void PlayerSkins::swim() { playerPhase = PlayerPhase::swimming; }
void PlayerSkins::swimIdle() { playerPhase = PlayerPhase::swimmingIdle; }
void PlayerSkins::setTime() { runTimer_ = runTime; }

void PlayerSkins::fireFalse() {
  if (player_) player_->firePower = false;
}

void PlayerSkins::boombFalse() {
  if (player_) player_->boombPower = false;
}

void PlayerSkins::start() {
  player_ = findObjectOfType<Player>();
  characterNumber = prefs().getInt("selectedS");
  runTimer_ = runTime;
}

const skin* PlayerSkins::current() const {
  if (characterNumber < 0 || characterNumber >= static_cast<int>(playerCharacetrs.size())) return nullptr;
  return &playerCharacetrs[characterNumber];
}

void PlayerSkins::show(const Sprite& s) {
  if (playerSprite) playerSprite->sprite = s;
}

// The bomb look wins over the powered look; the fire power has none of its own.
template <class T>
static const T& pick(bool bomb, bool powered, const T& normal, const T& poweredLook, const T& bombLook) {
  return bomb ? bombLook : powered ? poweredLook : normal;
}

void PlayerSkins::stepSequence(float& timer, float frameTime, int& frame, const std::vector<Sprite>& normal,
                               const std::vector<Sprite>& look) {
  if (timer > frameTime) {
    timer = 0;
    if (frame >= 0 && frame < static_cast<int>(look.size())) show(look[frame]);
    frame++;
    if (frame >= static_cast<int>(normal.size())) frame = 0;
  } else {
    timer += time().deltaTime();
  }
}

void PlayerSkins::update() {
  if (const skin* s = current()) {
    switch (playerPhase) {
      case PlayerPhase::idle:
        stepSequence(idleTimer_, idleTime, idleFrame_, s->idle,
                     pick(powerUpBoomb, powerUp, s->idle, s->idlePowered, s->idleBoomb));
        runFrame_ = 0;
        break;
      case PlayerPhase::run:
        stepSequence(runTimer_, runTime, runFrame_, s->run,
                     pick(powerUpBoomb, powerUp, s->run, s->runPowered, s->runBoomb));
        idleFrame_ = 0;
        break;
      case PlayerPhase::swimming:
        stepSequence(swimTimer_, swimmingTime, swimFrame_, s->swimming,
                     pick(powerUpBoomb, powerUp, s->swimming, s->swimmingPowered, s->swimmingBoomb));
        idleFrame_ = 0;
        runFrame_ = 0;
        break;
      case PlayerPhase::jump:
        show(pick(powerUpBoomb, powerUp, s->jump, s->jumpPowered, s->jumpBoomb));
        break;
      case PlayerPhase::fall:
        show(pick(powerUpBoomb, powerUp, s->fall, s->fallPowered, s->fallBoomb));
        break;
      case PlayerPhase::swimmingIdle:
        show(pick(powerUpBoomb, powerUp, s->swimmingIdle, s->swimmingIdlePowered, s->swimmingIdleBoomb));
        break;
      case PlayerPhase::gameOver:
        break;  // a dead hero keeps the last sprite shown
    }
  }

  if (blinking_) return;  // the blink drives powerUp on its own
  if (player_) {
    powerUp = player_->unlimitedPower;
    powerUpBoomb = player_->boombPower;
  }
  if (damaged) {
    blinking_ = true;
    powerUp = true;
    blink();
    if (player_) player_->unkillable = true;
  }
}

void PlayerSkins::blink() {
  blinksLeft_--;
  if (blinksLeft_ >= 1) {
    powerUp = !powerUp;  // flicker between the powered and the normal look
    invoke("blink", 0.4f);
    return;
  }
  damaged = false;
  blinking_ = false;
  powerUp = false;
  if (player_) {
    player_->unlimitedPower = false;
    player_->unkillable = false;
  }
  blinksLeft_ = 8;
}

}  // namespace bh
