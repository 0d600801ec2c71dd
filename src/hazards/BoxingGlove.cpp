/*
 * Punches the hero away when a probe circle beside the glove finds one. start turns the glove and
 * folds the direction into offset and into the sign and size of jumpForce, so fixedUpdate needs
 * just two impulse axes. fixedUpdate probes in each physics step and, while frameIndex_ is 0,
 * starts the animation, the sound and the throw. punchFrame then schedules itself until the index
 * is back at 0, which makes the glove ready again.
 */
#include "hazards/BoxingGlove.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/OwnSound.h"
#include "game/Probe.h"
#include "game/SpriteCycle.h"
#include "player/Player.h"

namespace bh {

namespace {
constexpr float kReach = 0.3f;  // the probe's centre, from the glove towards its punch
}  // namespace

void BoxingGlove::describe(ClassBuilder<BoxingGlove>& c) {
  c.summary("A spring-loaded glove: a hero within reach of its fist is punched up, down, left or right (it never "
            "hurts); no second punch until the punch animation has ended. Plays the AudioSource on its object, if any.")
      .field("direction", &BoxingGlove::direction,
             "direction of the punch: up, down, left or right; the glove turns to face it before the first frame")
      .field("speed", &BoxingGlove::speed, "seconds between two frames of the punch")
      .field("jumpForce", &BoxingGlove::jumpForce,
             "size of the punch's impulse, mass × units/s; a down punch gives half of it (rescaled before the first frame)")
      .field("sprites", &BoxingGlove::sprites, "element 0: the glove at rest; 1 onwards: the punch, in order (drawn facing up)")
      .field("sr", &BoxingGlove::sr, "the glove's sprite display (left empty: the one on its own object)")
      .state("frameIndex", &BoxingGlove::frameIndex_, "frame shown; 0: at rest and ready to punch")
      .state("isHit", &BoxingGlove::isHit_, "the probe found the hero in the latest physics step")
      .field("radius", &BoxingGlove::radius, "radius of the probe, units")
      .state("offset", &BoxingGlove::offset, "centre of the probe from the glove, 0.3 units towards the punch (set from `direction`)")
      .field("playerLayer", &BoxingGlove::playerLayer, "layers the probe looks for (the hero's)")
      .state("player", &BoxingGlove::player_, "the hero, looked up before the first frame")
      .op("punchFrame", &BoxingGlove::punchFrame, "one step of the punch animation (scheduled every `speed` seconds)");
}
BH_REGISTER_COMPONENT(BoxingGlove)

void BoxingGlove::start() {
  player_ = findObjectOfType<Player>();
  if (!sr) sr = gameObject().getComponent<SpriteRenderer>();
  // The impulse goes along the world's axes: (0, 1) for up and down, (-1, 0) for left and right.
  switch (direction) {
    case GloveDirection::up:
      transform().setEulerAngles({0, 0, 0});
      offset = {0, kReach};
      break;
    case GloveDirection::down:
      transform().setEulerAngles({0, 0, 180});
      // The vertical impulse is (0, 1) * jumpForce, so the sign sends it down: an authored 10
      // becomes -5 and the hero gets (0, -5).
      jumpForce *= -0.5f;
      offset = {0, -kReach};
      break;
    case GloveDirection::left:
      transform().setEulerAngles({0, 0, 90});
      offset = {-kReach, 0};
      break;
    case GloveDirection::right:
      transform().setEulerAngles({0, 0, -90});
      // The sideways axis is (-1, 0), so left keeps its sign and right needs the flip: 10 becomes
      // -10, and (-1, 0) * -10 is (10, 0).
      jumpForce = -jumpForce;
      offset = {kReach, 0};
      break;
  }
}

void BoxingGlove::fixedUpdate() {
  Collider2D* hit = probe(*this, offset, radius, playerLayer);
  isHit_ = hit != nullptr;
  // isHit_ is refreshed during a punch too; a hero still in reach when the index returns to 0 is
  // punched again in the next physics step.
  if (!isHit_ || frameIndex_ != 0) return;
  if (!player_) player_ = hit->gameObject().getComponent<Player>();  // made before the hero was
  punchFrame();
  playOwnSound(*this);
  Rigidbody2D* rb = player_ ? player_->rb : nullptr;
  if (!rb) return;
  const Vec2 v = rb->velocity();
  if (direction == GloveDirection::up || direction == GloveDirection::down) {
    // Clears the speed along the punch so that the throw is equally strong for a falling and a
    // standing hero; the speed across it is kept.
    rb->setVelocity({v.x, 0});
    rb->addImpulse(Vec2(0, 1) * jumpForce);
  } else {
    rb->setVelocity({0, v.y});
    rb->addImpulse(Vec2(-1, 0) * jumpForce);
  }
}

void BoxingGlove::punchFrame() {
  showNextFrame(sprites, frameIndex_, sr);
  // Index 0 ends the chain; the name is that of the op registered in describe.
  if (frameIndex_ != 0) invoke("punchFrame", speed);
}

}  // namespace bh
