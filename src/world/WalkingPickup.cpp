/*
 * Carries out the rise, the pick-up and the walk for the components that hold these parts. The
 * rise heads for `top()`; reaching it sets `hasEmerged` for good, which starts the wall probe and
 * the walk.
 */
#include "world/WalkingPickup.h"

#include "engine/Scene.h"
#include "enemies/Facing.h"
#include "game/Probe.h"
#include "player/Player.h"
#include "world/PickupReward.h"

namespace bh {

void RisingPickup::start(Component& self) {
  player = self.findObjectOfType<Player>();
  // With no block, `pos` is set back from where it stands: at y 5 with a rise of 0.9 it becomes
  // 4.1, so `top()` is 5 again. `emergeFrom` must therefore come before this.
  if (!fromBlock) pos = self.transform().position() - Vec3(0, rise, 0);
}

bool RisingPickup::probeTouch(Component& self) {
  isHit = probe(self, touchOffset, collisionRadius, layer) != nullptr;
  return isHit;
}

void RisingPickup::riseStep(Component& self) {
  Vec3 here = self.transform().position();
  self.transform().setPosition(moveTowards(here, top(), speed * self.time().deltaTime()));
}

void RisingPickup::collect(Component& self, void (*grant)(Player&)) {
  grant(*player);
  rewardPickup(self, scoreS);
}

void RisingPickup::onTrigger(Component& self, Collider2D& other) {
  if (isDeadlyZone(other.gameObject().layer())) self.destroy(&self.gameObject(), pickup::kRemoveAfterDeadlyZone);
}

void WalkingPickup::start(Component& self) { rb = self.gameObject().getComponent<Rigidbody2D>(); }

void WalkingPickup::update(Component& self, RisingPickup& pickup, bool mayCollect, void (*grant)(Player&)) {
  pickup.probeTouch(self);
  if (hasEmerged) isWallHit = probe(self, checkOffset, groundCollRadius, layerGround) != nullptr;

  if (!hasEmerged) pickup.riseStep(self);
  if (pickup.isHit && mayCollect && pickup.player) pickup.collect(self, grant);

  Vec3 d = self.transform().position() - pickup.top();
  // The bound is a squared distance, so 1e-10 means within 0.00001 units.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f || hasEmerged) {
    hasEmerged = true;
    if (rb) {
      rb->setVelocity({speedMove, rb->velocity().y});
      if (rb->isKinematic()) rb->setBodyType(BodyType::Dynamic);
    }
  }
  if (isWallHit) turnAround(self);
}

void WalkingPickup::turnAround(Component& self) {
  facing::turnAround(self.transform(), facingDefault, speedMove, checkOffset);
}

}  // namespace bh
