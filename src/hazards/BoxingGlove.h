#pragma once
// A spring-loaded glove fixed in the level: when the hero comes within reach of its fist it
// plays its punch and knocks the hero away up, down, left or right. It never hurts; it throws.
// It turns itself to face its direction before the first frame and cannot punch again until the
// punch animation has ended.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Player;
class SpriteRenderer;

enum class GloveDirection : int32_t { up = 0, down = 1, left = 2, right = 3 };
BH_ENUM_NAMES(GloveDirection, "up", "down", "left", "right")

class BoxingGlove : public Component {
  BH_COMPONENT(BoxingGlove)
 public:
  GloveDirection direction = GloveDirection::up;
  float speed = 0;
  float jumpForce = 0;
  std::vector<Sprite> sprites;
  SpriteRenderer* sr = nullptr;
  float radius = 0;
  Vec2 offset;
  LayerMask playerLayer;

  void punchFrame();

  void start() override;
  void fixedUpdate() override;

 private:
  int frameIndex_ = 0;
  bool isHit_ = false;
  Player* player_ = nullptr;
};

}  // namespace bh
