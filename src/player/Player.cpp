/*
 * Drives the hero from input to body, look and events. Each update gathers inputs into a
 * MotionInput, lets stepMotion return a new state and a list of body commands, applies them, then
 * handles the death fall, buttons and dust, and finally probes the surroundings and picks the
 * skin's phase. Touch buttons change the same motion state or go through the same applyMotion.
 * Trigger contacts lead to water handling, the hit rule or gameOver, and the game-over operations
 * publish their steps as events. The probe results are kept for the next frame's motion step.
 */
#include "player/Player.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Layers.h"
#include "game/LevelEvents.h"
#include "game/LevelModel.h"
#include "game/Settings.h"
#include "game/Visibility.h"
#include "player/BoombBtn.h"
#include "player/HitRule.h"
#include "player/PlayerLife.h"
#include "player/PlayerSkins.h"

namespace bh {

// Members of `motion`, `tuning` and `powers` are registered through two member pointers, so they
// appear under flat names as if they belonged to Player. `direction` has no field behind it: it is
// computed from the drive, so a drive of -6 shows as (-6, 0).
void Player::describe(ClassBuilder<Player>& c) {
  c.summary("The hero's controller: buttons and keys drive its body; it probes ground, ceiling and walls, "
            "swims in water, and owns its power and death state and the game-over panel's operations.")
      .field("ground", &Player::ground, "layers that count as solid for the four probes")
      .shownState("direction", [](const Player& p) { return Vec2(p.motion.drive, 0); },
                  "x: the current horizontal drive, -6, 0 or +6")
      .field("facingRight", &Player::motion, &MotionState::facingRight,
             "the hero faces right (turned to (0, 0, 0)); false: left ((0, 180, 0)), so start it turned too")
      .field("collisionRadius", &Player::collisionRadius, "radius of the ground and ceiling probes, units")
      .field("wallRadius", &Player::wallRadius, "radius of the two wall probes, units")
      .field("coyoteTime", &Player::tuning, &MotionTuning::coyoteTime,
             "seconds after walking off a ledge in which a jump is still allowed")
      .state("time", &Player::motion, &MotionState::coyoteLeft, "seconds left of the current coyote window")
      .field("dir", &Player::motion, &MotionState::dir, "facing of the last left/right command, -1 or +1; thrown fireballs and bombs go this way")
      .state("coyoteStarted", &Player::motion, &MotionState::coyoteStarted,
             "the coyote countdown has started; only a jump clears it, so a second walk-off without a jump gets no grace")
      .state("coyoteJump", &Player::motion, &MotionState::coyoteJump, "airborne, but the coyote window still allows a jump")
      .state("jumpBuffered", &Player::motion, &MotionState::jumpBuffered,
             "the jump-buffer assist holds a press made in the air, to be taken on landing within 0.1 s")
      .state("mL", &Player::motion, &MotionState::mL, "the left button is held")
      .state("mR", &Player::motion, &MotionState::mR, "the right button is held")
      .state("mV", &Player::motion, &MotionState::mV, "a swim button (up or down) is held")
      .state("isGrounded", &Player::isGrounded, "the ground probe found a collider on `ground` this frame")
      .state("isJumping", &Player::motion, &MotionState::isJumping, "in a jump: set by the jump, cleared on the ground once not rising")
      .state("isWallOne", &Player::isWallOne, "the first wall probe found a collider on `ground`")
      .state("isWallTwo", &Player::isWallTwo, "the second wall probe found a collider on `ground`")
      .state("isCeiling", &Player::isCeiling, "the ceiling probe found a collider on `ground`")
      .field("moveSpeed", &Player::tuning, &MotionTuning::moveSpeed,
             "drive force per unit of drive (the drive is 6), mass × units/s²; at level start also the intro walk's "
             "speed, units/s")
      .field("maxSpeed", &Player::tuning, &MotionTuning::maxSpeed, "cap on the horizontal speed, units/s")
      .state("moveVertical", &Player::motion, &MotionState::moveVertical, "vertical speed while a swim button is held, +5 or -5 units/s")
      .field("jumpForce", &Player::tuning, &MotionTuning::jumpForce,
             "upward impulse of a jump, mass × units/s (half of it for the hop out of water)")
      .field("gravity", &Player::tuning, &MotionTuning::gravity,
             "gravity scale on land; rising uses gravity × fallM × 0.5, falling gravity × fallM")
      .field("linearDrag", &Player::tuning, &MotionTuning::linearDrag,
             "drag on the ground with no drive or while turning; 0.15 × it in the air")
      .field("fallM", &Player::tuning, &MotionTuning::fallM, "fall multiplier applied to `gravity` while airborne")
      .field("groundOffset", &Player::groundOffset, "centre of the ground probe from the hero's position, units")
      .field("wallOffsetOne", &Player::wallOffsetOne, "centre of the first wall probe from the hero's position, units")
      .field("wallOffsetTwo", &Player::wallOffsetTwo, "centre of the second wall probe from the hero's position, units")
      .field("ceilingOffset", &Player::ceilingOffset, "centre of the ceiling probe from the hero's position, units")
      .state("rb", &Player::rb, "the hero's own body, taken before the first frame")
      .state("inWater", &Player::inWater, "inside a water zone (a trigger on layer 22)")
      .state("destroyedBlock", &Player::motion, &MotionState::destroyedBlock,
             "a brick was broken in this airborne spell (one per spell); cleared on landing")
      .state("touchedBlock", &Player::motion, &MotionState::touchedBlock, "a brick was bumped in this airborne spell; cleared on landing")
      .field("unlimitedPower", &Player::powers, &PlayerPowers::unlimitedPower,
             "powered-up form: survives one hit (then blinks back to normal) and breaks bricks")
      .field("firePower", &Player::powers, &PlayerPowers::firePower, "can throw fireballs; the fire button shows")
      .field("boombPower", &Player::powers, &PlayerPowers::boombPower,
             "can drop bombs; the bomb button shows and the bomb look is drawn")
      .field("magnetActive", &Player::powers, &PlayerPowers::magnetActive, "coins within 6 units fly to the hero")
      .state("unkillable", &Player::unkillable, "blinking after a hit: immune to hits, not to the deadly zone")
      .state("deadlyDamage", &Player::deadlyDamage, "the hero is dead; stays set for the rest of the scene")
      .state("gameover", &Player::gameover, "a deadly-zone contact happened; it kills even a blinking hero")
      .state("pM", &Player::pM, "movement suspended: the per-frame drive is skipped (secret-location transport)")
      .field("walking", &Player::walking, "walking dust emitter: 15 particles/s while running on the ground")
      .field("jumping", &Player::jumping, "jump dust emitter: 20 particles/s for 0.15 s after a jump")
      .field("powerUps", &Player::powerUps, "physics layer of power-ups (the hero passes through them)")
      .field("enemy", &Player::enemy, "physics layer of enemies (the hero passes through them)")
      .field("shell", &Player::shell, "physics layer of shells (the hero passes through them)")
      .field("player", &Player::player, "physics layer of the living hero")
      .field("playerGameOver", &Player::playerGameOver,
             "physics layer of the dead hero, which falls through enemies, shells, power-ups and layers 8, 10 and 17")
      .field("panel1", &Player::panel1, "game-over panel shown at death; its Animator's \"panel\" rises on retry or menu")
      .field("panel2", &Player::panel2, "second game-over panel shown at death")
      .field("fireButton", &Player::fireButton, "fire button, shown exactly while `firePower` is set")
      .field("boombButton", &Player::boombButton, "bomb button, shown exactly while `boombPower` is set")
      .field("waterCntrlBtn", &Player::waterCntrlBtn, "swim buttons, shown while in water")
      .field("jumpBtn", &Player::jumpBtn, "jump button, hidden while in water")
      .field("bubbleSpwn", &Player::bubbleSpwn, "bubble emitter, shown while in water")
      .state("deathFallEnded", &Player::deathFallEnded_, "the death fall has left the view and the hero is frozen")
      .state("secLocTp", &Player::secLocTp, "the secret-location button was pressed")
      .field("immortal", &Player::immortal, "the hero cannot die at all (the flag sets it for the rest of the level)")
      .field("bM", &Player::bM, "the bomb button's BoombBtn, whose gauge the bomb power-up refills")
      .op("ML", &Player::ML, "left button pressed: drive left (nothing once the level is completed)")
      .op("MR", &Player::MR, "right button pressed: drive right (nothing once the level is completed)")
      .op("MStop", &Player::MStop, "left or right released: stop driving and stop dead horizontally")
      .op("MJ", &Player::MJ, "jump: on the ground or within coyote time, not in water, not after the level is completed")
      .op("WMU", &Player::WMU, "swim-up button pressed: rise at 5 units/s")
      .op("WMD", &Player::WMD, "swim-down button pressed: sink at 5 units/s")
      .op("VStop", &Player::VStop, "swim button released")
      .op("gameOver", &Player::gameOver, "kills the hero unless it is blinking or `immortal` (the hit rule's death)")
      .op("sceneL", &Player::sceneL, "game-over panel's retry: raises the panel, reloads the level 0.6 s later")
      .op("sceneM", &Player::sceneM, "game-over panel's menu: raises the panel, loads the menu 0.6 s later")
      .op("secLocBtn", &Player::secLocBtn, "secret-location button: asks for the transport and logs \"start\"")
      .op("setAmount", &Player::setAmount, "fills the fire button's image (a fresh fire charge)")
      .op("setBoombFillAmount", &Player::setBoombFillAmount, "fills the bomb button's gauge through `bM` (a fresh bomb charge)")
      .op("showGameOver", &Player::showGameOver,
          "shows the game-over panel once the death has been seen (scheduled by the death)")
      .op("stopJumpParticles", &Player::stopJumpParticles, "ends the jump dust (scheduled by the jump)")
      .op("retry", &Player::retry,
          "counts the retry down in \"d\", shows an advertisement on the first and every third, then reloads "
          "(scheduled by sceneL)")
      .op("retryLoad", &Player::retryLoad, "loads the level scene \"sceneLvl\" again (scheduled by retry)")
      .op("backToMenu", &Player::backToMenu, "loads the menu, scene 0 (scheduled by sceneM)");
}
BH_REGISTER_COMPONENT(Player)

// ---- set-up ----

void Player::start() {
  // Each of these three lookups may find nothing. update stops without a body, choosePhase returns
  // without a skin, and fallDead skips its view test without a camera.
  rb = gameObject().getComponent<Rigidbody2D>();
  playerSkins_ = findObjectOfType<PlayerSkins>();
  mainCamera_ = mainCamera(scene());

  // The living hero meets enemies, shells and power-ups through triggers and probes only;
  // the dead hero falls through them and through the level.
  PhysicsWorld& physics = scene().physics();
  // The layer numbers come from the registered fields and are read here once, so changing a field
  // later leaves these pairs as they are.
  physics.ignoreLayerCollision(enemy, player);
  physics.ignoreLayerCollision(powerUps, player);
  physics.ignoreLayerCollision(player, powerUps);
  physics.ignoreLayerCollision(enemy, powerUps);
  physics.ignoreLayerCollision(shell, player);
  physics.ignoreLayerCollision(shell, powerUps);
  physics.ignoreLayerCollision(enemy, playerGameOver);
  physics.ignoreLayerCollision(shell, playerGameOver);
  physics.ignoreLayerCollision(powerUps, playerGameOver);
  for (int level : layer::deadHeroFallsThrough) physics.ignoreLayerCollision(level, playerGameOver);
}

// ---- per frame ----

void Player::update() {
  if (!rb) return;  // a hero without a body is an authoring error; nothing to drive

  // The step works with the ground result of the previous frame, because probe runs at the end of
  // update. In the first frame isGrounded therefore still has its initial false.
  MotionStep step = stepMotion(motion, motionInput(), tuning, Component::time().deltaTime());
  applyMotion(step);

  if (deadlyDamage && !deathFallEnded_) fallDead();
  // A key still held from play must be let go before the panel hears of it, so that one long press
  // does not also count as a choice on the panel. Clearing the flag first makes this a single
  // event per wait.
  if (gameOverPanelWaits && !pressKeyHeld(input())) {
    gameOverPanelWaits = false;
    publish(scene(), GameOverPanel{this, GameOverStep::keysReleased});
  }

  // Showing the buttons from the flags in each frame means that a pickup or a hit needs to change
  // only the power. It stops at death, or it would bring back the buttons that gameOver has
  // hidden.
  if (!deadlyDamage) {
    show(fireButton, powers.firePower);
    show(boombButton, powers.boombPower);
  }

  bool introWalk = levelModel(scene()).introWalk;
  // The intro walk raises dust without any drive or ground contact. Otherwise both are needed, so
  // a hero running in the air gives a rate of 0.
  setEmission(walking, ((motion.drive != 0 && isGrounded) || introWalk) ? 15.0f : 0.0f);

  // Probing comes before choosePhase so that the look follows this frame's ground contact, not the
  // older one the motion step used.
  probe();
  choosePhase();
}

void Player::fallDead() {
  // This is set again in each frame of the fall, after applyMotion, so it wins over a gravity
  // scale the motion step may have commanded. Leaving the parent keeps a moving parent from
  // carrying the dead hero along.
  rb->setGravityScale(life::kDeathFallGravity);
  transform().setParent(nullptr);
  // A viewport height of 0.5 or 1.5 lets the fall go on, while -0.25 or 2.1 ends it. The flag then
  // stops further calls from update, so the gravity of 0 is not overwritten here again.
  if (mainCamera_ && deathFallLeftView(mainCamera_->worldToViewportPoint(transform().position()).y)) {
    deathFallEnded_ = true;
    rb->setGravityScale(0);
    rb->setVelocity({0, 0});
  }
}

MotionInput Player::motionInput() const {
  const Input& in = input();
  MotionInput m;
  m.leftHeld = in.action(Action::RunLeft);
  m.rightHeld = in.action(Action::RunRight);
  // A release counts only when no other key or button of the action is still held.
  m.leftReleased = in.actionUp(Action::RunLeft);
  m.rightReleased = in.actionUp(Action::RunRight);
  m.jumpPressed = in.actionDown(Action::Jump);
  m.swimUpHeld = in.action(Action::SwimUp);
  m.swimDownHeld = in.action(Action::SwimDown);
  m.alive = !deadlyDamage;
  m.suspended = pM;
  m.levelCompleted = levelModel(scene()).controlsLocked;
  m.jumpBufferAssist = assistOn(prefs(), Assist::jumpBuffer);
  m.now = Component::time().time;
  m.grounded = isGrounded;
  m.inWater = inWater;
  // Without a body these three keep the defaults of MotionInput. The callers in this class check
  // `rb` before they use the result.
  if (rb) {
    m.velocity = rb->velocity();
    m.mass = rb->mass;
    m.dynamicBody = rb->bodyType == BodyType::Dynamic;
  }
  return m;
}

void Player::applyMotion(const MotionStep& step) {
  // The new state is stored before the commands run, and the commands run in list order. Callers
  // must have checked `rb`, since nearly every command uses it unchecked.
  motion = step.state;
  for (const BodyCommand& c : step.body) {
    switch (c.kind) {
      case BodyCommand::force: rb->addForce(c.vector); break;
      case BodyCommand::impulse: rb->addImpulse(c.vector); break;
      // Setting one component keeps the other as it is at that moment, so earlier commands count.
      // From (4, 6), setting x to 0 and then dividing y by 2 gives (0, 3).
      case BodyCommand::setVelocityX: rb->setVelocity({c.value, rb->velocity().y}); break;
      case BodyCommand::setVelocityY: rb->setVelocity({rb->velocity().x, c.value}); break;
      case BodyCommand::divideVelocityY: {
        Vec2 v = rb->velocity();
        rb->setVelocity({v.x, v.y / c.value});
        break;
      }
      case BodyCommand::gravityScale: rb->setGravityScale(c.value); break;
      case BodyCommand::linearDrag: rb->setLinearDrag(c.value); break;
      // A nonzero value turns the hero to face right, zero to face left. It is a turn about the
      // vertical axis, so child objects turn along with it.
      case BodyCommand::turn:
        transform().setEulerAngles(c.value != 0 ? Vec3(0, 0, 0) : Vec3(0, 180, 0));
        break;
    }
  }
  // Jumps from the per-frame step and from the jump button both pass through here, so both get the
  // same dust and the same event. The dust is ended by name through the registered operation.
  if (step.jumped) {
    setEmission(jumping, 20);
    publish(scene(), HeroJumped{this});
    invoke("stopJumpParticles", 0.15f);
  }
}

void Player::probe() {
  PhysicsWorld& physics = scene().physics();
  // The offsets are added in world axes and are not turned with the hero, so the first and second
  // wall probes stay on their own sides whichever way it faces.
  Vec2 p = transform().position().xy();
  isGrounded = physics.overlapCircle(p + groundOffset, collisionRadius, ground) != nullptr;
  isCeiling = physics.overlapCircle(p + ceilingOffset, collisionRadius, ground) != nullptr;
  isWallOne = physics.overlapCircle(p + wallOffsetOne, wallRadius, ground) != nullptr;
  isWallTwo = physics.overlapCircle(p + wallOffsetTwo, wallRadius, ground) != nullptr;
}

void Player::choosePhase() {
  if (!playerSkins_) return;
  PlayerSkins& skins = *playerSkins_;
  // Death overrides every other look, and returning here keeps the tests below from replacing it.
  if (deadlyDamage) {
    skins.playerPhase = PlayerPhase::gameOver;
    return;
  }
  bool introWalk = levelModel(scene()).introWalk;
  // Later tests override earlier ones, so the ground phases come first and jump and swimming after
  // them.
  if (isGrounded && motion.drive == 0 && !introWalk) {
    skins.playerPhase = PlayerPhase::idle;
  } else if ((isGrounded && motion.drive != 0) || introWalk) {
    // Entering the run phase shows its next frame at once.
    if (skins.playerPhase != PlayerPhase::run) skins.setTime();
    skins.playerPhase = PlayerPhase::run;
  }
  // Out of the water, an airborne hero rising at 1 unit/s or less keeps its last phase, unless the
  // intro walk sets run. After a jump it still shows jump while falling, and after running off a
  // ledge it still shows run.
  if (!isGrounded && rb->velocity().y > 1.0f) skins.playerPhase = PlayerPhase::jump;
  if (inWater && !isGrounded)
    skins.playerPhase = (motion.drive != 0 || motion.mV) ? PlayerPhase::swimming : PlayerPhase::swimmingIdle;
}

// An emitter that is not set is skipped, so a scene can leave out either dust effect.
void Player::setEmission(ParticleSystem* p, float rate) {
  if (p) p->setEmissionRate(rate);
}

// ---- buttons ----

void Player::ML() {
  // A press only records the held flag and the facing; the body is not touched here. The lock is
  // tested for presses but not in MStop, so a button held when the controls lock can still be
  // released.
  if (levelModel(scene()).controlsLocked) return;
  motion.mL = true;
  motion.dir = -1;
}

void Player::MR() {
  if (levelModel(scene()).controlsLocked) return;
  motion.mR = true;
  motion.dir = 1;
}

void Player::MStop() {
  // Without a body there is nothing to apply commands to, so the held flags and the drive are
  // cleared directly. Otherwise the drive would stay on after the release.
  if (!rb) {
    motion.mL = motion.mR = false;
    motion.drive = 0;
    return;
  }
  applyMotion(stopDrive(motion, motionInput()));
}

void Player::MJ() {
  if (!rb) return;
  // Whether the press becomes a jump is decided by jumpPressed from the inputs of this moment,
  // with the ground result of the last probe. Its returned state is stored even when no jump
  // follows.
  applyMotion(jumpPressed(motion, motionInput(), tuning));
}

void Player::WMU() {
  // The speed stays set until the other swim button changes it. VStop clears only `mV`, so read
  // `moveVertical` together with that flag.
  motion.mV = true;
  motion.moveVertical = motion::kSwimSpeed;
}

void Player::WMD() {
  motion.mV = true;
  motion.moveVertical = -motion::kSwimSpeed;
}

void Player::VStop() { motion.mV = false; }

void Player::stopJumpParticles() { setEmission(jumping, 0); }

// ---- contacts ----

void Player::onTriggerEnter(Collider2D& other) {
  const int otherLayer = other.gameObject().layer();
  if (otherLayer == layer::deadlyZone) {
    // This must be set before the call, because gameOver turns a blinking hero away unless
    // `gameover` or `deadlyDamage` is set. An `immortal` hero is still turned away.
    gameover = true;
    log().write("deadly damage");
    gameOver();
  } else if (otherLayer == layer::hazard) {
    switch (hitHero(*this)) {
      case HitOutcome::gameOver: log().write("dead "); break;
      case HitOutcome::damaged: log().write("damage"); break;
      case HitOutcome::ignored: break;
    }
  } else if (otherLayer == layer::water) {
    // The touch controls are swapped once on entry and swapped back in onTriggerExit, unlike the
    // power buttons, which update shows from their flags in each frame.
    inWater = true;
    if (rb) rb->setLinearDrag(6);
    motion.destroyedBlock = true;  // no brick breaking until the next landing
    show(waterCntrlBtn);
    show(bubbleSpwn);
    hide(jumpBtn);
  }
}

void Player::onTriggerExit(Collider2D& other) {
  // Only leaving water matters here. Clearing the swim flag also covers a swim button still held
  // at the surface, which is hidden just below.
  if (other.gameObject().layer() != layer::water) return;
  inWater = false;
  motion.mV = false;
  hide(waterCntrlBtn);
  show(jumpBtn);
  hide(bubbleSpwn);
  // A hero that walks out along the ground gets no hop, and neither does a dead one. Clearing the
  // flag allows a brick to be broken during the hop, which entering the water had ruled out.
  if (!isGrounded && !deadlyDamage) {
    // Hop out of the water.
    motion.destroyedBlock = false;
    // With a jump force of 12 this is an impulse of 6. It bypasses applyMotion, so the jump event
    // is published here by hand and no jump dust starts.
    if (rb) rb->addImpulse(Vec2::up() * (tuning.jumpForce * 0.5f));
    publish(scene(), HeroJumped{this});
  }
}

// ---- damage, death and exits ----

bool pressKeyHeld(const Input& in) {
  return in.getKey(Key::Enter) || in.getKey(Key::Space) || in.action(Action::Jump);  // the pad's A is a jump button
}

void Player::gameOver() {
  // A blinking hero is spared only while it is alive and has not touched the deadly zone;
  // `immortal` spares it in every case.
  if ((unkillable && !deadlyDamage && !gameover) || immortal) return;
  if (!deadlyDamage) {
    // This layer is what lets the body drop through the level, by way of the pairs ignored in
    // start. Those use the `playerGameOver` field, so the field must hold the same layer number.
    gameObject().setLayer(layer::deadHero);
    if (rb) {
      // Stopping the body first makes the dying hop independent of its speed at death: a body of
      // mass 1 leaves at 10 units/s.
      rb->setVelocity({0, 0});
      rb->addImpulse(Vec2::up() * 10.0f);
    }
    if (auto* sprite = gameObject().getComponentInChildren<SpriteRenderer>()) sprite->sortingOrder = 20;
    publish(scene(), HeroDied{this});
  }
  hide(boombButton);
  hide(fireButton);
  // Set after the block above because it is that block's guard. A second call therefore hides the
  // buttons again but gives no second hop and no second HeroDied.
  deadlyDamage = true;
}

// The game-over panel's steps are the level flow's (level/GameOverFlow.cpp).
void Player::showGameOver() { publish(scene(), GameOverPanel{this, GameOverStep::panelUp}); }
// Each of these operations only publishes its step with the hero attached. A retry passes through
// sceneL, retry and retryLoad, the way to the menu through sceneM and backToMenu.
void Player::sceneL() { publish(scene(), GameOverPanel{this, GameOverStep::retryChosen}); }
void Player::retry() { publish(scene(), GameOverPanel{this, GameOverStep::retry}); }
void Player::retryLoad() { publish(scene(), GameOverPanel{this, GameOverStep::reload}); }
void Player::sceneM() { publish(scene(), GameOverPanel{this, GameOverStep::menuChosen}); }
void Player::backToMenu() { publish(scene(), GameOverPanel{this, GameOverStep::backToMenu}); }

void Player::secLocBtn() {
  // The press is only recorded here; nothing in this class moves the hero or clears the flag.
  secLocTp = true;
  log().write("start");
}

void Player::setAmount() {
  // The fire gauge is the image on the button object itself, so it is filled directly. A missing
  // button or image leaves nothing to do.
  if (!fireButton) return;
  if (auto* image = fireButton->getComponent<Image>()) image->setFillAmount(1);
}

void Player::setBoombFillAmount() {
  // The bomb gauge is filled through its own component instead, and is skipped when `bM` is not
  // set.
  if (bM) bM->setFillAmount();
}

}  // namespace bh
