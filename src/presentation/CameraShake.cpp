#include "presentation/CameraShake.h"

#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/LevelEvents.h"
#include "game/Settings.h"

namespace bh {

// Each frame's jolt is added to wherever the camera is in that frame. On the "Main Camera"
// object this component must come after CameraFollow: components of one object update in the
// order they were added, so the follow step places the camera first and the jolt then shows
// in the frame that is drawn. Placed before it, the follow step would overwrite every jolt.

void CameraShake::describe(ClassBuilder<CameraShake>& c) {
  c.summary("Jolts the main camera for a moment when another component raises `shake` (a bumped block).")
      .field("power", &CameraShake::power, "largest jolt per frame, units")
      .field("duration", &CameraShake::duration, "seconds a shake lasts; counts down while shaking")
      .field("slowDownAmount", &CameraShake::slowDownAmount, "how fast `duration` runs down (1: in real seconds)")
      .state("shake", &CameraShake::shake, "a shake is running; other components raise it, the end lowers it")
      .state("camera_", &CameraShake::camera_, "the main camera's transform, taken before the first frame")
      .state("initialDuration", &CameraShake::initialDuration_, "`duration` at start, restored after each shake");
}
BH_REGISTER_COMPONENT(CameraShake)

namespace {
void jolt(Scene& scene) {
  if (auto* shake = scene.findObjectOfType<CameraShake>()) shake->shake = true;
}
const bool kJolts[] = {
    listen<BlockBumped>(Listener::shake, [](Scene& s, const BlockBumped&) { jolt(s); }),
    listen<BrickBroken>(Listener::shake,
                        [](Scene& s, const BrickBroken& e) {
                          if (e.shakes) jolt(s);
                        }),
};
}  // namespace

void CameraShake::start() {
  if (Camera* main = mainCamera(scene())) camera_ = &main->transform();
  if (!camera_) camera_ = &transform();
  initialDuration_ = duration;
}

void CameraShake::update() {
  if (!shake || !camera_) return;
  const Vec3 p = camera_->localPosition();
  if (duration > 0) {
    // With screen shake turned off the jolt is still drawn (the run's random numbers stay
    // the same, and so does the game) but not shown.
    const Vec3 jolt = random().insideUnitSphere() * power;
    if (settingOn(prefs(), setting::screenShake)) camera_->setLocalPosition(p + jolt);
    duration -= time().deltaTime() * slowDownAmount;
  } else {
    shake = false;
    duration = initialDuration_;
    camera_->setLocalPosition(p);
  }
}

}  // namespace bh
