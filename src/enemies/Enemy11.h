#pragma once
// The ghost: a walker that fades out and in, five seconds each way, and hurts the hero only
// while it is solid (`trigger`: false once its alpha has fallen to 0.8, true again only when
// it is back at 0.9). It cannot be stomped. Fireballs, blasts, bumped blocks, kicked shells and
// its death-zone probe knock it off, straight up. It runs its step every physics step.
#include "engine/Component.h"
#include "enemies/EnemyProbes.h"
#include "enemies/Walker.h"

namespace bh {

class Enemy11 : public Component {
  BH_COMPONENT(Enemy11)
  BH_WALKER_HOOKS

  static constexpr EnemyScore kScore{150, 2};
  static constexpr float kFadeSeconds = 5;     // fading out, then in, this long each
  static constexpr float kFadedAlpha = 0.1f;   // the tint it fades towards
  static constexpr float kHarmlessAt = 0.8f;   // fading out: harmless once alpha <= this
  static constexpr float kHarmfulAt = 0.9f;    // fading in: harmful again once alpha >= this
  static constexpr Color kHarmlessTint{0.55f, 0.72f, 1.0f, 1.0f};  // the colour it cools to while harmless

  Walker walk;
  EnemyProbes probes;
  bool fadeOut = false;  // currently fading out
  bool trigger = false;  // currently harmful

  void toggleFade();

  void fixedUpdate() override;

 private:
  void fade(float dt);
};

}  // namespace bh
