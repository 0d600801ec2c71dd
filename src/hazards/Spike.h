#pragma once
// A fixed spike trap with a looping frame animation. It hurts the hero by the hit rule in every
// frame the hero overlaps its probe circle, and a fireball that flies into it bursts (the spike
// is unharmed).
#include <vector>

#include "engine/Component.h"

namespace bh {

class Player;
class SpriteRenderer;

class Spike : public Component {
  BH_COMPONENT(Spike)
 public:
  bool playerChecked = false;
  Vec2 checkOffset;
  float checkRadius = 0;
  LayerMask checkLayer;
  float time = 0;
  std::vector<Sprite> sprites;
  const Template* hitEffect = nullptr;

  void nextFrame();

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  Player* player_ = nullptr;
  int frameIndex_ = 0;
  SpriteRenderer* spriteRenderer_ = nullptr;
};

}  // namespace bh
