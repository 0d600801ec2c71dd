#pragma once
// The torpedo launcher (spawner kind torpedo): while it is on screen and the hero passes close
// above it (or below it, for a downward launcher: `upDown` false), it releases a `torpedo` and
// waits out its cool-down of `time` seconds. It does nothing while the hero is game over.
#include "engine/Component.h"

namespace bh {

class Camera;
class Player;

class Enemy8Spawner : public Component {
  BH_COMPONENT(Enemy8Spawner)
 public:
  static constexpr float kReachX = 7;    // the hero within 7 units to either side
  static constexpr float kReachY = 2.8f; // and less than 2.8 above (or below) it

  bool upDown = false;
  float time = 0;
  bool canSpawn = false;
  const Template* torpedo = nullptr;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  bool heroInReach() const;

  float cooldownTimer_ = 0;
  Player* player_ = nullptr;
  Camera* mainCamera_ = nullptr;
};

}  // namespace bh
