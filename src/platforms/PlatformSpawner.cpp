/*
 * Runs a timer that creates platforms and a loop that moves and removes them, both from update.
 * start schedules startSpawning, and neither part runs until that call sets isStarted_. The sign
 * that start gives speed has to agree with direct, since speed moves the platforms while direct
 * chooses the view edge that ends their trip. A platform's riders are set down before it is
 * destroyed and dropped from the list.
 */
#include "platforms/PlatformSpawner.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "platforms/Carry.h"

namespace bh {

namespace {
// The platform's own up axis in the world, one unit long.
Vec3 upAxis(const Transform& t) {
  // Only the linear part of the matrix is applied, so position plays no part. A platform turned by
  // 90 degrees therefore travels sideways.
  Vec3 up = t.worldMatrix().applyLinear({0, 1, 0});
  float len = up.length();
  // Dividing by the length takes scale out of the speed. A zero length has no direction, so world
  // up is used instead.
  return len > 0 ? up * (1.0f / len) : Vec3(0, 1, 0);
}
}  // namespace

void PlatformSpawner::describe(ClassBuilder<PlatformSpawner>& c) {
  c.summary("Creates `platform` at its own position every `delay` seconds after `delayBeforeStart`, moves each one "
            "up or down at `speed`, and removes it half a view beyond the camera's top (up) or bottom (down) edge, or "
            "once it has travelled `travel` units when that is set.")
      .field("direct", &PlatformSpawner::direct, "direction of travel: up or down")
      .field("speed", &PlatformSpawner::speed, "travel speed, units/s (negated before the first frame for down)")
      .field("delay", &PlatformSpawner::delay, "seconds between two platforms (plus the frame that creates one)")
      .field("delayBeforeStart", &PlatformSpawner::delayBeforeStart, "seconds after the start before the timing begins")
      .field("travel", &PlatformSpawner::travel,
             "units a platform travels from the spawner before it is removed too (0: only the view's edge removes it)")
      .state("spawnTimer", &PlatformSpawner::spawnTimer_, "seconds counted since the last platform was created")
      .field("platform", &PlatformSpawner::platform, "template of the platforms (give it a PlatformR to carry the hero)")
      .state("platforms", &PlatformSpawner::platforms, "the live platforms it made, oldest first")
      .state("mainCamera", &PlatformSpawner::mainCamera_, "the main camera, looked up before the first frame")
      .state("isStarted", &PlatformSpawner::isStarted_, "the start delay has passed")
      .op("startSpawning", &PlatformSpawner::startSpawning, "ends the start delay (scheduled before the first frame)");
}
BH_REGISTER_COMPONENT(PlatformSpawner)

void PlatformSpawner::checkAuthoring(AuthoringCheck& check) const {
  check.require(platform != nullptr, "platform", "no template to create");
  check.require(delay > 0, "delay", "must be above 0 seconds (a platform every frame would flood the level)");
  check.require(travel >= 0, "travel", "must be 0 (no limit) or a distance above 0 units");
}

void PlatformSpawner::start() {
  invoke("startSpawning", delayBeforeStart);
  mainCamera_ = mainCamera(scene());
  // The sign is changed in place, so speed reads as -2 after start for a platform set to 2 and
  // down.
  if (direct == SpawnDirection::down) speed = -speed;
}

void PlatformSpawner::startSpawning() { isStarted_ = true; }

void PlatformSpawner::update() {
  if (!isStarted_) return;
  const float dt = time().deltaTime();
  // The timer must pass the delay, and the creating frame adds no time. With a delay of 1 s and
  // 0.25 s frames it reaches 1.25 after five frames and the sixth creates, so platforms come 1.5 s
  // apart.
  if (spawnTimer_ > delay) {
    if (GameObject* p = instantiate(platform, transform().position())) platforms.push_back(p);
    // Reset even if nothing was created, so the next attempt waits the full delay.
    spawnTimer_ = 0;
  } else {
    spawnTimer_ += dt;
  }

  // The index advances only past a platform that stays, because erasing moves the next one into
  // the same slot.
  for (size_t i = 0; i < platforms.size();) {
    GameObject* p = platforms[i];
    if (!p || p->isDestroyed()) {  // removed by something else
      platforms.erase(platforms.begin() + static_cast<long>(i));
      continue;
    }
    Transform& t = p->transform();
    t.setPosition(t.position() + upAxis(t) * (speed * dt));
    // Measured in a straight line from where the spawner is now, so moving the spawner moves the
    // limit too.
    bool gone = travel > 0 && (t.position() - transform().position()).length() >= travel;
    if (mainCamera_ && !gone) {
      const float y = mainCamera_->worldToViewportPoint(t.position()).y;
      // The view's height runs from 0 at the bottom to 1 at the top, so 1.5 and -0.5 lie half a
      // view outside it.
      gone = (direct == SpawnDirection::up && y > 1.5f) || (direct == SpawnDirection::down && y < -0.5f);
    }
    if (!gone) {
      ++i;
      continue;
    }
    dropRiders(*p);  // the hero stays in the level, not in the removed platform
    destroy(p);
    platforms.erase(platforms.begin() + static_cast<long>(i));
  }
}

}  // namespace bh
