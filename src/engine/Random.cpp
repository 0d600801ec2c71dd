#include "engine/Random.h"

namespace bh {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(gen_);
}

Vec3 Random::insideUnitSphere() {
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  for (;;) {
    Vec3 p{d(gen_), d(gen_), d(gen_)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace bh
