#pragma once
// The rotating cannon: it stands and turns steadily about its own axis and, while the hero is
// within `triggerDist`, fires a volley every `fireTime` seconds: one shot from each muzzle
// point, pushed out along the muzzle's up direction, with a puff of dust at each. As it turns
// the volleys sweep round it. The hero cannot destroy it.
#include <vector>

#include "engine/Component.h"

namespace bh {

class Player;

class Enemy10 : public Component {
  BH_COMPONENT(Enemy10)
 public:
  float fireTime = 0;
  float fireTimePointer = 0;
  float speed = 0;
  const Template* projectile = nullptr;
  const Template* dustEffect = nullptr;
  std::vector<GameObject*> spawnPoints;
  float triggerDist = 0;
  float dist = 0;
  float rotationSpeed = 0;
  bool rot = false;
  AudioClip fireSound;  // played at each volley

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void fire();
  Player* player_ = nullptr;
};

// The cannon's shot: it hurts the hero on every step its probe finds the hero, and is gone
// five seconds after it was fired, whatever it meets.
class Enemy10_2 : public Component {
  BH_COMPONENT(Enemy10_2)
 public:
  static constexpr float kLifeSeconds = 5;

  float playerCheckRadius = 0;
  LayerMask playerLayer;
  Vec2 checkPlayerOffset;

  void start() override;
  void update() override;

 private:
  bool isPlayerTouching_ = false;
  Player* player_ = nullptr;
};

}  // namespace bh
