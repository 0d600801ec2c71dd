/*
 * Records the screen's shape and the camera's size once at start, then works out the size afresh
 * from them every frame. Because last frame's result is not an input, the blend cannot build up
 * over time. A size that other code gives the camera after start is overwritten by the next
 * update.
 */
#include "presentation/CameraConstant.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace bh {

void CameraConstant::describe(ClassBuilder<CameraConstant>& c) {
  c.summary("Keeps the view's width (or, blended, its authored size) when the screen's shape changes during a level.")
      .state("defaultResolution", &CameraConstant::defaultResolution, "the screen size at start, pixels")
      .field("WidthOfHeigh", &CameraConstant::WidthOfHeigh,
             "0 keeps the view's width constant, 1 keeps the camera's authored size; between, a blend")
      .state("targetCamera", &CameraConstant::targetCamera_, "the Camera on the same object")
      .state("initialSize", &CameraConstant::initialSize_, "the camera's orthographic size at start, units")
      .state("targetAspect", &CameraConstant::targetAspect_, "screen width / height at start");
}
BH_REGISTER_COMPONENT(CameraConstant)

void CameraConstant::start() {
  defaultResolution = engine().screenSize();
  targetCamera_ = gameObject().getComponent<Camera>();
  if (targetCamera_) initialSize_ = targetCamera_->orthographicSize;
  // A zero-height screen (a minimised window) has no aspect; treat it as square.
  targetAspect_ = defaultResolution.y > 0 ? defaultResolution.x / defaultResolution.y : 1.0f;
}

void CameraConstant::update() {
  if (!targetCamera_) return;
  // The view's width goes with size x aspect, so size 5 at 16:9 becomes 5 x 1.778 / 1.333 = 6.67
  // at 4:3.
  const float constantWidthSize = initialSize_ * targetAspect_ / targetCamera_->aspect();
  targetCamera_->orthographicSize = lerp(constantWidthSize, initialSize_, WidthOfHeigh);
}

}  // namespace bh
