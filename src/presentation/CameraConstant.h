#pragma once
// Keeps the view's width constant (or blends towards the authored size) when the screen's
// aspect ratio changes after the level has started.
#include "engine/Component.h"
#include "engine/Render.h"

namespace bh {

class CameraConstant : public Component {
  BH_COMPONENT(CameraConstant)
 public:
  Vec2 defaultResolution;
  float WidthOfHeigh = 0;

  void start() override;
  void update() override;

 private:
  Camera* targetCamera_ = nullptr;
  float initialSize_ = 0;
  float targetAspect_ = 1;
};

}  // namespace bh
