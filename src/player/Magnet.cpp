/*
 * Bobs a pickup around its starting height and hands the hero the coin magnet when a probe finds
 * something on the chosen layers. The hero and the starting position are taken once in start, and
 * update probes before it moves the pickup.
 */
#include "player/Magnet.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelEvents.h"
#include "game/Probe.h"
#include "player/Player.h"

namespace bh {

namespace {
constexpr float kBob = 0.2f;  // units above and below the start
}

void Magnet::describe(ClassBuilder<Magnet>& c) {
  c.summary("The coin magnet pickup: bobs in place; touching it gives the hero the coin magnet for the rest of the "
            "scene, with the power-up sound.")
      .field("probeOffset", &Magnet::probeOffset, "centre of the pick-up probe from the pickup, units")
      .field("probeRadius", &Magnet::probeRadius, "radius of the pick-up probe, units")
      .field("layer", &Magnet::layer, "layers that count as the hero for the probe")
      .field("speed", &Magnet::speed, "bobbing speed, units/s; its sign flips 0.2 above and below the start")
      .state("player", &Magnet::player_, "the hero, looked up at start")
      .state("isHit", &Magnet::isHit_, "this frame's probe found a collider on `layer`")
      .state("startPosition", &Magnet::startPosition_, "its position before the first frame: the centre of the bobbing");
}
BH_REGISTER_COMPONENT(Magnet)

void Magnet::start() {
  player_ = findObjectOfType<Player>();
  startPosition_ = transform().position().xy();
}

void Magnet::update() {
  // The probe tells only that something on `layer` is in reach. The power goes to the hero found
  // at start; without one the event is still published and the pickup still goes.
  isHit_ = probe(*this, probeOffset, probeRadius, layer) != nullptr;
  if (isHit_) {
    publish(scene(), PowerUpTaken{{this, nullptr, 0, 0}});
    if (player_) player_->powers.grantMagnet();
    destroy(&gameObject());
  }
  Vec3 p = transform().position();
  p.y += speed * time().deltaTime();
  transform().setPosition(p);
  // The sign flips after the limit is passed, so the path overshoots by up to one step. From a
  // start height of 3 it rises past 3.2, turns, sinks below 2.8 and turns again.
  if (p.y > startPosition_.y + kBob || p.y < startPosition_.y - kBob) speed = -speed;
}

}  // namespace bh
