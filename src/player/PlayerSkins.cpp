/*
 * Turns the current movement phase into a sprite each frame and runs the blink that ends the
 * powered form after a hit. The phase setters only store a value; `update` reads it, draws, and
 * then copies the hero's powers, so a changed power shows one update later. While the blink runs
 * that copying stops, and `blink`, which reschedules itself, owns `powerUp` until it writes the
 * loss back to the hero. `start` finds the hero and settles the skin index that the drawing relies
 * on.
 */
#include "player/PlayerSkins.h"

#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "player/Player.h"

namespace bh {

void skin::describe(RecordBuilder<skin>& r) {
  // Sequences loop at the idle, run and swim paces; powered and bomb sequences need at least as
  // many frames as the normal one.
  r.summary("One selectable character: a sprite set per look (normal, powered, bomb) for every movement phase.")
      .field("idle", &skin::idle, "standing frames, normal look")
      .field("idlePowered", &skin::idlePowered, "standing frames, powered look")
      .field("idleBoomb", &skin::idleBoomb, "standing frames, bomb look")
      .field("run", &skin::run, "running frames, normal look")
      .field("runPowered", &skin::runPowered, "running frames, powered look")
      .field("runBoomb", &skin::runBoomb, "running frames, bomb look")
      .field("jump", &skin::jump, "rising pose, normal look")
      .field("jumpPowered", &skin::jumpPowered, "rising pose, powered look")
      .field("jumpBoomb", &skin::jumpBoomb, "rising pose, bomb look")
      .field("fall", &skin::fall, "falling pose, normal look")
      .field("fallPowered", &skin::fallPowered, "falling pose, powered look")
      .field("fallBoomb", &skin::fallBoomb, "falling pose, bomb look")
      .field("swimming", &skin::swimming, "swimming frames, normal look")
      .field("swimmingPowered", &skin::swimmingPowered, "swimming frames, powered look")
      .field("swimmingBoomb", &skin::swimmingBoomb, "swimming frames, bomb look")
      .field("swimmingIdle", &skin::swimmingIdle, "floating pose in water, normal look")
      .field("swimmingIdlePowered", &skin::swimmingIdlePowered, "floating pose in water, powered look")
      .field("swimmingIdleBoomb", &skin::swimmingIdleBoomb, "floating pose in water, bomb look");
}

// `blink` schedules itself by the string "blink", the name its op has here, so keep the two the
// same.
void PlayerSkins::describe(ClassBuilder<PlayerSkins>& c) {
  c.summary("Draws the hero: the sprite of its movement phase in the selected skin and look, and the blink after a hit.")
      .field("playerCharacetrs", &PlayerSkins::playerCharacetrs, "the selectable skins; \"selectedS\" picks one")
      .state("characterNumber", &PlayerSkins::characterNumber, "index of the skin in use, read from \"selectedS\" at start (0 when that names no skin)")
      .field("idleTime", &PlayerSkins::idleTime, "seconds per standing frame")
      .state("idleTimer", &PlayerSkins::idleTimer_, "seconds since the last standing frame")
      .field("runTime", &PlayerSkins::runTime, "seconds per running frame")
      .state("runTimer", &PlayerSkins::runTimer_, "seconds since the last running frame")
      .field("swimmingTime", &PlayerSkins::swimmingTime, "seconds per swimming frame")
      .state("swimTimer", &PlayerSkins::swimTimer_, "seconds since the last swimming frame")
      .state("playerPhase", &PlayerSkins::playerPhase, "the movement phase drawn; the hero writes it every frame")
      .field("playerSprite", &PlayerSkins::playerSprite, "the sprite display that shows the hero")
      .state("idleFrame", &PlayerSkins::idleFrame_, "standing frame shown next")
      .state("runFrame", &PlayerSkins::runFrame_, "running frame shown next")
      .state("swimFrame", &PlayerSkins::swimFrame_, "swimming frame shown next")
      .state("powerUp", &PlayerSkins::powerUp, "draws the powered look; follows the hero's unlimitedPower except while blinking")
      .state("powerUpBoomb", &PlayerSkins::powerUpBoomb, "draws the bomb look (wins over powered); follows the hero's boombPower")
      .state("damaged", &PlayerSkins::damaged, "a powered hero was hit: starts the 2.8 s blink")
      .state("blinking", &PlayerSkins::blink_, &HeroBlink::blinking, "the blink after a hit is running")
      .state("blinksLeft", &PlayerSkins::blink_, &HeroBlink::blinksLeft,
             "blink steps left (8 when idle; one every 0.4 s)")
      .op("idle", &PlayerSkins::idle, "phase: standing")
      .op("run", &PlayerSkins::run, "phase: running")
      .op("jump", &PlayerSkins::jump, "phase: rising")
      .op("fall", &PlayerSkins::fall, "phase: falling (the only way into it)")
      .op("swim", &PlayerSkins::swim, "phase: swimming")
      .op("swimIdle", &PlayerSkins::swimIdle, "phase: floating in water")
      .op("setTime", &PlayerSkins::setTime, "the run sequence advances on the next frame")
      .op("fireFalse", &PlayerSkins::fireFalse, "takes the fire power from the hero")
      .op("boombFalse", &PlayerSkins::boombFalse, "takes the bomb power from the hero")
      .op("blink", &PlayerSkins::blink, "one blink step (scheduled on itself every 0.4 s)");
}
BH_REGISTER_COMPONENT(PlayerSkins)

void PlayerSkins::idle() { playerPhase = PlayerPhase::idle; }
void PlayerSkins::run() { playerPhase = PlayerPhase::run; }
void PlayerSkins::jump() { playerPhase = PlayerPhase::jump; }
void PlayerSkins::fall() { playerPhase = PlayerPhase::fall; }
void PlayerSkins::swim() { playerPhase = PlayerPhase::swimming; }
void PlayerSkins::swimIdle() { playerPhase = PlayerPhase::swimmingIdle; }
// Leaves the timer at exactly `runTime`. `stepSequence` asks for more than that, so the next
// running update adds its delta and the one after it shows a frame.
void PlayerSkins::setTime() { runTimer_ = runTime; }

void PlayerSkins::fireFalse() {
  if (player_) player_->powers.endFire();
}

// Changes the hero's flag alone; `powerUpBoomb` here follows in the next `update` that finds no
// blink running, after that update has drawn.
void PlayerSkins::boombFalse() {
  if (player_) player_->powers.endBombs();
}

void PlayerSkins::start() {
  player_ = findObjectOfType<Player>();
  characterNumber = prefs().getInt("selectedS");
  const int count = static_cast<int>(playerCharacetrs.size());
  // With three skins a saved 5 becomes 0. With no skins the index stays as saved, `current`
  // returns null and `update` draws nothing, while the blink still runs.
  if (count > 0 && (characterNumber < 0 || characterNumber >= count)) {
    // A damaged or hand-edited save must not leave the hero without a look: the first skin
    // plays, and the saved choice stays as it is for the player to make again.
    log().engine("saved skin \"selectedS\" " + std::to_string(characterNumber) + " names no skin (the hero has " +
                 std::to_string(count) + "); skin 0 plays");
    characterNumber = 0;
  }
  // Primes the run sequence so that its first frame does not wait a whole `runTime`; the idle and
  // swim timers start from 0.
  runTimer_ = runTime;
}

// The index is checked on each call because `characterNumber` is public and the list may be empty.
// The pointer leads into `playerCharacetrs`, so don't keep it across a change to that vector.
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
  // Returns a reference to one of the arguments, so choosing a look copies no frame list.
  return bomb ? bombLook : powered ? poweredLook : normal;
}

