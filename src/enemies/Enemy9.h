#pragma once
// The knight: an armoured walker. Landing on it bounces the hero off its helmet without harm to
// either, and for 0.35 s after such a bounce it neither bounces nor hurts the hero again (its
// stomp guard). Fireballs clang off it (used up, knight unharmed) and bomb blasts leave it
// standing; a bumped block, a kicked shell or the death zone still get rid of it.
#include "engine/Component.h"
#include "enemies/EnemyProbes.h"
#include "enemies/Walker.h"

namespace bh {

class Enemy9 : public Component {
  BH_COMPONENT(Enemy9)
  BH_WALKER_HOOKS

  static constexpr EnemyScore kScore{150, 2};
  static constexpr float kStompSpeed = -0.8f;
  static constexpr float kStompGuardSeconds = 0.35f;
  static constexpr float kEffectAbove = 0.6f;

  Walker walk;
  EnemyProbes probes;
  const Template* hitEffect = nullptr;

  void endStompGuard();

  void update() override;

 private:
  bool isStompGuarded_ = false;
};

}  // namespace bh
