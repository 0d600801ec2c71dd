#pragma once
// Seeded random numbers: one seed per run, so a run reproduces exactly.
#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace bh {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  float range(float min, float max);
  // Uniform point inside the unit sphere.
  Vec3 insideUnitSphere();

 private:
  std::mt19937_64 gen_;
};

}  // namespace bh
