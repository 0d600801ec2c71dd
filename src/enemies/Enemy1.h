#pragma once
// The walker the hero meets first: the mushroom of the enemy spawner, and, re-skinned by
// `scorpion()`, its scorpion. It patrols, turns at walls, ledges and other enemies, dies when
// the hero lands on it from above (150 points), hurts the hero it touches otherwise, and is
// knocked off spinning by fireballs, bomb blasts, blocks bumped under it and kicked shells.
#include <vector>

#include "engine/Component.h"
#include "enemies/EnemyProbes.h"
#include "enemies/Walker.h"

namespace bh {

class Enemy1 : public Component {
  BH_COMPONENT(Enemy1)
  BH_WALKER_HOOKS

  static constexpr EnemyScore kScore{150, 2};
  static constexpr float kStompSpeed = -0.8f;  // the hero must fall faster than this to stomp

  Walker walk;          // speed, facing, animation, dying state (registered under their own names)
  EnemyProbes probes;   // the six probes
  Sprite spriteGameOverScorpion;
  std::vector<Sprite> scorpionSprites;

  void scorpion();

  void update() override;
};

}  // namespace bh
