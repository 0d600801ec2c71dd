#pragma once
// A brick: a solid tile that breaks. `brick` breaks under the powered hero's head or a sliding
// shell (the small hero only loses most of its rise against it); `bomb` has a fuse that the
// hero's bump (in any form) or a fireball lights, and explodes 2 s later (at once when a
// sliding shell hits it), and it swallows the fireballs that enter it; `monster` releases its
// enemy, popping up, when the powered hero bumps it. Breaking throws debris, gives 100 points
// with a sign and plays the brick sound. Each brick reacts once.
#include <vector>

#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"

namespace bh {

class Player;

enum class BrickType { brick = 0, bomb = 1, monster = 2 };
BH_ENUM_NAMES(BrickType, "brick", "bomb", "monster")

class BrickBlock : public Component {
  BH_COMPONENT(BrickBlock)
 public:
  static constexpr int kPoints = 100;
  static constexpr int kSign = 1;
  static constexpr float kDamping = 0.25f;      // the hero keeps this part of its rise
  static constexpr float kFuseSeconds = 2;
  static constexpr float kFuseFrameSeconds = 0.2f;
  static constexpr float kRemoveAfterBreak = 0.03f;
  static constexpr float kReleaseUp = 4;        // upward impulse on the released enemy
  static constexpr float kShellBelow = 0.25f;   // a shell lower than this above the brick's centre breaks it
  static constexpr int kFuseRestFrame = 2;      // bombAnim's frame shown until the fuse is lit

  std::vector<Sprite> bombAnim;
  BrickType type = BrickType::brick;
  LayerMask layer;
  LayerMask fireballLayer;
  bool isTouched = false;
  bool shell = false;
  bool fireball = false;
  Vec2 blockOffset;
  Vec2 offset;
  float collisionRadius = 0;
  float blockRadius = 0;
  const Template* debris = nullptr;
  const Template* debrisEffect = nullptr;
  const Template* enemy = nullptr;
  bool once = false;
  const Template* scoreS = nullptr;
  const Template* explosion = nullptr;

  void nextFrame();
  void explode();
  void breakBrick();

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision2D& c) override;
  void onCollisionStay(const Collision2D& c) override;
  void onTriggerEnter(Collider2D& other) override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void react();
  void dampHero();
  // Debris, points and sound; `shakes` jolts the camera too (a blow or a blast, not a monster
  // let out).
  void shatter(bool shakes);
  void swallowFireball(GameObject& other);
  Player* player_ = nullptr;
  SpriteRenderer* spriteRenderer_ = nullptr;
  int frameIndex_ = 0;
};

// Throws four debris pieces apart, in two mirrored pairs, when it starts.
class DestroyedBlockEffect : public Component {
  BH_COMPONENT(DestroyedBlockEffect)
 public:
  const Template* blockDebris = nullptr;
  Vec2 v1;
  Vec2 v2;

  void start() override;
  void checkAuthoring(AuthoringCheck& check) const override;
};

// A tile that dissolves: 1 s after the hero first touches it, it fades away and is gone.
class FadeOutBrick : public Component {
  BH_COMPONENT(FadeOutBrick)
 public:
  static constexpr float kDelay = 1;
  static constexpr float kGoneAlpha = 0.05f;

  float fadeOutSpeed = 0;
  float radius = 0;
  Vec2 offset;
  LayerMask player;
  bool check = false;
  bool fadeOut = false;

  void startFade();

  void start() override;
  void update() override;

 private:
  SpriteRenderer* spriteRenderer_ = nullptr;
};

}  // namespace bh
