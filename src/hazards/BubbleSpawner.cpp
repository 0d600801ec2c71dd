#include "hazards/BubbleSpawner.h"

#include "game/Interval.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "hazards/HazardSteps.h"
#include "player/Player.h"

namespace bh {

void BubbleSpawner::describe(ClassBuilder<BubbleSpawner>& c) {
  c.summary("Creates a bubble at its own position each time more than `time` seconds have gathered; the hero's own "
            "(`enemy` false) counts only while the hero is in water.")
      .state("player", &BubbleSpawner::player_, "the hero, looked up at start")
      .field("bubble", &BubbleSpawner::bubble, "the bubble to create: carries a Bubble, a body and a trigger collider")
      .field("time", &BubbleSpawner::time, "seconds between two bubbles (one physics step more, as it counts in steps)")
      .field("timePointer", &BubbleSpawner::timePointer,
             "seconds gathered since the last bubble; authored: a head start, so spawners side by side do not pulse "
             "together")
      .field("enemy", &BubbleSpawner::enemy,
             "true: bubbles all the time (a vent, a fish); false: only while the hero is in water");
}
BH_REGISTER_COMPONENT(BubbleSpawner)

void BubbleSpawner::checkAuthoring(AuthoringCheck& check) const {
  check.require(bubble != nullptr, "bubble", "names no template, so the spawner would make nothing");
  check.require(!bubble || templateCarries(bubble, "Bubble"), "bubble",
                "names a template without a Bubble: its bubbles would never be removed");
}

void BubbleSpawner::start() { player_ = findObjectOfType<Player>(); }

void BubbleSpawner::fixedUpdate() {
  if (!enemy && !(player_ && player_->inWater)) return;  // the count stands still out of water
  if (intervalOver(timePointer, time, Component::time().deltaTime())) instantiate(bubble, transform().position());
}

}  // namespace bh
