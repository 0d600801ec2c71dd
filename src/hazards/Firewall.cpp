/*
 * Hurts the hero for as long as a probe circle overlaps them. start looks the hero up once; update
 * then runs the shared probe in each frame and keeps its result in isHit_.
 */
#include "hazards/Firewall.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "hazards/HazardSteps.h"
#include "hazards/HeroProbe.h"
#include "player/Player.h"

namespace bh {

void Firewall::describe(ClassBuilder<Firewall>& c) {
  c.summary("A static fire hazard: hurts the hero by the hit rule in every frame the hero overlaps its probe.")
      .field("playerCheckRadius", &Firewall::playerCheckRadius, "radius of the hero probe, units")
      .field("layer", &Firewall::layer, "layers the hero probe looks at (the hero's)")
      .field("checkPlayerOffset", &Firewall::checkPlayerOffset, "centre of the hero probe from the fire wall, units")
      .state("isHit", &Firewall::isHit_, "the latest frame's hero probe found a collider on `layer`")
      .state("player", &Firewall::player_, "the hero, looked up at start");
}
BH_REGISTER_COMPONENT(Firewall)

void Firewall::checkAuthoring(AuthoringCheck& check) const {
  requireProbe(check, playerCheckRadius, "playerCheckRadius", layer, "layer");
}

void Firewall::start() { player_ = findObjectOfType<Player>(); }

// If start found no hero, player_ stays null: the probe still sets isHit_, but nobody is hurt. No
// pause between hits is kept here.
void Firewall::update() { isHit_ = probeAndHitHero(*this, checkPlayerOffset, playerCheckRadius, layer, player_); }

}  // namespace bh
