#include "presentation/CameraConstant.h"

#include "engine/Engine.h"

namespace bh {

void CameraConstant::describe(ClassBuilder<CameraConstant>& c) {
  c.field("defaultResolution", &CameraConstant::defaultResolution)
      .field("WidthOfHeigh", &CameraConstant::WidthOfHeigh)
      .field("targetCamera", &CameraConstant::targetCamera_)
      .field("initialSize", &CameraConstant::initialSize_)
      .field("targetAspect", &CameraConstant::targetAspect_);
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
  const float constantWidthSize = initialSize_ * targetAspect_ / targetCamera_->aspect();
  targetCamera_->orthographicSize = lerp(constantWidthSize, initialSize_, WidthOfHeigh);
}

}  // namespace bh
