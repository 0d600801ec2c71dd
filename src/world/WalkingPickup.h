#pragma once
// The parts the three power-ups are made of. Every one rises out of the block that released it
// and is collected when the hero touches its pick-up probe (`RisingPickup`); the plain and the
// bomb power-ups then walk at `speedMove` under gravity, turning back when the side probe ahead
// meets a wall (`WalkingPickup`). Each class holds the parts and registers their members under
// its own field names; what the hero is given is the class's own.
#include "engine/Component.h"
#include "engine/Physics.h"

namespace bh {

class Player;

struct RisingPickup {
  explicit RisingPickup(float rise) : rise(rise) {}
  float rise;  // how far above its block it comes out

  float collisionRadius = 0;
  LayerMask layer;
  bool isHit = false;
  Vec2 touchOffset;  // the pick-up probe's centre
  Player* player = nullptr;
  Vec3 pos;  // the block it came out of
  float speed = 0;
  const Template* scoreS = nullptr;
  bool fromBlock = false;

  // The block that released it: it rises to `rise` above `blockPosition`.
  void emergeFrom(Vec3 blockPosition) {
    pos = blockPosition;
    fromBlock = true;
  }
  // The partners, and where it rises to: one no block released (placed in the level, or given
  // by the bonus panel at the hero) has no rise to make.
  void start(Component& self);
  Vec3 top() const { return pos + Vec3(0, rise, 0); }
  // This frame's pick-up probe, kept in `isHit`.
  bool probeTouch(Component& self);
  void riseStep(Component& self);
  // The hero takes it: `grant` gives the power, then the sound, the points and the sign.
  void collect(Component& self, void (*grant)(Player&));
  // A trigger contact: the deadly zone below the level removes it 0.5 s later.
  void onTrigger(Component& self, Collider2D& other);
};

struct WalkingPickup {
  float groundCollRadius = 0;
  LayerMask layerGround;
  bool isWallHit = false;
  Vec2 checkOffset;  // the side probe's centre; its x flips at each turn
  bool hasEmerged = false;
  float speedMove = 0;
  Rigidbody2D* rb = nullptr;
  bool facingDefault = true;

  void start(Component& self);
  // One frame: the rise until it is out, the pick-up (only when `mayCollect`), then the walk.
  void update(Component& self, RisingPickup& pickup, bool mayCollect, void (*grant)(Player&));
  // Mirrors it, moves the side probe to the new front and reverses the walk.
  void turnAround(Component& self);
};

// The registration of the walking power-ups, which share every field.
template <class P>
void describeWalkingPickup(ClassBuilder<P>& c) {
  RisingPickup P::*r = &P::pickup;
  WalkingPickup P::*w = &P::walk;
  c.field("collisionRadius", r, &RisingPickup::collisionRadius, "radius of the pick-up probe, units")
      .field("groundCollRadius", w, &WalkingPickup::groundCollRadius,
             "radius of the side probe that turns it at walls, units")
      .field("layer", r, &RisingPickup::layer, "layers whose colliders collect it (the hero's)")
      .field("layerGround", w, &WalkingPickup::layerGround, "layers that turn it back (walls)")
      .state("isHit", r, &RisingPickup::isHit, "this frame's pick-up probe found a collider on `layer`")
      .state("isWallHit", w, &WalkingPickup::isWallHit,
             "this frame's side probe found a collider on `layerGround` (once walking)")
      .field("blockOffset", r, &RisingPickup::touchOffset, "centre of the pick-up probe from the pickup, units")
      .field("checkOffset", w, &WalkingPickup::checkOffset,
             "centre of the side probe from the pickup, units; its x flips at each turn")
      .state("player", r, &RisingPickup::player, "the hero, looked up at start")
      .state("pos", r, &RisingPickup::pos, "position of the block it came out of; it rises to 0.9 above it")
      .field("speed", r, &RisingPickup::speed, "rising speed, units/s")
      .state("hasEmerged", w, &WalkingPickup::hasEmerged, "the rise is over: it walks")
      .field("speedMove", w, &WalkingPickup::speedMove,
             "walking velocity along x, units/s; its sign is the direction, flipped at each turn")
      .state("rb", w, &WalkingPickup::rb, "its own body: kinematic while rising (as authored), dynamic once walking")
      .state("facingDefault", w, &WalkingPickup::facingDefault, "unturned (rotation 0); false: mirrored (0, 180, 0)")
      .field("scoreS", r, &RisingPickup::scoreS, "template of the \"100\" sign created 2 units above it when collected")
      .op("turnAround", &P::turnAround, "mirrors it, moves the side probe to the new front and reverses the walk");
}

namespace pickup {
inline constexpr float kWalkerRise = 0.9f;  // how far above the block the walkers come out
inline constexpr float kFireRise = 1.0f;    // the fire power-up sits a little higher
}  // namespace pickup

}  // namespace bh
