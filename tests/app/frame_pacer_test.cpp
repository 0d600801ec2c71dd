// The windowed loop's clock, on a made-up clock: logic at 240 frames per second of real time,
// pictures at the refresh rate, paced by vsync only where presenting really waits.
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace bh {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const FramePacer::Clock::time_point t0{};

TEST(FramePacer, LogicRuns240FramesASecondAndCatchesUpATenthAtMost) {
  FramePacer p(60, false, t0);
  int frames = 0;
  // Sixty steps of 16667 us end at 1.00002 s, which is 240 logic frames of 1/240 s; the tolerance
  // of 1 allows for rounding at the edge.
  for (int i = 1; i <= 60; ++i) frames += p.logicFramesDue(t0 + microseconds(i * 16667));
  EXPECT_NEAR(frames, 240, 1) << "a second of pictures runs a second of logic";
  EXPECT_EQ(p.logicFramesDue(t0 + milliseconds(1000 + 2000)), FramePacer::kCatchUp) << "after a 2 s stall";
  // Moves the clock's start to 5 s, so neither the stall nor the time since it is owed as logic
  // frames.
  p.restart(t0 + milliseconds(5000));
  EXPECT_EQ(p.logicFramesDue(t0 + milliseconds(5000)), 0) << "a scene load's time is not made up for";
  // Three frames last 12500 us and 3 * 4167 is 12501, just past the third boundary.
  EXPECT_EQ(p.logicFramesDue(t0 + microseconds(5000000 + 4167 * 3)), 3);
}

TEST(FramePacer, WithoutVsyncATimerShowsOnePictureARefreshPeriod) {
  FramePacer p(50, false, t0);
  EXPECT_FALSE(p.vsyncPaces());
  EXPECT_TRUE(p.presented(t0)) << "the pacing is known at once, and said once";
  EXPECT_EQ(p.nextPictureDue(t0 + milliseconds(1)), t0 + milliseconds(20));
  EXPECT_FALSE(p.presented(t0 + milliseconds(20)));
  EXPECT_EQ(p.nextPictureDue(t0 + milliseconds(21)), t0 + milliseconds(40));
  // A picture that took long: the schedule starts again from it instead of rushing.
  p.presented(t0 + milliseconds(200));
  // The picture shown at 200 ms is far behind the 40 ms slot, so the next is one 20 ms period
  // after it, at 220, and not at a missed slot such as 60.
  EXPECT_EQ(p.nextPictureDue(t0 + milliseconds(200)), t0 + milliseconds(220));
  EXPECT_NE(p.describe().find("50 Hz, paced by a timer"), std::string::npos) << p.describe();
}

TEST(FramePacer, VsyncIsTrustedOnlyWhenPresentingWaitsForTheDisplay) {
  struct Case {
    const char* what;
    int presentMicros;  // the time between pictures with no timer
    bool paces;
  } cases[] = {
      {"presents that wait for a 60 Hz display", 16667, true},
      {"presents a little early now and then", 15000, true},
      {"presents that return at once", 200, false},
      {"presents at 144 Hz against a claimed 60", 6944, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer p(60, true, t0);
    FramePacer::Clock::time_point now = t0;
    bool said = false;
    for (int i = 0; i < FramePacer::kProbePictures; ++i) {
      EXPECT_EQ(p.nextPictureDue(now), now) << "while vsync is tried, no timer waits";
      // `presented` reports the decision in one call only, so the result is gathered over the
      // whole probe.
      said = p.presented(now) || said;
      now += microseconds(c.presentMicros);
    }
    EXPECT_TRUE(said);
    EXPECT_EQ(p.vsyncPaces(), c.paces);
    if (c.paces) {
      EXPECT_EQ(p.nextPictureDue(now), now);
    } else {
      EXPECT_GT(p.nextPictureDue(now), now) << "the timer takes over";
    }
  }
}

TEST(FramePacer, AnImplausibleRefreshRateCountsAsSixty) {
  // Zero, negative, far too low and far too high rates all fall back to 60, while 144 below is
  // kept.
  for (double hz : {0.0, -1.0, 5.0, 100000.0}) EXPECT_EQ(FramePacer(hz, false, t0).refreshHz(), 60.0) << hz;
  EXPECT_EQ(FramePacer(144, false, t0).refreshHz(), 144.0);
}

}  // namespace
}  // namespace bh
