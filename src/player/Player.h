#pragma once
// The hero's controller: turns the touch buttons and the keyboard into motion of its body,
// probes ground, ceiling and walls, keeps the dust emitters in step and tells the skin the
// movement phase. It is the component that holds the hero's parts and registers their fields
// under the names scene data and replays use:
// - motion (player/PlayerMotion.h): the frame's drive, jump, swim, drag and gravity rules as a
//   step without a scene; this gathers its inputs and applies its body commands;
// - powers (player/PlayerPowers.h): the powered form, fire, bombs and the magnet, and the hit
//   rule's decision; pickups call its grants;
// - life (player/PlayerLife.h): the blink after a hit and the death fall.
// The game-over panel's operations hand their steps to the level flow (level/GameOverFlow.cpp).
// Enemies and hazards hurt it through the hit rule (player/HitRule.h).
#include "engine/Component.h"
#include "player/PlayerMotion.h"
#include "player/PlayerPowers.h"

namespace bh {

class BoombBtn;
class Camera;
class Collider2D;
class ParticleSystem;
class PlayerSkins;
class Rigidbody2D;

// A key or button that presses an interface button or jumps is held down.
bool pressKeyHeld(const Input& in);

class Player : public Component {
  BH_COMPONENT(Player)
 public:
  LayerMask ground;
  MotionTuning tuning;  // registered under its members' own names
  MotionState motion;   // the same: `direction` (x: the drive), `dir`, `facingRight`, `time`, ...
  float collisionRadius = 0;
  float wallRadius = 0;
  bool isGrounded = false;
  bool isWallOne = false, isWallTwo = false;
  bool isCeiling = false;
  Vec2 groundOffset, wallOffsetOne, wallOffsetTwo, ceilingOffset;
  Rigidbody2D* rb = nullptr;
  bool inWater = false;
  PlayerPowers powers;
  bool unkillable = false, deadlyDamage = false, gameover = false;
  bool pM = false;
  ParticleSystem* walking = nullptr;
  ParticleSystem* jumping = nullptr;
  int powerUps = 0, enemy = 0, shell = 0, player = 0, playerGameOver = 0;
  GameObject* panel1 = nullptr;
  GameObject* panel2 = nullptr;
  GameObject* fireButton = nullptr;
  GameObject* boombButton = nullptr;
  GameObject* waterCntrlBtn = nullptr;
  GameObject* jumpBtn = nullptr;
  GameObject* bubbleSpwn = nullptr;
  bool secLocTp = false;
  bool immortal = false;
  BoombBtn* bM = nullptr;

  // Touch button operations.
  void ML();
  void MR();
  void MStop();
  void MJ();
  void WMU();
  void WMD();
  void VStop();
  // Damage, death and exits.
  void gameOver();
  void sceneL();
  void sceneM();
  void secLocBtn();
  void setAmount();
  void setBoombFillAmount();
  // Scheduled steps.
  void showGameOver();
  void stopJumpParticles();
  void retry();
  void retryLoad();
  void backToMenu();

  // The game-over panel came up while a press key was held: its buttons wait for the release.
  bool gameOverPanelWaits = false;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;
  void onTriggerExit(Collider2D& other) override;

 private:
  void probe();
  void choosePhase();
  void fallDead();  // the death fall (player/PlayerLife.h)
  void setEmission(ParticleSystem* p, float rate);
  // The motion step (player/PlayerMotion.h): its inputs gathered, its result applied.
  MotionInput motionInput() const;
  void applyMotion(const MotionStep& step);

  bool deathFallEnded_ = false;
  PlayerSkins* playerSkins_ = nullptr;
  Camera* mainCamera_ = nullptr;
};

}  // namespace bh
