#pragma once
// The floating points sign created where points were earned: drifts up, fades, goes.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"

namespace bh {

class ScoreSign : public Component {
  BH_COMPONENT(ScoreSign)
 public:
  std::vector<Sprite> amounts;
  int i = 0;

  void start() override;
  void update() override;

 private:
  SpriteRenderer* spriteRenderer_ = nullptr;
};

}  // namespace bh
