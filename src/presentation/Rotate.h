#pragma once
// Spins its object about its own z axis (out of the screen) at a constant rate.
#include "engine/Component.h"

namespace bh {

class Rotate : public Component {
  BH_COMPONENT(Rotate)
 public:
  float speed = 0;  // degrees per second; negative turns the other way

  void update() override;
};

}  // namespace bh
