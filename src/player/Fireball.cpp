/*
 * Moves a thrown fireball and counts down the contacts it has left. start launches the shared
 * Projectile, and each frame flies it first and then probes for walls, ground and the deadly zone,
 * so the contact rules work on this frame's findings. Two counters and a short wall lock carry
 * state between frames, and the removal test comes last so that a contact can end the fireball in
 * its own frame.
 */
#include "player/Fireball.h"

#include "player/Player.h"  // the registry needs the types its fields refer to
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"

namespace bh {

void Fireball::describe(ClassBuilder<Fireball>& c) {
  c.summary("A thrown fireball: flies the hero's way and hops along the ground; turns back at the first wall and "
            "vanishes at the second, at its fourth ground contact or 0.4 s after the deadly zone.");
  describeProjectile(c, "radius of the ground probe and of the deadly-zone probe, units",
                     "layers that count as ground and walls");
  c.state("isGrounded", &Fireball::isGrounded, "this frame's ground probe found a collider on `layer`")
      .state("destroyFireball", &Fireball::destroyFireball,
             "this frame's deadly-zone probe found a collider on `deathZone`")
      .state("isWallLocked", &Fireball::isWallLocked_, "a wall bounce happened less than 0.2 s ago")
      .state("wallBouncesLeft", &Fireball::wallBouncesLeft_, "wall contacts left (2 at the throw); removed at 0")
      .state("groundBouncesLeft", &Fireball::groundBouncesLeft_, "ground contacts left (4 at the throw); removed at 0")
      .op("endWallLock", &Fireball::endWallLock, "lets the next wall contact count (scheduled 0.2 s after a bounce)");
}
BH_REGISTER_COMPONENT(Fireball)

void Fireball::start() { flight.launch(*this); }

void Fireball::update() {
  flight.fly(*this);

  const bool touchedWall = flight.probeWall(*this);
  isGrounded = flight.probeBelow(*this, flight.layer);
  destroyFireball = flight.probeBelow(*this, flight.deathZone);

  Rigidbody2D* rb = flight.rb;
  // The counter drops in each frame whose probe finds ground: 4, 3, 2, 1, then 0 and removal.
  // Clearing the fall speed before the impulse keeps every hop equally high, however fast the
  // fireball came down.
  if (isGrounded) {
    groundBouncesLeft_--;
    if (rb) {
      rb->setVelocity({rb->velocity().x, 0});
      rb->addImpulse({0, 3});  // the hop
    }
  }
  // The lock keeps one wall, still in reach on the following frames, from counting twice. The
  // first contact takes the counter from 2 to 1 and turns flight and spin around; one after the
  // lock ends takes it to 0.
  if (touchedWall && !isWallLocked_) {
    flight.extraSpeed = 0;
    isWallLocked_ = true;
    wallBouncesLeft_--;
    flight.dir = -flight.dir;
    flight.speedRot = -flight.speedRot;
    // The string is the operation name registered in describe, so rename both together.
    invoke("endWallLock", 0.2f);
  }
  if (destroyFireball) destroy(&gameObject(), 0.4f);
  if (wallBouncesLeft_ <= 0 || groundBouncesLeft_ <= 0) destroy(&gameObject());
}

void Fireball::endWallLock() { isWallLocked_ = false; }

}  // namespace bh
