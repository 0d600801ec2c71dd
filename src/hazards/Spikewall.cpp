/*
 * Moves its object a little along its own x axis each frame, until the level model reports
 * completion and the wall halts for good.
 */
#include "hazards/Spikewall.h"

#include "game/LevelModel.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "hazards/HazardSteps.h"

namespace bh {

void Spikewall::describe(ClassBuilder<Spikewall>& c) {
  c.summary("A wall of spikes travelling along its own x axis until the level is completed (its flag reached); what it "
            "does to the hero is the hero's rule for its collider's layer.")
      .field("speed", &Spikewall::speed,
             "units per second along its own x axis (a mirrored wall's x points left); negative: the other way")
      .state("flag", &Spikewall::flag_, "the flag of the level in play, once it is live")
      .state("stopped", &Spikewall::stopped_, "the level is completed: the wall stands still for good");
}
BH_REGISTER_COMPONENT(Spikewall)

void Spikewall::update() {
  // Once stopped_ is set the model is no longer asked, so nothing here can set the wall moving
  // again.
  if (!stopped_) {
    const LevelModel level = levelModel(scene());
    flag_.component = level.flag;
    stopped_ = level.completed();
  }
  if (stopped_) return;
  // Scaled by frame time to keep the pace independent of the frame rate: speed 3 over 0.02 seconds
  // moves it 0.06 units.
  const Vec3 step = ownAxis(transform(), {1, 0, 0}) * (speed * Component::time().deltaTime());
  transform().setPosition(transform().position() + step);
}

}  // namespace bh
