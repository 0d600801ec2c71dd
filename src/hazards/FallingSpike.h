#pragma once
// A spike hanging from a ceiling. Once the hero is less than 1.5 units to its left (or anywhere
// to its right) it shakes for `duration` seconds (its own sound, if it has one, plays as the shake
// starts), goes back to where it hung and drops under
// gravity; it hurts the hero by the hit rule in every state, bursts the fireballs that touch it,
// and removes itself once it has fallen below the bottom of the camera's view. A spike that
// lands inside the view stays there, still sharp.
#include "engine/Component.h"

namespace bh {

class Camera;
class Player;
class Rigidbody2D;

class FallingSpike : public Component {
  BH_COMPONENT(FallingSpike)
 public:
  static constexpr float kTriggerDistance = 1.5f;  // the hero's x past the spike's x minus this starts it
  static constexpr float kDefaultGravity = 0.8f;
  static constexpr float kSlowGravity = 0.3f;

  bool defaultGravity = false;
  bool playerChecked = false;
  Vec2 checkOffset;
  float checkRadius = 0;
  LayerMask checkLayer;
  const Template* hitEffect = nullptr;
  float power = 0;
  float duration = 0;
  float slowDownAmount = 1;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void release();

  Player* player_ = nullptr;
  bool isShaking_ = false;
  bool isFalling_ = false;
  Vec3 shakeOrigin_;
  float fullDuration_ = 0;
  Rigidbody2D* rb_ = nullptr;
  Camera* mainCamera_ = nullptr;
};

}  // namespace bh
