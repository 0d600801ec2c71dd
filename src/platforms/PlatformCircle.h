#pragma once
// The circling platform: creates a platform from a template and moves it round a circle about
// its own position. The platform itself never turns; it follows a point that circles.
#include "engine/Component.h"

namespace bh {

class PlatformCircle : public Component {
  BH_COMPONENT(PlatformCircle)
 public:
  const Template* platform = nullptr;
  float radius = 0;
  float rotateSpeed = 0;
  float speed = 0;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  GameObject* orbitPoint_ = nullptr;
  GameObject* pivot_ = nullptr;
  ObjectRef platformObject_;
};

}  // namespace bh
