#include "player/Boomb.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "player/Player.h"
#include "player/ThrowGauge.h"

namespace bh {

void Boomb::describe(ClassBuilder<Boomb>& c) {
  c.summary("A thrown bomb: flies in an arc the hero's way and at its probe's first contact with `layer` becomes its "
            "blast (`projectile`); in the deadly zone it vanishes 0.1 s later without one.")
      .field("speedRot", &Boomb::speedRot, "spin, degrees per frame (not per second)")
      .field("speed", &Boomb::speed, "horizontal speed of its own, units/s")
      .state("extraSpeed", &Boomb::extraSpeed, "the hero's horizontal velocity at the throw, units/s, added to its speed")
      .field("radiusG", &Boomb::radiusG, "radius of the deadly-zone probe, units")
      .field("radiusW", &Boomb::radiusW, "radius of the contact probe that sets it off, units")
      .field("projectile", &Boomb::projectile, "template of the blast created where it goes off (on layer 18)")
      .state("dir", &Boomb::dir, "direction of travel, +1 right or -1 left: the hero's `dir` at the throw")
      .field("layer", &Boomb::layer, "layers whose touch sets it off (ground, walls, enemies)")
      .field("deathZone", &Boomb::deathZone, "layers of the deadly zone below the level")
      .field("wallOffset", &Boomb::wallOffset, "centre of the contact probe from the bomb, units")
      .field("groundOffset", &Boomb::groundOffset, "centre of the deadly-zone probe from the bomb, units")
      .state("isTouchedWall", &Boomb::isTouchedWall, "this frame's contact probe found a collider on `layer`")
      .state("destroyBoombball", &Boomb::destroyBoombball, "this frame's deadly-zone probe found a collider on `deathZone`")
      .state("rb", &Boomb::rb_, "its own body (dynamic, under gravity), taken at start")
      .state("player", &Boomb::player_, "the hero, looked up at start");
}
BH_REGISTER_COMPONENT(Boomb)

void Boomb::start() { launchFromHero(*this, rb_, player_, dir, extraSpeed); }

void Boomb::update() {
  flyStep(*this, rb_, speedRot, extraSpeed, dir, speed);

  isTouchedWall = probe(*this, wallOffset, radiusW, layer) != nullptr;
  destroyBoombball = probe(*this, groundOffset, radiusG, deathZone) != nullptr;

  if (isTouchedWall) {
    Vec3 at = transform().position();
    instantiate(projectile, at);
    destroy(&gameObject());
    return;
  }
  if (destroyBoombball) destroy(&gameObject(), 0.1f);
}

void Boomb::checkAuthoring(AuthoringCheck& check) const {
  check.require(projectile != nullptr, "projectile", "names no template, so the bomb would go off without a blast");
}

}  // namespace bh
