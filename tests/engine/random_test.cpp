// The game's random numbers are part of every replay: the same seed must give the same
// numbers in every build (the desktop's and the browser's standard libraries would each turn
// the engine's bits into a range their own way).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Random.h"

namespace bh {
namespace {

TEST(Random, SeedOneGivesTheNumbersTheRecordedReplaysWereMadeWith) {
  Random r(1);
  std::vector<int> knocks, hundreds, wide;
  for (int i = 0; i < 6; ++i) knocks.push_back(r.range(-1, 1));
  for (int i = 0; i < 6; ++i) hundreds.push_back(r.range(0, 1000));
  for (int i = 0; i < 4; ++i) wide.push_back(r.range(INT32_MIN, INT32_MAX));
  EXPECT_EQ(knocks, (std::vector<int>{-1, -1, -1, -1, -1, 0}));
  EXPECT_EQ(hundreds, (std::vector<int>{470, 74, 569, 635, 89, 556}));
  EXPECT_EQ(wide, (std::vector<int>{1244045735, -1195574267, -349316007, -1074695636}));
  std::vector<float> floats;
  for (int i = 0; i < 4; ++i) floats.push_back(r.range(-2.5f, 4.0f));
  EXPECT_EQ(floats, (std::vector<float>{-0x1.34aca4p-1f, 0x1.5c4ae8p+1f, 0x1.2b72cp-1f, -0x1.7da42cp-1f}));
  Vec3 p = r.insideUnitSphere();
  EXPECT_EQ(p.x, -0x1.b62fb4p-2f);
  EXPECT_EQ(p.y, 0x1.fdeeep-2f);
  EXPECT_EQ(p.z, -0x1.570b3p-4f);
}

TEST(Random, RangesStayInsideTheirBoundsAndEmptyOnesGiveTheirMinimum) {
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{5, 6}, Case{-100, 100}, Case{INT32_MIN, INT32_MAX}, Case{7, 7},
                 Case{9, 3}}) {
    Random r(3);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
      int v = r.range(c.lo, c.hi);
      if (c.hi <= c.lo) {
        ASSERT_EQ(v, c.lo);
        continue;
      }
      ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
      ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
      sawLow = sawLow || v == c.lo;
    }
    if (c.hi > c.lo && int64_t(c.hi) - c.lo <= 200) EXPECT_TRUE(sawLow) << c.lo << ".." << c.hi;
  }
  Random r(4);
  for (int i = 0; i < 5000; ++i) {
    float f = r.range(0.25f, 0.5f);
    ASSERT_GE(f, 0.25f);
    ASSERT_LE(f, 0.5f);
    Vec3 p = r.insideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace bh
