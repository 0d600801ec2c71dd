#pragma once
// A menu decoration that strolls to and fro: it walks `speed` units per second between `minX`
// and `maxX`, turns round at either end (mirrored, as a left-facing object is), and steps
// through its `frames` every `frameTime` seconds. The hero and the walker on the menu's
// ground are two of them.
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace bh {

class SpriteRenderer;

class MenuWalker : public Component {
  BH_COMPONENT(MenuWalker)
 public:
  std::vector<Sprite> frames;
  float frameTime = 0.1f;
  float speed = 1.5f;
  float minX = -5, maxX = 5;
  bool artFacesRight = true;  // which way the sprites face as drawn
  bool walkingRight = true;
  SpriteRenderer* sprite = nullptr;  // its own SpriteRenderer when not set

  void nextFrame();

  void start() override;
  void update() override;

 private:
  void face();
  int frameIndex_ = 0;
};

}  // namespace bh
