/*
 * Fills an enemy's probe results and flips the probe offsets that lie in front of it. The wall
 * result is refreshed apart from the others.
 */
#include "enemies/EnemyProbes.h"

#include "game/Probe.h"

namespace bh {

void EnemyProbes::refreshWall(const Component& self) { wall = probe(self, wallOffset, collisionRadius, layer); }

void EnemyProbes::refreshAllButWall(const Component& self) {
  groundAhead = probe(self, groundOffset, collisionRadius, layer);
  enemyAhead = probe(self, checkOffset, enemyCheckRadius, enemy);
  blockHit = probe(self, checkBlockOffset, collisionRadius, blockLayer);
  hero = probe(self, checkPlayerOffset, playerCheckRadius, playerLayer);
  deathZone = probe(self, checkDeathZoneOffset, deathZoneCheckRadius, deathZoneLayer);
}

// Tests the wall spot against another mask without touching the stored result.
bool EnemyProbes::wallProbeFinds(const Component& self, LayerMask mask) const {
  return probe(self, wallOffset, collisionRadius, mask) != nullptr;
}

// A second call restores the original side.
void EnemyProbes::mirrorFront() {
  wallOffset.x = -wallOffset.x;
  groundOffset.x = -groundOffset.x;
  checkOffset.x = -checkOffset.x;
}

// Overwrites the sign as well.
void EnemyProbes::setFront(float x) { wallOffset.x = groundOffset.x = checkOffset.x = x; }

}  // namespace bh
