#pragma once
// A wall of spikes that travels steadily along its own x axis while the level runs and stops for
// good once the level is completed: when the level manager says so, or when the level's flag has
// been reached (nothing else marks a level completed). It has no contact handling of its own:
// the hero's rules for the layer its collider is on decide what touching it does (the template
// puts it on the deadly layer 14).
#include "engine/Component.h"

namespace bh {

class Flag;
class LevelManager;

class Spikewall : public Component {
  BH_COMPONENT(Spikewall)
 public:
  static constexpr double kLookupSeconds = 0.25;  // between two looks for the level's flag

  float speed = 0;

  void start() override;
  void update() override;

 private:
  bool levelCompleted();

  LevelManager* levelManager_ = nullptr;
  Flag* flag_ = nullptr;
  double nextLookup_ = 0;
  bool stopped_ = false;
};

}  // namespace bh
