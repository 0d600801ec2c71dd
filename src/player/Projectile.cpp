/*
 * Sets a throw going from the hero's motion, then spins, moves and probes it; `launch` comes
 * first, as `fly` needs the body it stores.
 */
#include "player/Projectile.h"

#include "engine/Scene.h"
#include "game/Probe.h"
#include "game/Travel.h"
#include "player/Player.h"

namespace bh {

void Projectile::launch(Component& self) {
  rb = self.gameObject().getComponent<Rigidbody2D>();
  player = self.findObjectOfType<Player>();
  if (player) {
    // Without a hero the defaults stand: it flies right at its own speed.
    dir = player->motion.dir;
    if (player->rb) extraSpeed = player->rb->velocity().x;
  }
  if (rb) rb->addImpulse({0, 2});
}

void Projectile::fly(Component& self) {
  self.transform().rotate({0, 0, -frameStep(self, speedRot)});
  // Thrown left at `speed` 8 by a hero moving at -3, it flies at -11.
  if (rb) rb->setVelocity({extraSpeed + dir * speed, rb->velocity().y});
}

bool Projectile::probeWall(Component& self) {
  isTouchedWall = probe(self, wallOffset, radiusW, layer) != nullptr;
  return isTouchedWall;
}

bool Projectile::probeBelow(Component& self, LayerMask mask) const {
  return probe(self, groundOffset, radiusG, mask) != nullptr;
}

}  // namespace bh
