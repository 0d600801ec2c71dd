#include "presentation/CameraShake.h"

#include "engine/Random.h"
#include "engine/Render.h"

namespace bh {

// Each frame's jolt is added to wherever the camera is in that frame. On the "Main Camera"
// object this component must come after CameraFollow: components of one object update in the
// order they were added, so the follow step places the camera first and the jolt then shows
// in the frame that is drawn. Placed before it, the follow step would overwrite every jolt.

void CameraShake::describe(ClassBuilder<CameraShake>& c) {
  c.field("power", &CameraShake::power)
      .field("duration", &CameraShake::duration)
      .field("slowDownAmount", &CameraShake::slowDownAmount)
      .field("shake", &CameraShake::shake)
      .field("camera_", &CameraShake::camera_)
      .field("initialDuration", &CameraShake::initialDuration_);
}
BH_REGISTER_COMPONENT(CameraShake)

void CameraShake::start() {
  if (Camera* main = mainCamera(scene())) camera_ = &main->transform();
  if (!camera_) camera_ = &transform();
  initialDuration_ = duration;
}

void CameraShake::update() {
  if (!shake || !camera_) return;
  const Vec3 p = camera_->localPosition();
  if (duration > 0) {
    camera_->setLocalPosition(p + random().insideUnitSphere() * power);
    duration -= time().deltaTime() * slowDownAmount;
  } else {
    shake = false;
    duration = initialDuration_;
    camera_->setLocalPosition(p);
  }
}

}  // namespace bh
