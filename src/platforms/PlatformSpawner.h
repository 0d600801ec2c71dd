#pragma once
// Creates a platform from a template at its own position every `delay` seconds (after a start
// delay) and moves every platform it made steadily up or down; a platform is removed once it
// is half a view beyond the camera's edge in its direction of travel, or, with a `travel` set,
// once it is that far from the spawner (a lift in a level band stacked under another keeps its
// riders in their own band).
#include <vector>

#include "engine/Component.h"

namespace bh {

class Camera;

enum class SpawnDirection : int32_t { up = 0, down = 1 };
BH_ENUM_NAMES(SpawnDirection, "up", "down")

class PlatformSpawner : public Component {
  BH_COMPONENT(PlatformSpawner)
 public:
  SpawnDirection direct = SpawnDirection::up;
  float speed = 0;
  float delay = 0;
  float delayBeforeStart = 0;
  float travel = 0;
  const Template* platform = nullptr;
  std::vector<ObjectRef> platforms;

  void startSpawning();

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  float spawnTimer_ = 0;
  Camera* mainCamera_ = nullptr;
  bool isStarted_ = false;
};

}  // namespace bh
