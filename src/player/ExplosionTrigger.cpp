/*
 * Probes round the explosion every frame and hurts the hero on the first frame that finds a
 * collider, which may come well after the blast began. From then on hasHit_ blocks further hits,
 * while isTouched goes on following the probe.
 */
#include "player/ExplosionTrigger.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "player/HitRule.h"
#include "player/Player.h"

namespace bh {

void ExplosionTrigger::describe(ClassBuilder<ExplosionTrigger>& c) {
  c.summary("Lets an explosion hurt the hero once by the hit rule when the hero is within `radius`; plays the blast "
            "sound as it starts.")
      .field("layer", &ExplosionTrigger::layer, "layers of the hero")
      .field("offset", &ExplosionTrigger::offset, "centre of the blast probe from the explosion, units")
      .field("radius", &ExplosionTrigger::radius, "blast radius, units")
      .state("isTouched", &ExplosionTrigger::isTouched, "this frame's blast probe found a collider on `layer`")
      .state("player", &ExplosionTrigger::player_, "the hero, looked up at start")
      .field("audioS", &ExplosionTrigger::audioS, "source that plays the blast sound")
      .field("boomb", &ExplosionTrigger::boomb, "the blast sound, played once at start")
      .state("hasHit", &ExplosionTrigger::hasHit_, "it has hurt the hero already; it never hurts twice");
}
BH_REGISTER_COMPONENT(ExplosionTrigger)

void ExplosionTrigger::start() {
  player_ = findObjectOfType<Player>();
  // Without a source or a clip the explosion is silent but can still hurt.
  if (audioS && boomb) audioS->playOneShot(boomb);
}

void ExplosionTrigger::update() {
  isTouched = probe(*this, offset, radius, layer) != nullptr;
  // The probe only tells that something on those layers is in reach; the hit goes to the hero
  // found at start, and without one hasHit_ stays false.
  if (isTouched && !hasHit_ && player_) {
    hitHero(*player_);
    hasHit_ = true;
  }
}

}  // namespace bh
