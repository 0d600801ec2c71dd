/*
 * Probes a circle and, on a find, applies the hit rule to the `hero` passed in, not to the
 * collider's owner.
 */
#include "hazards/HeroProbe.h"

#include "game/Probe.h"
#include "player/HitRule.h"

namespace bh {

bool probeAndHitHero(const Component& self, Vec2 offset, float radius, LayerMask mask, Player* hero) {
  const bool found = probe(self, offset, radius, mask) != nullptr;
  if (found && hero) hitHero(*hero);
  return found;
}

}  // namespace bh