// Shows `look[frame]` when the timer has passed `frameTime`, and otherwise only adds this frame's
// delta. The looks share one counter, so a power gained in mid-run carries on at the same frame.
// It wraps at the normal length: with 4 normal and 6 powered frames, indices 0 to 3 are shown.
void PlayerSkins::stepSequence(float& timer, float frameTime, int& frame, const std::vector<Sprite>& normal,
                               const std::vector<Sprite>& look) {
  // The update that shows a frame adds no time and drops the excess. At 0.1 s per frame and a
  // delta of 0.04 s the timer goes 0.04, 0.08, 0.12, and the fourth update shows the frame.
  if (timer > frameTime) {
    timer = 0;
    // A look with too few frames keeps the last sprite on screen while the counter goes on.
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
        // Standing rewinds the run and running rewinds the idle, so each begins at its first
        // frame. Nothing rewinds `swimFrame_`, so swimming resumes where it stopped.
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
      // The single poses are set anew in each update and leave the counters alone, so a run goes
      // on after a jump from the frame it had reached.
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

  if (blink_.blinking) return;  // the blink drives powerUp on its own
  if (player_) {
    powerUp = player_->powers.unlimitedPower;
    powerUpBoomb = player_->powers.boombPower;
  }
  // Not reached while a blink runs, so a second hit cannot restart it.
  if (damaged) {
    blink_.blinking = true;
    // `blink` flips this at once, so the flicker opens with the normal look.
    powerUp = true;
    blink();
    // Holds until the last `blink` step clears it.
    if (player_) player_->unkillable = true;
  }
}

void PlayerSkins::blink() {
  // A 2.8 s blink at 0.4 s a step is seven waits: seven calls flip the look, and the eighth ends
  // the blink.
  if (blink_.step()) {
    powerUp = !powerUp;  // flicker between the powered and the normal look
    invoke("blink", life::kBlinkStep);
    return;
  }
  // Also drops a hit flagged during the blink, which would otherwise start another one in the next
  // `update`.
  damaged = false;
  powerUp = false;
  if (player_) {
    // The hero's own flag has to go too, or the next `update` would copy it back into `powerUp`
    // and the powered look would return.
    player_->powers.endPoweredForm();
    player_->unkillable = false;
  }
}

}  // namespace bh
