#pragma once
// The six probes every walking enemy runs, with their authored centres, radii and masks: the
// wall ahead, the ground ahead, another enemy ahead, a block bumped from below it, the hero, and
// the death zone. An enemy holds one set as a part and registers its members under the names
// its class gives them (the walkers say `isTouchingWall`, the shell `isTouchedWall`).
//
// The authored offsets describe the right-facing enemy; a turn mirrors the three that look
// ahead (wall, ground and enemy), the other three stay centred where they were authored.
#include "engine/Component.h"

namespace bh {

struct EnemyProbes {
  // Authored.
  float collisionRadius = 0;       // wall, ground-ahead and bumped-block probes
  float enemyCheckRadius = 0;
  float playerCheckRadius = 0;
  float deathZoneCheckRadius = 0;
  LayerMask layer;                 // solid layers: ground and walls
  LayerMask enemy;                 // other enemies
  LayerMask blockLayer;            // a block being bumped (layer 12)
  LayerMask playerLayer;           // the hero
  LayerMask deathZoneLayer;        // what kills the enemy in place
  Vec2 wallOffset, groundOffset, checkOffset, checkBlockOffset, checkPlayerOffset, checkDeathZoneOffset;

  // Results of the last refresh (all false before the first).
  bool wall = false;
  bool groundAhead = false;
  bool enemyAhead = false;
  bool blockHit = false;
  bool hero = false;
  bool deathZone = false;

  // All six, in the order wall, ground ahead, enemy ahead, bumped block, hero, death zone.
  void refresh(const Component& self) {
    refreshWall(self);
    refreshAllButWall(self);
  }
  void refreshWall(const Component& self);
  void refreshAllButWall(const Component& self);
  // Whether a collider on `mask` overlaps the wall probe's circle (the shell's brick test).
  bool wallProbeFinds(const Component& self, LayerMask mask) const;

  // A turn: the probes that look ahead move to the other side.
  void mirrorFront();
  // Puts the probes that look ahead at x = `x` (the kicked shell's front).
  void setFront(float x);
};

// The authored members, registered under their own names: the radii and the solid `layer`
// first, then (after whatever the class lists between) the other masks and the offsets.
template <class C>
void describeProbeRadiiAndLayer(ClassBuilder<C>& c, EnemyProbes C::*p) {
  c.field("collisionRadius", p, &EnemyProbes::collisionRadius,
          "radius of the wall, ground-ahead and bumped-block probes, units")
      .field("enemyCheckRadius", p, &EnemyProbes::enemyCheckRadius, "radius of the enemy-ahead probe, units")
      .field("playerCheckRadius", p, &EnemyProbes::playerCheckRadius, "radius of the hero probe, units")
      .field("deathZoneCheckRadius", p, &EnemyProbes::deathZoneCheckRadius, "radius of the death-zone probe, units")
      .field("layer", p, &EnemyProbes::layer, "solid layers (ground and walls) for the wall and ground-ahead probes");
}

template <class C>
void describeProbeMasksAndOffsets(ClassBuilder<C>& c, EnemyProbes C::*p) {
  c.field("enemy", p, &EnemyProbes::enemy, "layers of other enemies, for the enemy-ahead probe")
      .field("blockLayer", p, &EnemyProbes::blockLayer,
             "layers of a block being bumped (12): standing on one knocks the enemy off")
      .field("playerLayer", p, &EnemyProbes::playerLayer, "the hero's layers, for the hero probe")
      .field("deathZoneLayer", p, &EnemyProbes::deathZoneLayer, "layers that kill the enemy where it is")
      .field("wallOffset", p, &EnemyProbes::wallOffset,
             "centre of the wall probe from the enemy, units, facing right; its x flips at each turn")
      .field("groundOffset", p, &EnemyProbes::groundOffset,
             "centre of the ground-ahead probe, units, facing right; its x flips at each turn")
      .field("checkOffset", p, &EnemyProbes::checkOffset,
             "centre of the enemy-ahead probe, units, facing right; its x flips at each turn (keep it clear of the "
             "enemy's own collider, which the probe would see)")
      .field("checkBlockOffset", p, &EnemyProbes::checkBlockOffset, "centre of the bumped-block probe (under its feet)")
      .field("checkPlayerOffset", p, &EnemyProbes::checkPlayerOffset, "centre of the hero probe")
      .field("checkDeathZoneOffset", p, &EnemyProbes::checkDeathZoneOffset, "centre of the death-zone probe");
}

}  // namespace bh
