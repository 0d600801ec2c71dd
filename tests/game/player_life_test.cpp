// The hero's life values on their own: the blink's steps and the edge of the view that ends the
// death fall.
#include <gtest/gtest.h>

#include "player/PlayerLife.h"

namespace bh::testing {
namespace {

TEST(HeroBlink, RunsEightStepsThenEndsReadyForTheNextHit) {
  HeroBlink blink;
  for (int hit = 0; hit < 2; ++hit) {
    SCOPED_TRACE(hit);
    blink.blinking = true;
    int flickers = 0;
    while (blink.step()) {
      ++flickers;
      ASSERT_TRUE(blink.blinking);
      ASSERT_LT(flickers, 20) << "the blink never ends";
    }
    EXPECT_EQ(flickers, 7);  // seven flickers 0.4 s apart, 2.8 s; the eighth step ends it
    EXPECT_FALSE(blink.blinking);
    EXPECT_EQ(blink.blinksLeft, life::kBlinkSteps);
  }
}

TEST(DeathFall, EndsOnlyWellOutsideTheView) {
  struct Case {
    float viewportY;
    bool left;
  } cases[] = {{0.5f, false}, {0.0f, false}, {-0.2f, false}, {-0.21f, true}, {-3, true},
               {1.0f, false}, {2.0f, false}, {2.01f, true}};
  for (const Case& c : cases) EXPECT_EQ(deathFallLeftView(c.viewportY), c.left) << c.viewportY;
}

}  // namespace
}  // namespace bh::testing
