#pragma once
// The logic frame's length: what a test steps a scene or a body by.
#include "engine/Time.h"
#include "support/FixedStep.h"

namespace bh::testing {
inline constexpr float kDt = Time::kFixedDelta;
}  // namespace bh::testing
