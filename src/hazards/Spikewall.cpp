#include "hazards/Spikewall.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "hazards/HazardSteps.h"
#include "level/Flag.h"
#include "level/LevelManager.h"

namespace bh {

void Spikewall::describe(ClassBuilder<Spikewall>& c) {
  c.summary("A wall of spikes travelling along its own x axis until the level is completed (its flag reached); what it "
            "does to the hero is the hero's rule for its collider's layer.")
      .field("speed", &Spikewall::speed,
             "units per second along its own x axis (a mirrored wall's x points left); negative: the other way")
      .state("levelManager", &Spikewall::levelManager_, "the level manager, looked up at start")
      .state("flag", &Spikewall::flag_, "the level's flag, once it is live")
      .state("stopped", &Spikewall::stopped_, "the level is completed: the wall stands still for good");
}
BH_REGISTER_COMPONENT(Spikewall)

void Spikewall::start() { levelManager_ = findObjectOfType<LevelManager>(); }

bool Spikewall::levelCompleted() {
  if (levelManager_ && levelManager_->completedLevel) return true;
  // The flag of the level in play is the one live flag (the others sleep with their levels). It
  // wakes with its level, long before the hero can reach it, so while there is none the wall
  // looks again only now and then.
  if (flag_ && flag_->gameObject().isDestroyed()) flag_ = nullptr;
  if (!flag_ && Component::time().time >= nextLookup_) {
    flag_ = findObjectOfType<Flag>();
    nextLookup_ = Component::time().time + kLookupSeconds;
  }
  return flag_ && flag_->reached();
}

void Spikewall::update() {
  if (!stopped_) stopped_ = levelCompleted();
  if (stopped_) return;
  const Vec3 step = ownAxis(transform(), {1, 0, 0}) * (speed * Component::time().deltaTime());
  transform().setPosition(transform().position() + step);
}

}  // namespace bh
