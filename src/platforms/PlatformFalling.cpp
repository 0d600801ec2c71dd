/*
 * Contact with the hero sets two direction flags and the hero's parent link, and update turns the
 * flags into steps between two ends ten units apart. Both types share this path with the flags
 * swapped: a falling platform starts at its high end, a rising one at its low end. start has to
 * run before the first contact, because it settles both the type and the place from which the ends
 * are measured.
 */
#include "platforms/PlatformFalling.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/Travel.h"
#include "platforms/Carry.h"
#include "player/Player.h"

namespace bh {

namespace {
constexpr float kTravel = 10.0f;        // units from its place to the far end
constexpr float kLiftSpeed = 0.05f;     // a rising platform's lift when customSpeed is 0, units per frame
constexpr float kReturnSpeed = 0.015f;  // a rising platform sinking back, units per frame
}  // namespace

void PlatformFalling::describe(ClassBuilder<PlatformFalling>& c) {
  c.summary("A platform that answers the hero's weight: `falling` sinks up to 10 units while the hero stands on "
            "it and climbs back after; `rising` lifts the hero up to 10 units and sinks slowly back. The hero "
            "rides it.")
      .field("type", &PlatformFalling::type, "falling: sinks under the hero; rising: lifts the hero")
      .state("isRising", &PlatformFalling::isRising_, "the type is rising (set before the first frame)")
      .state("player", &PlatformFalling::player_, "the hero, looked up before the first frame")
      .field("speed", &PlatformFalling::speed,
             "travel per frame, units per frame (not per second); a rising platform sets it itself when the hero "
             "lands (customSpeed) and leaves (0.015)")
      .state("startPosition", &PlatformFalling::startPosition_, "its place, taken before the first frame")
      .field("down", &PlatformFalling::down, "moving towards its low point (falling: 10 below its place; rising: its place)")
      .field("up", &PlatformFalling::up, "moving towards its high point (falling: its place; rising: 10 above it)")
      .field("customSpeed", &PlatformFalling::customSpeed,
             "a rising platform's lift while it carries the hero, units per frame; 0 means 0.05");
}
BH_REGISTER_COMPONENT(PlatformFalling)

void PlatformFalling::start() {
  player_ = findObjectOfType<Player>();
  startPosition_ = transform().position();
  // Read once, so a later change of type alters neither the flags nor the ends of travel.
  isRising_ = type == PlatformFallingType::rising;
}

void PlatformFalling::onCollisionEnter(const Collision2D& c) {
  if (c.gameObject->layer() != layer::hero) return;
  if (!player_) player_ = c.gameObject->getComponent<Player>();  // made before the hero was
  // Both flags are written together, so after a contact exactly one is set and update does not
  // pull both ways.
  down = !isRising_;
  up = isRising_;
  carry(player_, gameObject());
  // A falling platform keeps one speed for both ways. A rising one with customSpeed 0.08 lifts at
  // 0.08 and, once left, sinks at 0.015.
  if (isRising_) speed = customSpeed == 0 ? kLiftSpeed : customSpeed;
}

void PlatformFalling::onCollisionStay(const Collision2D& c) {
  if (c.gameObject->layer() == layer::hero) keepCarrying(player_, gameObject());
}

void PlatformFalling::onCollisionExit(const Collision2D& c) {
  if (c.gameObject->layer() != layer::hero) return;
  down = isRising_;
  up = !isRising_;
  letGo(player_, gameObject());
  // At this rate ten units take about 667 frames, against 200 for the default lift.
  if (isRising_) speed = kReturnSpeed;
}

void PlatformFalling::update() {
  if (!atFullSpeed(*this)) return;
  // From a start height of 3, a falling platform travels between -7 and 3, a rising one between 3
  // and 13.
  const Vec3 low = isRising_ ? startPosition_ : startPosition_ - Vec3(0, kTravel, 0);
  const Vec3 high = isRising_ ? startPosition_ + Vec3(0, kTravel, 0) : startPosition_;
  const float step = frameStep(*this, speed);
  // With neither flag set, as by default, the platform rests until the hero first lands.
  if (down) stepTowards(transform(), low, step);
  if (up) stepTowards(transform(), high, step);
}

}  // namespace bh
