#pragma once
// A fixed point that throws magma balls straight up: after `delayBeforeStart` it waits more
// than `delay`, launches one ball, waits until that ball is gone, waits more than `delay` again
// and launches the next. It never has more than one ball in the air.
#include "engine/Component.h"

namespace bh {

class MagmaballSpawner : public Component {
  BH_COMPONENT(MagmaballSpawner)
 public:
  float speed = 0;
  float delay = 0;
  float delayBeforeStart = 0;
  const Template* magmaball = nullptr;

  void startSpawning();

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  bool ballExists() const;

  float waitTime_ = 0;
  ObjectRef currentBall_;
  bool isStarted_ = false;
};

}  // namespace bh
