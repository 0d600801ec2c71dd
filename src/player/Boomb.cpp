/*
 * Leaves launching, flying and probing to the shared flight object and decides only how the bomb
 * ends. Each update flies first and probes afterwards, so contact is tested where the bomb has
 * just arrived.
 */
#include "player/Boomb.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "player/Player.h"  // the registry needs the types its fields refer to

namespace bh {

void Boomb::describe(ClassBuilder<Boomb>& c) {
  c.summary("A thrown bomb: flies in an arc the hero's way and at its probe's first contact with `layer` becomes its "
            "blast (`projectile`); in the deadly zone it vanishes 0.1 s later without one.");
  describeProjectile(c, "radius of the deadly-zone probe, units",
                     "layers whose touch sets it off (ground, walls, enemies)");
  c.field("projectile", &Boomb::projectile, "template of the blast created where it goes off (on layer 18)")
      .state("destroyBoombball", &Boomb::destroyBoombball,
             "this frame's deadly-zone probe found a collider on `deathZone`");
}
BH_REGISTER_COMPONENT(Boomb)

void Boomb::start() { flight.launch(*this); }

void Boomb::update() {
  flight.fly(*this);

  const bool touched = flight.probeWall(*this);
  destroyBoombball = flight.probeBelow(*this, flight.deathZone);

  // Contact wins over the deadly zone: when both are found in one frame, the blast is created and
  // the return skips the delayed removal.
  if (touched) {
    Vec3 at = transform().position();
    // The blast is an object of its own, so it outlasts the bomb destroyed on the next line.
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
