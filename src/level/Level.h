#pragma once
// A level zone: a trigger area for one of the scene's five levels. Sets the camera height at
// start for the saved level, and when the living hero first enters, wakes the zone's content,
// turns its coin placeholders into coins, tells its flag the level number and applies its
// theme. Everything the map places inside the zone sleeps until then (see awake), unless the
// scene starts in this level.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Flag;
class LevelManager;

enum class LevelBackground { land = 0, cave = 1, water = 2, castle = 3, desert = 4 };
BH_ENUM_NAMES(LevelBackground, "land", "cave", "water", "castle", "desert")

class Level : public Component {
  BH_COMPONENT(Level)
 public:
  int level = 0;
  int levelInGame = 0;
  std::vector<ObjectRef> Objects;
  LevelBackground background = LevelBackground::land;
  Flag* flag = nullptr;
  bool customCameraPosition = false;
  int number = 0;

  void placeCustomCamera();

  void awake() override;
  void start() override;
  void onTriggerEnter(Collider2D& other) override;

 private:
  std::vector<GameObject*> sleepers_;
  LevelManager* levelManager_ = nullptr;
  GameObject* mainCameraObject_ = nullptr;
  bool entered_ = false;
};

}  // namespace bh
