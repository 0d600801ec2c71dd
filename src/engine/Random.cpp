#include "engine/Random.h"

#include <cmath>

namespace bh {

namespace {
// The ranges are worked out here rather than by <random>'s distributions: the standard fixes
// the engine's numbers but not how a distribution turns them into a range, and the desktop's
// and the browser's standard libraries do it differently. These follow the desktop library's
// way (every recorded replay plays as before), in every build.

// A whole number in [0, n), n >= 1: the engine's 64 bits times n, keeping the high half; the
// few low halves that would favour some results are drawn again.
uint64_t below(std::mt19937_64& gen, uint64_t n) {
  unsigned __int128 product = static_cast<unsigned __int128>(gen()) * n;
  uint64_t low = static_cast<uint64_t>(product);
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(gen()) * n;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<uint64_t>(product >> 64);
}

// A float in [0, 1): the engine's 64 bits over 2^64, rounded once.
float unit(std::mt19937_64& gen) {
  float r = static_cast<float>(gen()) / 18446744073709551616.0f;
  return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}
}  // namespace

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(int64_t(maxExclusive) - int64_t(minInclusive));
  return static_cast<int>(int64_t(minInclusive) + int64_t(below(gen_, span)));
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return unit(gen_) * (max - min) + min;
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    const float x = range(-1.0f, 1.0f);
    const float y = range(-1.0f, 1.0f);
    const float z = range(-1.0f, 1.0f);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

}  // namespace bh
