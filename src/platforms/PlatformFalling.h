#pragma once
// A platform that answers the hero's weight: a falling one sinks while the hero stands on it
// and climbs back when the hero leaves; a rising one lifts the hero and sinks slowly back. Each
// travels at most 10 units from its place. The hero rides it as its child.
#include "engine/Component.h"

namespace bh {

class Player;

enum class PlatformFallingType : int32_t { falling = 0, rising = 1 };
BH_ENUM_NAMES(PlatformFallingType, "falling", "rising")

class PlatformFalling : public Component {
  BH_COMPONENT(PlatformFalling)
 public:
  PlatformFallingType type = PlatformFallingType::falling;
  float speed = 0;
  bool down = false;
  bool up = false;
  float customSpeed = 0;

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision2D& c) override;
  void onCollisionStay(const Collision2D& c) override;
  void onCollisionExit(const Collision2D& c) override;

 private:
  bool isRising_ = false;
  Player* player_ = nullptr;
  Vec3 startPosition_;
};

}  // namespace bh
