#pragma once
// The path flyer: it flies for ever round a closed loop of waypoints at `speed` units per
// second, facing the way it goes, with a looping animation. It has no contact logic of its
// own: its layer (the hazard layer, 15) or other components on its template decide what it does
// to the hero.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Enemy7 : public Component {
  BH_COMPONENT(Enemy7)
 public:
  static constexpr float kFrameSeconds = 0.2f;

  std::vector<GameObject*> target;
  std::vector<Sprite> Animation;
  int i = 0;
  float speed = 0;
  Vec2 pos;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

  void nextFrame();

 private:
  int frameIndex_ = 0;
};

}  // namespace bh
