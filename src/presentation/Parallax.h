#pragma once
// A background layer, one sprite wide and repeated, that follows the camera at a fraction of
// its motion and jumps by its own width to stay under it.
#include "engine/Component.h"

namespace bh {

class Parallax : public Component {
  BH_COMPONENT(Parallax)
 public:
  float length = 0;
  float startpos = 0;
  GameObject* cam = nullptr;
  float parallaxEffectX = 0;

  void start() override;
  void update() override;
};

}  // namespace bh
