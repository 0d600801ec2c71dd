#pragma once
// Loops a sprite animation on the object's own sprite display at 0.2 s per frame.
#include <vector>

#include "engine/Component.h"

namespace bh {

class SpriteRenderer;

class MiniIntro : public Component {
  BH_COMPONENT(MiniIntro)
 public:
  static constexpr float kFrameSeconds = 0.2f;
  std::vector<Sprite> sprites;
  SpriteRenderer* e = nullptr;  // fetched before the first frame
  int eI = 0;                   // index of the frame shown

  void start() override;
  void nextFrame();
};

}  // namespace bh
