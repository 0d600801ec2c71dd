#pragma once
// The shelled walker. It walks and turns like the other walkers; a stomp (the hero falling
// faster than 3 units/s from above) makes it withdraw into its shell and lie still, safe to
// touch; a second later it shakes for half a second and walks on. A hero who touches the
// resting shell kicks it: it slides at 8 units/s the way the hero faces, on layer 16, turning
// only at walls, knocking off the enemies it runs into, breaking bricks and setting off what
// reacts to that layer. A sliding shell hurts the hero, except for 0.35 s after each kick or
// stomp. Fireballs clang off it; bomb blasts and other sliding shells knock it off; a block
// bumped under a walking or resting one kills it; so does the death zone.
#include <vector>

#include "engine/Component.h"
#include "enemies/EnemyContract.h"
#include "enemies/EnemyProbes.h"

namespace bh {

class Player;
class Rigidbody2D;
class SpriteRenderer;

class Enemy2 : public Component {
  BH_COMPONENT(Enemy2)
 public:
  static constexpr EnemyScore kScore{150, 2};
  static constexpr float kStompSpeed = -3.0f;     // falling faster than this stomps or kicks from above
  static constexpr float kEffectSpeed = -2.0f;    // the hit effect shows above it when the hero falls faster
  static constexpr float kKickSpeed = 8;          // units/s of a kicked shell
  static constexpr float kKickFront = 0.6f;       // where a kicked shell's forward probes sit
  static constexpr float kSafeSeconds = 0.35f;
  static constexpr float kWakeAfter = 1;          // seconds from a stomp to the shaking
  static constexpr float kShakeReach = 0.1f;
  static constexpr float kSpinPace = 2.5f;        // spin frames come this many times faster than walk frames
  static constexpr float kRemoveAfterDeath = 1.8f;
  static constexpr float kDeathPushUp = 4;        // the dying push; a knock-off makes it 6

  bool faceRight = false;
  float time = 0;
  std::vector<Sprite> sprites;
  std::vector<Sprite> spritesShellSpin;
  float speed = 0;
  float lastSpeed = 0;
  EnemyProbes probes;     // radii, masks, offsets and results (registered under this class's names)
  LayerMask brickLayer;
  bool isTouchedBrickWall = false;
  bool inShellMove = false;  // kicked and sliding; never cleared
  bool inShell = false;
  bool safe = false;
  const Template* hitEffect = nullptr;
  const Template* scoreS = nullptr;
  AudioClip stompSound;  // played on its own AudioSource at a stomp
  AudioClip kickSound;   // ... at a kick
  AudioClip knockSound;  // ... when it is knocked off

  void nextWalkFrame();
  void nextSpinFrame();
  void endSafeTime();
  void startWaking();

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;
  void onCollisionEnter(const Collision2D& c) override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void turnAround();
  void knockOff();
  void die();
  void stomp();
  void kick();
  void dyingStep(float dt);
  void wakingStep(float dt);
  void spawnHitEffect();
  void onContact(GameObject& other, bool solid);

  Player* player_ = nullptr;
  int walkFrame_ = 0;
  int spinFrame_ = 0;
  int knockDirection_ = 0;
  int knockUpForce_ = 4;
  bool isKicked_ = false;
  bool isWaking_ = false;
  Rigidbody2D* rb_ = nullptr;
  SpriteRenderer* spriteRenderer_ = nullptr;
  bool isDying_ = false;
  bool deathPushDone_ = false;
  bool diedInDeathZone_ = false;
  Vec3 shakeOrigin_;
  float wakeShakeTime_ = 0.5f;
  float wakeShakeTimeStart_ = 0;
  float wakeShakeDecay_ = 1;
};

}  // namespace bh
