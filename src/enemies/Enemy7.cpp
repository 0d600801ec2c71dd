/*
 * Moves an object round a closed list of waypoints while a separate timer cycles its sprites. Each
 * update heads for the waypoint at the current index, advances the index on arrival, and then
 * turns the object towards whichever waypoint is now due. The animation shares nothing with the
 * flight: start calls nextFrame once, and from then on it reschedules itself.
 */
#include "enemies/Enemy7.h"

#include <string>

#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/EnemyContract.h"
#include "game/Travel.h"

namespace bh {

void Enemy7::start() { nextFrame(); }

void Enemy7::update() {
  // A path with no waypoints is refused at load; one whose waypoints went away holds still.
  if (target.empty()) return;
  // An index outside the list restarts the loop, so the lookup below stays in bounds even if the
  // list has shrunk since the last frame.
  if (i < 0 || i >= static_cast<int>(target.size())) i = 0;
  if (GameObject* w = target[i]) {
    const Vec3 goal = w->transform().position();
    if (transform().position() != goal) stepTowards(transform(), goal, speed * Component::time().deltaTime());
    // Arrival is an exact comparison, so the index moves on only when the step ends on the
    // waypoint itself. A missing waypoint is skipped instead, at one entry per frame.
    if (transform().position() == goal) ++i;
  } else {
    ++i;
  }
  // Wraps before the facing is worked out: with three waypoints, index 3 becomes 0 and the flyer
  // already turns towards the first. With a single waypoint it stays at that one.
  if (i >= static_cast<int>(target.size())) i = 0;
  GameObject* next = target[i];
  if (!next) return;
  pos.x = next->transform().position().x;
  // Only x decides the facing, so a waypoint straight above or below gives rotation 0, the same as
  // one to the left.
  transform().setEulerAngles({0, pos.x > transform().position().x ? 180.0f : 0.0f, 0});
}

// Shows before it advances: entry 0 comes first.
void Enemy7::nextFrame() {
  if (!Animation.empty()) {
    if (frameIndex_ >= static_cast<int>(Animation.size())) frameIndex_ = 0;
    if (auto* display = gameObject().getComponent<SpriteRenderer>()) display->sprite = Animation[frameIndex_];
    frameIndex_ = (frameIndex_ + 1) % static_cast<int>(Animation.size());
  }
  // Rescheduled even when there are no frames. Every call starts a chain of its own, so an extra
  // call from elsewhere would add a second one.
  invoke("nextFrame", kFrameSeconds);
}

void Enemy7::checkAuthoring(AuthoringCheck& check) const {
  // A template on its own has no scene to name waypoints in: its placements give them.
  check.require(!target.empty() || !check.scenePlaced(), "target", "is empty: the path flyer needs at least one waypoint");
  for (size_t k = 0; k < target.size(); ++k)
    check.require(target[k] != nullptr || !check.scenePlaced(), "target",
                  "entry " + std::to_string(k) + " names no object in the scene: every waypoint must be one");
  check.require(i >= 0 && (target.empty() || i < static_cast<int>(target.size())), "i",
                "is " + std::to_string(i) + ", not the index of one of its waypoints");
  check.require(!Animation.empty(), "Animation", "is empty: the path flyer needs at least one frame");
}

// ---- registration

void Enemy7::describe(ClassBuilder<Enemy7>& c) {
  c.summary("The path flyer: flies for ever round its waypoints in order at `speed` units/s, facing its way, with a "
            "looping animation (0.2 s a frame); no contact logic of its own (its layer decides).")
      .field("target", &Enemy7::target, "the waypoints, visited in order and then from the first again")
      .field("Animation", &Enemy7::Animation, "looping animation frames (entry 0 first)")
      .field("i", &Enemy7::i, "index of the waypoint being approached (authored: the first, normally 0)")
      .state("frameIndex", &Enemy7::frameIndex_, "animation frame shown next")
      .field("speed", &Enemy7::speed, "flight speed, units per second")
      .state("pos", &Enemy7::pos, "only x: the x of the waypoint being approached (written every frame)")
      .op("nextFrame", &Enemy7::nextFrame, "shows the next animation frame (every 0.2 s)");
}
BH_REGISTER_COMPONENT(Enemy7)

}  // namespace bh
