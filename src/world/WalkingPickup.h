#pragma once
// The behaviour the plain and the bomb power-ups share (they have the same fields): rise out of
// the block to 0.9 above it, then walk at `speedMove` under gravity, turning back when the side
// probe ahead meets a wall; collected when the hero touches the pick-up probe, at any time.
// Each class keeps its own fields and registration; these helpers work on either.
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "enemies/Facing.h"
#include "game/Probe.h"
#include "player/Player.h"
#include "world/PickupReward.h"

namespace bh {

namespace pickup {
inline constexpr float kRise = 0.9f;  // how far above the block the walkers come out
}

template <class P>
void describeWalkingPickup(ClassBuilder<P>& c) {
  c.field("collisionRadius", &P::collisionRadius, "radius of the pick-up probe, units")
      .field("groundCollRadius", &P::groundCollRadius, "radius of the side probe that turns it at walls, units")
      .field("layer", &P::layer, "layers whose colliders collect it (the hero's)")
      .field("layerGround", &P::layerGround, "layers that turn it back (walls)")
      .state("isHit", &P::isHit, "this frame's pick-up probe found a collider on `layer`")
      .state("isWallHit", &P::isWallHit, "this frame's side probe found a collider on `layerGround` (once walking)")
      .field("blockOffset", &P::blockOffset, "centre of the pick-up probe from the pickup, units")
      .field("checkOffset", &P::checkOffset, "centre of the side probe from the pickup, units; its x flips at each turn")
      .state("player", &P::player, "the hero, looked up at start")
      .state("pos", &P::pos, "position of the block it came out of; it rises to 0.9 above it")
      .field("speed", &P::speed, "rising speed, units/s")
      .state("hasEmerged", &P::hasEmerged, "the rise is over: it walks")
      .field("speedMove", &P::speedMove, "walking velocity along x, units/s; its sign is the direction, flipped at each turn")
      .state("rb", &P::rb, "its own body: kinematic while rising (as authored), dynamic once walking")
      .state("facingDefault", &P::facingDefault, "unturned (rotation 0); false: mirrored (0, 180, 0)")
      .field("scoreS", &P::scoreS, "template of the \"100\" sign created 2 units above it when collected")
      .op("turnAround", &P::turnAround, "mirrors it, moves the side probe to the new front and reverses the walk");
}

// Start: the partners, its body, and where it rises to. A pickup no block released (placed in
// the level, or given by the bonus panel at the hero) has no rise to make and walks at once.
template <class P>
void startWalkingPickup(P& p, bool fromBlock) {
  p.player = p.template findObjectOfType<Player>();
  p.rb = p.gameObject().template getComponent<Rigidbody2D>();
  if (!fromBlock) p.pos = p.transform().position() - Vec3(0, pickup::kRise, 0);
}

// One frame. `collect` writes the hero's power flags; it is called only when `mayCollect`.
template <class P, class Collect>
void updateWalkingPickup(P& p, bool mayCollect, Collect&& collect) {
  const float dt = p.Component::time().deltaTime();
  Vec3 here = p.transform().position();
  p.isHit = probe(p, p.blockOffset, p.collisionRadius, p.layer) != nullptr;
  if (p.hasEmerged) p.isWallHit = probe(p, p.checkOffset, p.groundCollRadius, p.layerGround) != nullptr;

  const Vec3 top = p.pos + Vec3(0, pickup::kRise, 0);
  if (!p.hasEmerged) p.transform().setPosition(moveTowards(here, top, p.speed * dt));

  if (p.isHit && mayCollect && p.player) {
    collect(*p.player);
    rewardPickup(p, p.scoreS);
  }

  Vec3 d = p.transform().position() - top;
  if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f || p.hasEmerged) {
    p.hasEmerged = true;
    if (p.rb) {
      p.rb->setVelocity({p.speedMove, p.rb->velocity().y});
      if (p.rb->isKinematic()) p.rb->setBodyType(BodyType::Dynamic);
    }
  }
  if (p.isWallHit) p.turnAround();
}

template <class P>
void turnWalkingPickup(P& p) {
  facing::turnAround(p.transform(), p.facingDefault, p.speedMove, p.checkOffset);
}

}  // namespace bh
