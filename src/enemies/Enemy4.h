#pragma once
// The fish (spawner kind fish): it swims back and forth between walls (over ledges and through
// other enemies), hurts the hero it touches, and cannot be stomped. A fireball or its death-zone
// probe kills it: it turns upside down, is pushed up and falls fading, for 50 points.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Physics.h"
#include "enemies/EnemyContract.h"

namespace bh {

class Player;

class Enemy4 : public Component {
  BH_COMPONENT(Enemy4)
 public:
  static constexpr EnemyScore kScore{50, 0};
  static constexpr float kRemoveAfterDeath = 1.6f;

  float radius = 0;
  float checkRadius = 0;
  float deathZoneCheckRadius = 0;
  float speed = 0;
  LayerMask layer, checkLayer, deathZoneLayer;
  Vec2 wallOffset, checkOffset, checkDeathZoneOffset;
  bool faceRight = false;
  float time = 0;
  std::vector<Sprite> sprites;
  const Template* scoreS = nullptr;
  AudioClip splashSound;  // played as it dies

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(Collider2D& other) override { onContact(other.gameObject()); }
  void onCollisionEnter(const Collision2D& c) override { onContact(*c.gameObject); }
  void checkAuthoring(AuthoringCheck& check) const override;

  void enemyDeath();
  void nextFrame();

 private:
  void turnAround();
  void onContact(GameObject& other);

  bool isTouchingWall_ = false;
  bool isPlayerTouching_ = false;
  bool isInDeathZone_ = false;
  bool isDying_ = false;
  Rigidbody2D* rb_ = nullptr;
  SpriteRenderer* spriteRenderer_ = nullptr;
  Player* player_ = nullptr;
  int frameIndex_ = 0;
};

}  // namespace bh
