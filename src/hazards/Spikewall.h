#pragma once
// A wall of spikes that travels steadily along its own x axis while the level runs and stops for
// good once the level model says the level is completed (finished, or its flag reached). It has no contact handling of its own:
// the hero's rules for the layer its collider is on decide what touching it does (the template
// puts it on the deadly layer 14).
#include "engine/Component.h"
#include "game/SeenComponent.h"

namespace bh {

class Spikewall : public Component {
  BH_COMPONENT(Spikewall)
 public:
  float speed = 0;

  void update() override;

 private:
  SeenComponent flag_;
  bool stopped_ = false;
};

}  // namespace bh
