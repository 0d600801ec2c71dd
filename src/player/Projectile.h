#pragma once
// The part a thrown fireball and a thrown bomb are made of: its tuning and probes, its start
// (the hero's facing and horizontal speed taken at the throw, an upward kick of 2) and the
// flight every frame begins with (the spin, and the horizontal velocity `extraSpeed` + `dir` x
// `speed`, the fall left as it is). The fireball and the bomb each add what they do on contact.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

struct Projectile {
  float speedRot = 0;
  float speed = 0;
  float extraSpeed = 0;
  float radiusG = 0;
  float radiusW = 0;
  float dir = 1;
  LayerMask layer;
  LayerMask deathZone;
  Vec2 wallOffset;
  Vec2 groundOffset;
  bool isTouchedWall = false;
  Rigidbody2D* rb = nullptr;
  Player* player = nullptr;

  void launch(Component& self);
  // The spin follows the frame rate: `speedRot` is degrees per frame (at full game speed).
  void fly(Component& self);
  // This frame's probe at `wallOffset` against `layer`, kept in `isTouchedWall`.
  bool probeWall(Component& self);
  // This frame's probe at `groundOffset` against `mask`.
  bool probeBelow(Component& self, LayerMask mask) const;
};

// The fields every projectile registers, in one place; `radiusGMeaning` and `layerMeaning` say
// what its own probes do with them.
template <class P>
void describeProjectile(ClassBuilder<P>& c, const char* radiusGMeaning, const char* layerMeaning) {
  Projectile P::*part = &P::flight;
  c.field("speedRot", part, &Projectile::speedRot,
             "spin, degrees per frame (not per second); reversed when it turns back")
      .field("speed", part, &Projectile::speed, "horizontal speed of its own, units/s")
      .state("extraSpeed", part, &Projectile::extraSpeed,
             "the hero's horizontal velocity at the throw, units/s, added to its speed (until a wall turns it back)")
      .field("radiusG", part, &Projectile::radiusG, radiusGMeaning)
      .field("radiusW", part, &Projectile::radiusW, "radius of the probe at `wallOffset`, units")
      .state("dir", part, &Projectile::dir, "direction of travel, +1 right or -1 left: the hero's `dir` at the throw")
      .field("layer", part, &Projectile::layer, layerMeaning)
      .field("deathZone", part, &Projectile::deathZone, "layers of the deadly zone below the level")
      .field("wallOffset", part, &Projectile::wallOffset,
             "centre of the probe against `layer` from it, units (not mirrored when it turns)")
      .field("groundOffset", part, &Projectile::groundOffset,
             "centre of the probe against the deadly zone (a fireball's ground probe too) from it, units")
      .state("isTouchedWall", part, &Projectile::isTouchedWall,
             "this frame's probe at `wallOffset` found a collider on `layer`")
      .state("rb", part, &Projectile::rb, "its own body (dynamic, under gravity), taken at start")
      .state("player", part, &Projectile::player, "the hero, looked up at start");
}

}  // namespace bh
