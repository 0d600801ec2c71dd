#pragma once
// A marker where an enemy is to appear: when its position comes within 10 % of a view width of
// the camera's right edge (or at once, with `alwaysActive`) it creates the enemy of its kind
// from the level's shared list of enemy templates, hands it its facing (and the scorpion its
// look), and removes itself. It creates exactly one object in its life, named after the spawner
// ("Spawner1.4" makes "Spawner1.4.Mushroom").
#include <vector>

#include "engine/Component.h"

namespace bh {

class Camera;

// The kinds, by the values level data uses. The template slot of each kind in `enemies` is its
// value, except the scorpion's, which re-skins the mushroom's template (slot 0).
enum class EnemyKind { mushroom, shell, spike, fish, firewall, bat, bomb, torpedo, ghost, knight, scorpion };
BH_ENUM_NAMES(EnemyKind, "mushroom", "shell", "spike", "fish", "firewall", "bat", "bomb", "torpedo", "ghost", "knight",
              "scorpion")

class EnemySpawner : public Component {
  BH_COMPONENT(EnemySpawner)
 public:
  static constexpr float kSpawnViewportX = 1.1f;  // the camera's right edge plus a tenth of the view

  EnemyKind enemy = EnemyKind::mushroom;
  std::vector<const Template*> enemies;
  bool faceRight = false;
  bool alwaysActive = false;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void spawn();
  Camera* mainCamera_ = nullptr;
  bool hasSpawned_ = false;
  ObjectRef spawnedEnemy_;
};

}  // namespace bh
