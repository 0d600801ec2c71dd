#pragma once
// A decoration that drifts sideways at a constant speed and wraps around the camera.
#include "engine/Component.h"

namespace bh {

class ParallaxScroling : public Component {
  BH_COMPONENT(ParallaxScroling)
 public:
  float directionX = 0;
  float backGroundMove = 0;
  float offsetX = 13;
  float direction = 0;

  void start() override;
  void update() override;

 private:
  GameObject* cameraObject_ = nullptr;
};

}  // namespace bh
