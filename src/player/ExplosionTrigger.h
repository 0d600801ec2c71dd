#pragma once
// Lets an explosion hurt the hero once, by the hit rule, when the hero is within its radius;
// plays the blast sound as it starts. Which explosions carry it (a bomb brick's, a bomb
// walker's) is up to their templates.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class AudioSource;
class Player;

class ExplosionTrigger : public Component {
  BH_COMPONENT(ExplosionTrigger)
 public:
  LayerMask layer;
  Vec2 offset;
  float radius = 0;
  bool isTouched = false;
  AudioSource* audioS = nullptr;
  AudioClip boomb;

  void start() override;
  void update() override;

 private:
  Player* player_ = nullptr;
  bool hasHit_ = false;
};

}  // namespace bh
