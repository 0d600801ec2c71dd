#include "player/Player.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ui.h"
#include "level/LevelManager.h"
#include "menus/Ads.h"
#include "player/PlayerSkins.h"
#include "presentation/SoundManager.h"

namespace bh {

namespace {
constexpr int kSolidLayer = 8;
constexpr int kDeadLayer = 20;
constexpr int kDeadlyZoneLayer = 14;
constexpr int kHazardLayer = 15;
constexpr int kWaterLayer = 22;
constexpr float kDrive = 6.0f;

void show(GameObject* o, bool visible) {
  if (o) o->setActive(visible);
}
}  // namespace

void Player::describe(ClassBuilder<Player>& c) {
  c.field("ground", &Player::ground)
      .field("direction", &Player::direction)
      .field("facingRight", &Player::facingRight)
      .field("collisionRadius", &Player::collisionRadius)
      .field("wallRadius", &Player::wallRadius)
      .field("coyoteTime", &Player::coyoteTime)
      .field("time", &Player::time)
      .field("dir", &Player::dir)
      .field("coyoteStarted", &Player::coyoteStarted_)
      .field("coyoteJump", &Player::coyoteJump_)
      .field("mL", &Player::mL)
      .field("mR", &Player::mR)
      .field("mV", &Player::mV)
      .field("isGrounded", &Player::isGrounded)
      .field("isJumping", &Player::isJumping)
      .field("isWallOne", &Player::isWallOne)
      .field("isWallTwo", &Player::isWallTwo)
      .field("isCeiling", &Player::isCeiling)
      .field("moveSpeed", &Player::moveSpeed)
      .field("maxSpeed", &Player::maxSpeed)
      .field("moveVertical", &Player::moveVertical)
      .field("jumpForce", &Player::jumpForce)
      .field("gravity", &Player::gravity)
      .field("linearDrag", &Player::linearDrag)
      .field("fallM", &Player::fallM)
      .field("groundOffset", &Player::groundOffset)
      .field("wallOffsetOne", &Player::wallOffsetOne)
      .field("wallOffsetTwo", &Player::wallOffsetTwo)
      .field("ceilingOffset", &Player::ceilingOffset)
      .field("rb", &Player::rb)
      .field("inWater", &Player::inWater)
      .field("destroyedBlock", &Player::destroyedBlock)
      .field("touchedBlock", &Player::touchedBlock)
      .field("unlimitedPower", &Player::unlimitedPower)
      .field("firePower", &Player::firePower)
      .field("boombPower", &Player::boombPower)
      .field("magnetActive", &Player::magnetActive)
      .field("unkillable", &Player::unkillable)
      .field("deadlyDamage", &Player::deadlyDamage)
      .field("gameover", &Player::gameover)
      .field("pM", &Player::pM)
      .field("walking", &Player::walking)
      .field("jumping", &Player::jumping)
      .field("powerUps", &Player::powerUps)
      .field("enemy", &Player::enemy)
      .field("shell", &Player::shell)
      .field("player", &Player::player)
      .field("playerGameOver", &Player::playerGameOver)
      .field("panel1", &Player::panel1)
      .field("panel2", &Player::panel2)
      .field("fireButton", &Player::fireButton)
      .field("boombButton", &Player::boombButton)
      .field("waterCntrlBtn", &Player::waterCntrlBtn)
      .field("jumpBtn", &Player::jumpBtn)
      .field("bubbleSpwn", &Player::bubbleSpwn)
      .field("deathFallEnded", &Player::deathFallEnded_)
      .field("secLocTp", &Player::secLocTp)
      .field("immortal", &Player::immortal)
      .op("ML", &Player::ML)
      .op("MR", &Player::MR)
      .op("MStop", &Player::MStop)
      .op("MJ", &Player::MJ)
      .op("WMU", &Player::WMU)
      .op("WMD", &Player::WMD)
      .op("VStop", &Player::VStop)
      .op("gameOver", &Player::gameOver)
      .op("sceneL", &Player::sceneL)
      .op("sceneM", &Player::sceneM)
      .op("secLocBtn", &Player::secLocBtn)
      .op("setAmount", &Player::setAmount)
      .op("stopJumpParticles", &Player::stopJumpParticles)
      .op("retry", &Player::retry)
      .op("retryLoad", &Player::retryLoad)
      .op("backToMenu", &Player::backToMenu);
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
  physics.ignoreLayerCollision(kSolidLayer, playerGameOver);
  physics.ignoreLayerCollision(10, playerGameOver);
  physics.ignoreLayerCollision(17, playerGameOver);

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
  // without jumping leaves the next walk-off without grace.
  if (!isGrounded && !isJumping) {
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
  bool leftHeld = in.getKey(Key::A) || in.getKey(Key::Left);
  bool rightHeld = in.getKey(Key::D) || in.getKey(Key::Right);
  // A key of a pair counts as released only when its partner is not still held.
  bool leftReleased = (in.getKeyUp(Key::A) && !in.getKey(Key::Left)) || (in.getKeyUp(Key::Left) && !in.getKey(Key::A));
  bool rightReleased =
      (in.getKeyUp(Key::D) && !in.getKey(Key::Right)) || (in.getKeyUp(Key::Right) && !in.getKey(Key::D));
  bool jumpPressed = in.getKeyDown(Key::W) || in.getKeyDown(Key::Up) || in.getKeyDown(Key::Space);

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
  bool up = in.getKey(Key::Up);
  bool down = in.getKey(Key::Down) || in.getKey(Key::S);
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
  if (!(isGrounded || coyoteJump_)) return;
  if (levelManager_ && levelManager_->completedLevel) return;
  if (inWater) return;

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
  int layer = other.gameObject().layer();
  if (layer == kDeadlyZoneLayer) {
    gameover = true;
    log().write("deadly damage");
    gameOver();
  } else if (layer == kHazardLayer) {
    if (!unlimitedPower) {
      log().write("dead ");
      gameOver();
    } else if (!unkillable) {
      log().write("damage");
      if (playerSkins_) playerSkins_->damaged = true;
    }
  } else if (layer == kWaterLayer) {
    inWater = true;
    if (rb) rb->setLinearDrag(6);
    destroyedBlock = true;  // no brick breaking until the next landing
    show(waterCntrlBtn, true);
    show(bubbleSpwn, true);
    show(jumpBtn, false);
  }
}

void Player::onTriggerExit(Collider2D& other) {
  if (other.gameObject().layer() != kWaterLayer) return;
  inWater = false;
  mV = false;
  show(waterCntrlBtn, false);
  show(jumpBtn, true);
  show(bubbleSpwn, false);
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
    gameObject().setLayer(kDeadLayer);
    if (rb) {
      rb->setVelocity({0, 0});
      rb->addImpulse(Vec2::up() * 10.0f);
    }
    if (auto* sprite = gameObject().getComponentInChildren<SpriteRenderer>()) sprite->sortingOrder = 20;
    show(panel1, true);
    show(panel2, true);
  }
  show(boombButton, false);
  show(fireButton, false);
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

void Player::retryLoad() { loadScene(prefs().getInt("sceneLvl")); }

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

}  // namespace bh
