#pragma once
// The bomb walker (spawner kind bomb): it patrols and turns at walls and ledges, but never hurts
// by touch. Landing on it bounces the hero high; fireballs clang off it. While the hero stays
// within `minDistance` its fuse burns (its fuse frames play) and after `timeP` seconds it
// explodes, leaving its `explosion` in its place; a sliding shell touching it sets it off at
// once. A block bumped under it knocks it straight up for 150 points; then it never explodes.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Physics.h"
#include "enemies/EnemyContract.h"

namespace bh {

class Player;

class Enemy6 : public Component {
  BH_COMPONENT(Enemy6)
 public:
  static constexpr EnemyScore kScore{150, 2};
  static constexpr float kRemoveAfterDeath = 2;
  static constexpr float kFadeRate = 2;          // dying: alpha lerps to 0 by 2 x frame time
  static constexpr float kBounceFall = -1;       // the hero must fall faster than this to bounce
  static constexpr float kBounceImpulse = 13;
  static constexpr float kEffectAbove = 0.4f;    // the bounce's spark, above the bomb

  float distance = 0;
  float radius = 0;
  float wallRadius = 0;
  float rad = 0;
  float checkBlockRad = 0;
  float time = 0;
  float speed = 0;
  float minDistance = 0;
  float timeP = 0;
  const Template* explosion = nullptr;
  const Template* hitEffect = nullptr;
  const Template* scoreS = nullptr;
  LayerMask playerLayer, shellLayer, wallLayer, blockLayer, ground;
  Vec2 offset, wallOffset, groundOffset;
  std::vector<Sprite> sprites;
  std::vector<Sprite> activeSprites;
  bool faceRight = false;
  AudioClip fuseSound;    // played as the fuse catches
  AudioClip bounceSound;  // played when the hero bounces off it

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override { onContact(other.gameObject()); }
  void onCollisionEnter(const Collision2D& c) override { onContact(*c.gameObject); }
  void checkAuthoring(AuthoringCheck& check) const override;

  void enemyDeath();
  void nextFrame();
  void nextFuseFrame();

 private:
  void refreshProbes();
  void turnAround();
  void knockOff();
  void burnFuse(float dt);
  void onContact(GameObject& other);

  Player* player_ = nullptr;
  Rigidbody2D* rb_ = nullptr;
  bool isShellTouching_ = false;
  bool isTouchingWall_ = false;
  bool isFuseLit_ = false;
  bool isPlayerTouching_ = false;
  bool isBlockHit_ = false;
  bool isGroundAhead_ = false;
  int frameIndex_ = 0;
  int fuseFrame_ = 0;
  SpriteRenderer* spriteRenderer_ = nullptr;
  float fuseTime_ = 0;
  bool isDying_ = false;
  bool isKnockedOff_ = false;
};

}  // namespace bh
