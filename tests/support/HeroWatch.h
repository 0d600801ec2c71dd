#pragma once
// Watches the hero of a level scene frame by frame for the two faults no level may have: the
// hero held in the air (not grounded, not in water, alive, the game running) with no vertical
// motion for more than half a second, and the living hero outside its level's band (the
// rectangle of the level zone it started in). The stuck-hero search and its kept replays use
// it; call check() after every frame, with one watch per run of a level.
#include <string>

#include "engine/Math.h"

namespace bh {
class Engine;
}

namespace bh::testing {

class HeroWatch {
 public:
  static constexpr int kStillLimit = 120;  // frames: half a second at 240 per second

  // False once a rule is broken; failure() then says which, where and at which frame.
  bool check(Engine& engine, int frame);
  const std::string& failure() const { return failure_; }

 private:
  int still_ = 0;
  bool haveLast_ = false;
  float lastY_ = 0;
  bool band_ = false;
  int level_ = 0;
  Vec2 lo_, hi_;
  std::string failure_;
};

}  // namespace bh::testing
