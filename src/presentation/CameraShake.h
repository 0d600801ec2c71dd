#pragma once
// Jolts the main camera for a short time when another component raises `shake`. Put it on
// "Main Camera" after CameraFollow, so that each jolt lands on top of the follow step.
#include "engine/Component.h"

namespace bh {

class CameraShake : public Component {
  BH_COMPONENT(CameraShake)
 public:
  float power = 0;
  float duration = 0;
  float slowDownAmount = 1.0f;
  bool shake = false;
  Transform* camera_ = nullptr;

  void start() override;
  void update() override;

 private:
  float initialDuration_ = 0;
};

}  // namespace bh
