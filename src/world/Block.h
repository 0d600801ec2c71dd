#pragma once
// The question block: a solid tile the hero bumps from below. A bump releases its drop (a coin,
// one of a run of four coins, or one of the three power-ups), bounces the block, shakes the
// camera, stops the hero's rise and puts the block on layer 12 for 0.05 s, so that whatever
// stands on it can react. Used up, it shows its empty sprite and ignores further bumps. The drop
// never depends on the hero's power.
#include <vector>

#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"

namespace bh {

class Player;

enum class BlockDrop { coin = 0, multicoin = 1, powerUp = 2, powerUpFire = 3, powerUpBoomb = 4 };
BH_ENUM_NAMES(BlockDrop, "coin", "multicoin", "powerUp", "powerUpFire", "powerUpBoomb")

enum class BlockDropType { box = 0, block = 1 };
BH_ENUM_NAMES(BlockDropType, "box", "block")

class Block : public Component {
  BH_COMPONENT(Block)
 public:
  static constexpr float kBumpedSeconds = 0.05f;  // on layer 12 after a bump
  static constexpr float kBounceHeight = 0.4f;
  static constexpr float kBounceScale = 1.2f;
  static constexpr int kMulticoins = 4;

  BlockDrop blockDrop = BlockDrop::coin;
  BlockDropType blockDropType = BlockDropType::box;
  std::vector<Sprite> sprites;
  Sprite brickBlock;
  Sprite emptyBlock;
  float time = 0.02f;
  float moveSpeed = 2.5f;
  float scaleSpeed = 1.4f;
  float collisionRadius = 0.35f;
  LayerMask layer;
  Vec2 blockOffset{0, -0.3f};
  const Template* powerUp = nullptr;
  const Template* powerUpFire = nullptr;
  const Template* powerUpBoomb = nullptr;
  const Template* coin = nullptr;

  void nextFrame();
  void resetLayer();
  void spawnCoin();
  // Used up without giving its drop (its coins were counted before a retry from a checkpoint):
  // shows `emptyBlock` and ignores bumps from now on.
  void useUp();

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void bump();
  void makeEmpty();
  void spawnPickup(const Template* t);
  void bounce(float dt);

  SpriteRenderer* spriteRenderer_ = nullptr;
  bool isBouncing_ = false;
  bool bounceRising_ = false;
  bool bounceFalling_ = false;
  bool isHit_ = false;
  bool isEmpty_ = false;
  bool isBumped_ = false;
  Vec3 startPosition_;
  Vec3 startScale_{1, 1, 1};
  Player* player_ = nullptr;
  int coinsLeft_ = kMulticoins;
  int frameIndex_ = 0;
};

}  // namespace bh
