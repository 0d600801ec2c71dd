#include "player/Player.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "game/Settings.h"
#include "game/Visibility.h"
#include "level/LevelManager.h"
#include "menus/Ads.h"
#include "player/BoombBtn.h"
#include "player/HitRule.h"
#include "player/PlayerSkins.h"
#include "presentation/SoundManager.h"

namespace bh {

namespace {
constexpr float kDrive = 6.0f;
}  // namespace

void Player::describe(ClassBuilder<Player>& c) {
  c.summary("The hero's controller: buttons and keys drive its body; it probes ground, ceiling and walls, "
            "swims in water, and owns its power and death state and the game-over panel's operations.")
      .field("ground", &Player::ground, "layers that count as solid for the four probes")
      .state("direction", &Player::direction, "x: the current horizontal drive, -6, 0 or +6")
      .field("facingRight", &Player::facingRight,
             "the hero faces right (turned to (0, 0, 0)); false: left ((0, 180, 0)), so start it turned too")
      .field("collisionRadius", &Player::collisionRadius, "radius of the ground and ceiling probes, units")
      .field("wallRadius", &Player::wallRadius, "radius of the two wall probes, units")
      .field("coyoteTime", &Player::coyoteTime, "seconds after walking off a ledge in which a jump is still allowed")
      .state("time", &Player::time, "seconds left of the current coyote window")
      .field("dir", &Player::dir, "facing of the last left/right command, -1 or +1; thrown fireballs and bombs go this way")
      .state("coyoteStarted", &Player::coyoteStarted_,
             "the coyote countdown has started; only a jump clears it, so a second walk-off without a jump gets no grace")
      .state("coyoteJump", &Player::coyoteJump_, "airborne, but the coyote window still allows a jump")
      .state("jumpBuffered", &Player::jumpBuffered_,
             "the jump-buffer assist holds a press made in the air, to be taken on landing within 0.1 s")
      .state("mL", &Player::mL, "the left button is held")
      .state("mR", &Player::mR, "the right button is held")
      .state("mV", &Player::mV, "a swim button (up or down) is held")
      .state("isGrounded", &Player::isGrounded, "the ground probe found a collider on `ground` this frame")
      .state("isJumping", &Player::isJumping, "in a jump: set by the jump, cleared on the ground once not rising")
      .state("isWallOne", &Player::isWallOne, "the first wall probe found a collider on `ground`")
      .state("isWallTwo", &Player::isWallTwo, "the second wall probe found a collider on `ground`")
      .state("isCeiling", &Player::isCeiling, "the ceiling probe found a collider on `ground`")
      .field("moveSpeed", &Player::moveSpeed,
             "drive force per unit of drive (the drive is 6), mass × units/s²; at level start also the intro walk's "
             "speed, units/s")
      .field("maxSpeed", &Player::maxSpeed, "cap on the horizontal speed, units/s")
      .state("moveVertical", &Player::moveVertical, "vertical speed while a swim button is held, +5 or -5 units/s")
      .field("jumpForce", &Player::jumpForce, "upward impulse of a jump, mass × units/s (half of it for the hop out of water)")
      .field("gravity", &Player::gravity, "gravity scale on land; rising uses gravity × fallM × 0.5, falling gravity × fallM")
      .field("linearDrag", &Player::linearDrag, "drag on the ground with no drive or while turning; 0.15 × it in the air")
      .field("fallM", &Player::fallM, "fall multiplier applied to `gravity` while airborne")
      .field("groundOffset", &Player::groundOffset, "centre of the ground probe from the hero's position, units")
      .field("wallOffsetOne", &Player::wallOffsetOne, "centre of the first wall probe from the hero's position, units")
      .field("wallOffsetTwo", &Player::wallOffsetTwo, "centre of the second wall probe from the hero's position, units")
      .field("ceilingOffset", &Player::ceilingOffset, "centre of the ceiling probe from the hero's position, units")
      .state("rb", &Player::rb, "the hero's own body, taken before the first frame")
      .state("inWater", &Player::inWater, "inside a water zone (a trigger on layer 22)")
      .state("destroyedBlock", &Player::destroyedBlock,
             "a brick was broken in this airborne spell (one per spell); cleared on landing")
      .state("touchedBlock", &Player::touchedBlock, "a brick was bumped in this airborne spell; cleared on landing")
      .field("unlimitedPower", &Player::unlimitedPower,
             "powered-up form: survives one hit (then blinks back to normal) and breaks bricks")
      .field("firePower", &Player::firePower, "can throw fireballs; the fire button shows")
      .field("boombPower", &Player::boombPower, "can drop bombs; the bomb button shows and the bomb look is drawn")
      .field("magnetActive", &Player::magnetActive, "coins within 6 units fly to the hero")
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
  rb = gameObject().getComponent<Rigidbody2D>();
  levelManager_ = findObjectOfType<LevelManager>();
  playerSkins_ = findObjectOfType<PlayerSkins>();
  soundManager_ = findObjectOfType<SoundManager>();
  mainCamera_ = mainCamera(scene());

  // The living hero meets enemies, shells and power-ups through triggers and probes only;
  // the dead hero falls through them and through the level.
  PhysicsWorld& physics = scene().physics();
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

  adController_ = findObjectOfType<a>();
}

// ---- per frame ----

void Player::update() {
  if (!rb) return;  // a hero without a body is an authoring error; nothing to drive

  if (!deadlyDamage) {
    if (!pM) moveHorizontal(direction.x);
    applyDrag();
    applyGravity();
  } else if (!deathFallEnded_) {
    rb->setGravityScale(2);
    transform().setParent(nullptr);
    if (mainCamera_) {
      float y = mainCamera_->worldToViewportPoint(transform().position()).y;
      if (y < -0.2f || y > 2.0f) {
        deathFallEnded_ = true;
        rb->setGravityScale(0);
        rb->setVelocity({0, 0});
      }
    }
  }

  if (!deadlyDamage) {
    show(fireButton, firePower);
    show(boombButton, boombPower);
  }

  // Coyote countdown: started once per walk-off and re-armed only by a jump, so landing
  // without jumping leaves the next walk-off without grace. It waits until the hero has stood
  // on the ground, so the drop at a level's start does not spend its first ledge's grace.
  if (isGrounded) hasStood_ = true;
  if (!isGrounded && !isJumping && hasStood_) {
    if (!coyoteStarted_) {
      coyoteStarted_ = true;
      time = coyoteTime;
    }
    time -= this->Component::time().deltaTime();
    coyoteJump_ = time > 0;
  }

  bool introWalk = levelManager_ && levelManager_->move;
  setEmission(walking, ((direction.x != 0 && isGrounded) || introWalk) ? 15.0f : 0.0f);

  probe();
  choosePhase();
}

void Player::probe() {
  PhysicsWorld& physics = scene().physics();
  Vec2 p = transform().position().xy();
  isGrounded = physics.overlapCircle(p + groundOffset, collisionRadius, ground) != nullptr;
  isCeiling = physics.overlapCircle(p + ceilingOffset, collisionRadius, ground) != nullptr;
  isWallOne = physics.overlapCircle(p + wallOffsetOne, wallRadius, ground) != nullptr;
  isWallTwo = physics.overlapCircle(p + wallOffsetTwo, wallRadius, ground) != nullptr;
}

void Player::choosePhase() {
  if (!playerSkins_) return;
  PlayerSkins& skins = *playerSkins_;
  if (deadlyDamage) {
    skins.playerPhase = PlayerPhase::gameOver;
    return;
  }
  bool introWalk = levelManager_ && levelManager_->move;
  if (isGrounded && direction.x == 0 && !introWalk) {
    skins.playerPhase = PlayerPhase::idle;
  } else if ((isGrounded && direction.x != 0) || introWalk) {
    // Entering the run phase shows its next frame at once.
    if (skins.playerPhase != PlayerPhase::run) skins.setTime();
    skins.playerPhase = PlayerPhase::run;
  }
  if (!isGrounded && rb->velocity().y > 1.0f) skins.playerPhase = PlayerPhase::jump;
  if (inWater && !isGrounded)
    skins.playerPhase = (direction.x != 0 || mV) ? PlayerPhase::swimming : PlayerPhase::swimmingIdle;
}

void Player::moveHorizontal(float h) {
  Input& in = input();
  bool leftHeld = in.action(Action::RunLeft);
  bool rightHeld = in.action(Action::RunRight);
  // A release counts only when no other key or button of the action is still held.
  bool leftReleased = in.actionUp(Action::RunLeft);
  bool rightReleased = in.actionUp(Action::RunRight);
  bool jumpPressed = in.actionDown(Action::Jump);

  if (leftHeld || mL) {
    direction.x = -kDrive;
    dir = -1;
  }
  if (rightHeld || mR) {
    direction.x = kDrive;
    dir = 1;
  }
  if (leftReleased || rightReleased) {
    direction.x = 0;
    MStop();
  }
  if (jumpPressed) MJ();
  else if (jumpBuffered_) takeBufferedJump();
  swimKeys();

  // The force uses the drive read before this frame's keys.
  if (!deadlyDamage) rb->addForce(Vec2::right() * (h * moveSpeed));

  if ((h > 0 && !facingRight) || (h < 0 && facingRight)) {
    facingRight = !facingRight;
    transform().setEulerAngles(facingRight ? Vec3(0, 0, 0) : Vec3(0, 180, 0));
  }

  Vec2 v = rb->velocity();
  if (std::fabs(v.x) > maxSpeed) rb->setVelocity({v.x > 0 ? maxSpeed : -maxSpeed, v.y});
  if (mV) rb->setVelocity({rb->velocity().x, moveVertical});
}

void Player::swimKeys() {
  // On a keyboard the arrows swim, as the swim buttons do (W keeps its jump, which does nothing
  // in water); a key's release stops only the swimming the keys started.
  Input& in = input();
  bool up = in.action(Action::SwimUp);
  bool down = in.action(Action::SwimDown);
  if (inWater && up) WMU();
  else if (inWater && down) WMD();
  else if (keySwim_) VStop();
  keySwim_ = inWater && (up || down);
}

void Player::applyDrag() {
  Vec2 v = rb->velocity();
  bool turning = (direction.x > 0 && v.x < 0) || (direction.x < 0 && v.x > 0);
  if (inWater) {
    rb->setGravityScale(isGrounded ? 2.0f : 0.5f);
    return;
  }
  if (isGrounded) {
    if (!isJumping) rb->setLinearDrag((std::fabs(direction.x) < 0.4f || turning) ? linearDrag : 0.0f);
  } else {
    rb->setGravityScale(gravity);
    rb->setLinearDrag(linearDrag * 0.15f);
    if (v.y < 0) rb->setGravityScale(fallM * gravity);
  }
}

void Player::applyGravity() {
  if (inWater) return;
  rb->setGravityScale(gravity);
  if (isGrounded) {
    destroyedBlock = false;
    touchedBlock = false;
    Vec2 v = rb->velocity();
    // Soften the landing of a jump.
    if (isJumping && v.y < 0) rb->setVelocity({v.x, v.y / 6.0f});
    if (rb->velocity().y <= 0) isJumping = false;
  } else {
    rb->setLinearDrag(linearDrag * 0.15f);
    float vy = rb->velocity().y;
    if (vy < 0)
      rb->setGravityScale(fallM * gravity);
    else if (vy > 0)
      rb->setGravityScale(gravity * fallM * 0.5f);
  }
  Vec2 v = rb->velocity();
  if (isGrounded && v.y < -2.0f) rb->setVelocity({v.x, 0});
}

void Player::setEmission(ParticleSystem* p, float rate) {
  if (p) p->setEmissionRate(rate);
}

// ---- buttons ----

void Player::ML() {
  if (levelManager_ && levelManager_->completedLevel) return;
  mL = true;
  dir = -1;
}

void Player::MR() {
  if (levelManager_ && levelManager_->completedLevel) return;
  mR = true;
  dir = 1;
}

void Player::MStop() {
  mL = mR = false;
  if (rb) rb->setVelocity({0, rb->velocity().y});
  direction.x = 0;
}

void Player::MJ() {
  if (!rb) return;
  if (!(isGrounded || coyoteJump_)) {
    // With the jump-buffer assist a press in the air is kept for a moment and taken on
    // landing; without it the press is lost.
    if (!inWater && !(levelManager_ && levelManager_->completedLevel) && assistOn(prefs(), Assist::jumpBuffer)) {
      jumpBuffered_ = true;
      jumpBufferedAt_ = Component::time().time;
    }
    return;
  }
  if (levelManager_ && levelManager_->completedLevel) return;
  if (inWater) return;
  jumpBuffered_ = false;

  setEmission(jumping, 20);
  if (soundManager_) soundManager_->jumpA();

  rb->setVelocity({rb->velocity().x, 0});
  rb->setLinearDrag(0);
  rb->addImpulse(Vec2::up() * jumpForce);

  isJumping = true;
  coyoteStarted_ = false;
  coyoteJump_ = false;
  time = coyoteTime;
  invoke("stopJumpParticles", 0.15f);
}

void Player::takeBufferedJump() {
  // Taken in the first frame the hero may jump, if the press is at most kJumpBuffer old.
  if (Component::time().time - jumpBufferedAt_ > kJumpBuffer + 1e-6) {
    jumpBuffered_ = false;
    return;
  }
  if (isGrounded || coyoteJump_) MJ();
}

void Player::WMU() {
  mV = true;
  moveVertical = 5;
}

void Player::WMD() {
  mV = true;
  moveVertical = -5;
}

void Player::VStop() { mV = false; }

void Player::stopJumpParticles() { setEmission(jumping, 0); }

// ---- contacts ----

void Player::onTriggerEnter(Collider2D& other) {
  const int otherLayer = other.gameObject().layer();
  if (otherLayer == layer::deadlyZone) {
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
    inWater = true;
    if (rb) rb->setLinearDrag(6);
    destroyedBlock = true;  // no brick breaking until the next landing
    show(waterCntrlBtn);
    show(bubbleSpwn);
    hide(jumpBtn);
  }
}

void Player::onTriggerExit(Collider2D& other) {
  if (other.gameObject().layer() != layer::water) return;
  inWater = false;
  mV = false;
  hide(waterCntrlBtn);
  show(jumpBtn);
  hide(bubbleSpwn);
  if (!isGrounded && !deadlyDamage) {
    // Hop out of the water.
    destroyedBlock = false;
    if (rb) rb->addImpulse(Vec2::up() * (jumpForce * 0.5f));
    if (soundManager_) soundManager_->jumpA();
  }
}

// ---- damage, death and exits ----

void Player::gameOver() {
  if ((unkillable && !deadlyDamage && !gameover) || immortal) return;
  if (!deadlyDamage) {
    gameObject().setLayer(layer::deadHero);
    if (rb) {
      rb->setVelocity({0, 0});
      rb->addImpulse(Vec2::up() * 10.0f);
    }
    if (auto* sprite = gameObject().getComponentInChildren<SpriteRenderer>()) sprite->sortingOrder = 20;
    show(panel1);
    show(panel2);
  }
  hide(boombButton);
  hide(fireButton);
  deadlyDamage = true;
}

namespace {
void raisePanel(GameObject* panel) {
  if (!panel) return;
  if (auto* anim = panel->getComponent<Animator>()) anim->setBool("panel", true);
}
}  // namespace

void Player::sceneL() {
  invoke("retry", 0.5f);
  raisePanel(panel1);
}

void Player::retry() {
  // Every third retry (and the first) shows an advertisement.
  auto saving = prefs().batch();
  int d = prefs().getInt("d") - 1;
  prefs().setInt("d", d);
  if (d <= 0) {
    if (adController_) adController_->InterstitialAD();
    prefs().setInt("d", 3);
  }
  invoke("retryLoad", 0.1f);
}

void Player::retryLoad() { loadScene(LevelAddress::savedScene(prefs())); }

void Player::sceneM() {
  invoke("backToMenu", 0.6f);
  raisePanel(panel1);
}

void Player::backToMenu() { loadScene(0); }

void Player::secLocBtn() {
  secLocTp = true;
  log().write("start");
}

void Player::setAmount() {
  if (!fireButton) return;
  if (auto* image = fireButton->getComponent<Image>()) image->setFillAmount(1);
}

void Player::setBoombFillAmount() {
  if (bM) bM->setFillAmount();
}

}  // namespace bh
