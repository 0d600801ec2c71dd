#pragma once
// The spike walker: a walker whose back is all spikes. Landing on it bounces the hero and hurts
// it all the same; only the hero's weapons, a bumped block or a kicked shell get rid of it (250
// points). Its knock-off has no once-only guard: while a bumped block is still under it, every
// step knocks it again, and each one writes "jump" to the debug log.
#include "engine/Component.h"
#include "enemies/EnemyProbes.h"
#include "enemies/Walker.h"

namespace bh {

class Enemy3 : public Component {
  BH_COMPONENT(Enemy3)
  BH_WALKER_HOOKS

  static constexpr EnemyScore kScore{250, 3};  // the "250" picture
  static constexpr float kBounceSpeed = -3.0f; // the hero falling faster than this bounces off
  static constexpr float kEffectBelowHero = 1;

  Walker walk;
  EnemyProbes probes;
  const Template* hitEffect = nullptr;


  void update() override;
};

}  // namespace bh
