#pragma once
// Moves the camera with the hero horizontally between two bounds and, in water levels,
// vertically within a band; holds still once the hero is dead. No smoothing.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Player;

class CameraFollow : public Component {
  BH_COMPONENT(CameraFollow)
 public:
  float minX = 0, maxX = 0;
  float minY = 0, maxY = 0;
  float y = 0;
  Vec3 offset;
  Vec3 newCoord;
  bool water = false;
  std::vector<GameObject*> parallax;

  void start() override;
  void update() override;

 private:
  Player* player_ = nullptr;
};

}  // namespace bh
