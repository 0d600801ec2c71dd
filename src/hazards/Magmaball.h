#pragma once
// A launched magma ball: thrown up by its spawner, it falls back under gravity. It shows
// `sprites1` while it moves fast and `sprites2` while it is slow near the top of its arc, is
// drawn upside down once it falls, hurts the hero by the hit rule in every frame its probe finds
// the hero, and removes itself below the bottom of the camera's view once upside down, and in
// any case 3 seconds after it was made.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Camera;
class Player;
class Rigidbody2D;
class SpriteRenderer;

class Magmaball : public Component {
  BH_COMPONENT(Magmaball)
 public:
  static constexpr float kLifetime = 3.0f;   // seconds, wherever it is then
  static constexpr float kSlowSpeed = 2.0f;  // |vertical velocity| below this shows the slow frames

  std::vector<Sprite> sprites1;
  std::vector<Sprite> sprites2;
  float time = 0;
  float checkRadius = 0;
  LayerMask layer;
  Vec2 playerOffset;

  void fastFrame();
  void slowFrame();

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  bool upsideDown() const;

  Rigidbody2D* rb_ = nullptr;
  SpriteRenderer* spriteRenderer_ = nullptr;
  int frameIndex_ = 0;
  bool isSlow_ = false;
  Camera* mainCamera_ = nullptr;
  bool isHit_ = false;
  Player* player_ = nullptr;
};

}  // namespace bh
