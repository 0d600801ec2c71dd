#include "player/Fireball.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Probe.h"
#include "player/Player.h"
#include "player/ThrowGauge.h"

namespace bh {

void Fireball::describe(ClassBuilder<Fireball>& c) {
  c.summary("A thrown fireball: flies the hero's way and hops along the ground; turns back at the first wall and "
            "vanishes at the second, at its fourth ground contact or 0.4 s after the deadly zone.")
      .field("speedRot", &Fireball::speedRot, "spin, degrees per frame (not per second); reversed at a wall")
      .field("speed", &Fireball::speed, "horizontal speed of its own, units/s")
      .state("extraSpeed", &Fireball::extraSpeed,
             "the hero's horizontal velocity at the throw, units/s, added to its speed until the first wall")
      .field("radiusG", &Fireball::radiusG, "radius of the ground probe (and of the deadly-zone probe), units")
      .field("radiusW", &Fireball::radiusW, "radius of the wall probe, units")
      .state("dir", &Fireball::dir, "direction of travel, +1 right or -1 left: the hero's `dir` at the throw")
      .field("layer", &Fireball::layer, "layers that count as ground and walls")
      .field("deathZone", &Fireball::deathZone, "layers of the deadly zone below the level")
      .field("wallOffset", &Fireball::wallOffset, "centre of the wall probe from the ball, units (not mirrored when it turns)")
      .field("groundOffset", &Fireball::groundOffset, "centre of the ground and deadly-zone probes from the ball, units")
      .state("isTouchedWall", &Fireball::isTouchedWall, "this frame's wall probe found a collider on `layer`")
      .state("isGrounded", &Fireball::isGrounded, "this frame's ground probe found a collider on `layer`")
      .state("destroyFireball", &Fireball::destroyFireball, "this frame's deadly-zone probe found a collider on `deathZone`")
      .state("rb", &Fireball::rb_, "its own body (dynamic, under gravity), taken at start")
      .state("isWallLocked", &Fireball::isWallLocked_, "a wall bounce happened less than 0.2 s ago")
      .state("wallBouncesLeft", &Fireball::wallBouncesLeft_, "wall contacts left (2 at the throw); removed at 0")
      .state("groundBouncesLeft", &Fireball::groundBouncesLeft_, "ground contacts left (4 at the throw); removed at 0")
      .state("player", &Fireball::player_, "the hero, looked up at start")
      .op("endWallLock", &Fireball::endWallLock, "lets the next wall contact count (scheduled 0.2 s after a bounce)");
}
BH_REGISTER_COMPONENT(Fireball)

void Fireball::start() { launchFromHero(*this, rb_, player_, dir, extraSpeed); }

void Fireball::update() {
  flyStep(*this, rb_, speedRot, extraSpeed, dir, speed);

  isTouchedWall = probe(*this, wallOffset, radiusW, layer) != nullptr;
  isGrounded = probe(*this, groundOffset, radiusG, layer) != nullptr;
  destroyFireball = probe(*this, groundOffset, radiusG, deathZone) != nullptr;

  if (isGrounded) {
    groundBouncesLeft_--;
    if (rb_) {
      rb_->setVelocity({rb_->velocity().x, 0});
      rb_->addImpulse({0, 3});  // the hop
    }
  }
  if (isTouchedWall && !isWallLocked_) {
    extraSpeed = 0;
    isWallLocked_ = true;
    wallBouncesLeft_--;
    dir = -dir;
    speedRot = -speedRot;
    invoke("endWallLock", 0.2f);
  }
  if (destroyFireball) destroy(&gameObject(), 0.4f);
  if (wallBouncesLeft_ <= 0 || groundBouncesLeft_ <= 0) destroy(&gameObject());
}

void Fireball::endWallLock() { isWallLocked_ = false; }

}  // namespace bh
