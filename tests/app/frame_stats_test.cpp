// --frame-stats: the figures it prints, and that the engine times scene loads apart from the
// logic frames, between two of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameStats.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

// Asks for the scene with build index `next` in its `at`-th update.
class FrameStatsHopper : public Component {
  BH_COMPONENT(FrameStatsHopper)
 public:
  int at = 0;
  int next = 0;
  void update() override {
    // The count goes up before the comparison, so `at` 1 means the first update. Equality makes it
    // ask once, and the default `at` of 0 is not met by a count that starts at 1.
    if (++updates_ == at) loadScene(next);
  }

 private:
  int updates_ = 0;
};
void FrameStatsHopper::describe(ClassBuilder<FrameStatsHopper>& c) {
  c.field("at", &FrameStatsHopper::at).field("next", &FrameStatsHopper::next);
}
BH_REGISTER_COMPONENT(FrameStatsHopper)

namespace {

TEST(FrameStats, SummarisesTheFramesByNearestRank) {
  struct Case {
    const char* what;
    std::vector<double> ms;
    double median, p99, max;
    size_t maxFrame, over;
  };
  // With 100 frames the nearest rank of p99 is ceil(0.99 * 100) = 99, the last of the 0.05 ms
  // frames. The lone spike therefore shows in the maximum, at frame 100, and not in p99.
  std::vector<double> spikeAtTheEnd(99, 0.05);
  spikeAtTheEnd.push_back(6.0);
  std::vector<double> hundredSteps;
  // Over 200 steps the median is rank 100, which is 1.00 ms, and p99 is rank 198, which is 1.98
  // ms.
  for (int i = 1; i <= 200; ++i) hundredSteps.push_back(i * 0.01);
  // In the last case the budget is 1000 / 240 = 4.1667 ms. A frame of exactly that length is not
  // over it, so only 4.2 counts. Sorted, the times are 1.0, 4.0, 4.1667 and 4.2, so the median is
  // rank 2, or 4.0.
  const Case cases[] = {
      {"none", {}, 0, 0, 0, 0, 0},
      {"one", {0.2}, 0.2, 0.2, 0.2, 1, 0},
      {"one spike in a hundred", spikeAtTheEnd, 0.05, 0.05, 6.0, 100, 1},
      {"a ramp", hundredSteps, 1.0, 1.98, 2.0, 200, 0},
      {"at and over the budget", {4.0, 1000.0 / 240.0, 4.2, 1.0}, 4.0, 4.2, 4.2, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameStats stats;
    for (double ms : c.ms) stats.logicFrame(ms / 1e3);
    FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_NEAR(s.median * 1e3, c.median, 1e-9);
    EXPECT_NEAR(s.p99 * 1e3, c.p99, 1e-9);
    EXPECT_NEAR(s.max * 1e3, c.max, 1e-9);
    // Frames are numbered from 1, which leaves 0 to mean that no frame was timed.
    EXPECT_EQ(s.maxFrame, c.maxFrame);
    EXPECT_EQ(s.overBudget, c.over);
  }
}

TEST(FrameStats, ReportsTheFramesAndEachLoadApart) {
  FrameStats stats;
  // One load is told before the frames and one after them, yet the report puts the frame line
  // first and then the loads in the order they came.
  stats.sceneLoad("scenes/level1.json", 0.0214);
  for (double ms : {0.03, 0.05, 5.0}) stats.logicFrame(ms / 1e3);
  stats.sceneLoad("scenes/menu.json", 0.0051);
  EXPECT_EQ(stats.report(),
            "frame stats: 3 logic frames, median 0.050 ms, p99 5.000 ms, max 5.000 ms (frame 3), 1 over 4.17 ms; "
            "scene loads apart\n"
            "scene load: scenes/level1.json 21.4 ms\n"
            "scene load: scenes/menu.json 5.1 ms\n");
}

TEST(FrameStats, ALongRunKeepsFlatMemoryAndItsFiguresWithinTheStatedPrecision) {
  // Past the exact frames every time goes into fixed bins: the count, the maximum, its frame and
  // the count over budget stay exact, the median and p99 within 0.1 % of the exact ones.
  struct Case {
    const char* what;
    size_t frames;
    double (*ms)(size_t i);  // the time of frame i (from 0)
  } cases[] = {
      {"a ramp from 1 us to 0.3 s", 300000, [](size_t i) { return double(i + 1) * 1e-3; }},
      {"steady with a spike at the end", 100000, [](size_t i) { return i == 99999 ? 250.0 : 0.04; }},
      {"fast and slow halves", 2 * FrameTimes::kExactFrames + 2,
       [](size_t i) { return i % 2 ? 5.0 : 0.02; }},
      {"times under a tenth of a microsecond", 80000, [](size_t i) { return i % 3 ? 0.0 : 2e-5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameStats stats;
    std::vector<double> all;
    size_t most = 0;
    for (size_t i = 0; i < c.frames; ++i) {
      all.push_back(c.ms(i) / 1e3);
      stats.logicFrame(all.back());
      // The peak is followed frame by frame, since a look at the end alone would miss exact times
      // that piled up and were then released.
      most = std::max(most, stats.wallTimes().keptExactly());
    }
    EXPECT_LE(most, FrameTimes::kExactFrames);
    EXPECT_EQ(stats.wallTimes().keptExactly(), 0u) << "the exact times are given back once binned";
    // `max_element` gives the first of equal maxima, so on a tie the earliest frame is the one
    // expected; the 1 added turns the index into a frame number.
    const size_t maxFrame = size_t(std::max_element(all.begin(), all.end()) - all.begin()) + 1;
    const size_t over = size_t(std::count_if(all.begin(), all.end(), [](double s) { return s > FrameStats::kBudgetSeconds; }));
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    // This is the exact nearest rank to compare with. In the case of two halves the count is even,
    // so the median rank is the last of the fast frames, 0.02 ms and not 5.0 or a mean of the two.
    auto rank = [&](double q) { return sorted[size_t(std::ceil(q * double(sorted.size()))) - 1]; };
    const FrameStats::Summary s = stats.summary();
    EXPECT_TRUE(s.binned);
    EXPECT_EQ(s.frames, c.frames);
    EXPECT_EQ(s.max, sorted.back());
    EXPECT_EQ(s.maxFrame, maxFrame);
    EXPECT_EQ(s.overBudget, over);
    const double tiny = FrameTimes::kLowest;  // times under it are not told apart
    // The bound is relative, with a floor for tiny times. In the last case two thirds of the times
    // are 0, so the median is 0 and 0.1 % of it would leave no tolerance at all.
    EXPECT_NEAR(s.median, rank(0.5), std::max(tiny, 1e-3 * rank(0.5)));
    EXPECT_NEAR(s.p99, rank(0.99), std::max(tiny, 1e-3 * rank(0.99)));
    EXPECT_NE(stats.report().find("; medians and p99s within 0.1 %\n"), std::string::npos) << stats.report();
  }
}

TEST(FrameStats, ReportsThreadCpuTimeBesideWallTime) {
  FrameStats stats;
  for (double ms : {0.03, 9.0, 5.0}) stats.logicFrame(ms / 1e3);
  for (double ms : {0.03, 0.04, 5.0}) stats.logicFrameCpu(ms / 1e3);  // frame 2 waited for the machine
  // Each clock has its own ranks and its own count over budget: 9.0 and 5.0 are over on the wall
  // clock, but only 5.0 is over in CPU time, and the two maxima fall in different frames.
  EXPECT_EQ(stats.report(),
            "frame stats: 3 logic frames, median 5.000 ms, p99 9.000 ms, max 9.000 ms (frame 2), 2 over 4.17 ms; "
            "thread cpu median 0.040 ms, p99 5.000 ms, max 5.000 ms (frame 3), 1 over 4.17 ms; scene loads apart\n");
}

// Sleeps in its update for `sleepMs` (waiting, not working).
class FrameStatsSleeper : public Component {
  BH_COMPONENT(FrameStatsSleeper)
 public:
  int sleepMs = 0;
  void update() override { std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs)); }
};
void FrameStatsSleeper::describe(ClassBuilder<FrameStatsSleeper>& c) { c.field("sleepMs", &FrameStatsSleeper::sleepMs); }
BH_REGISTER_COMPONENT(FrameStatsSleeper)

TEST(FrameStats, TheEngineTellsEachFramesThreadCpuTimeAndAWaitIsNoWork) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  Scene& scene = engine.adoptScene(std::make_unique<Scene>(engine, "sleepy", 1));
  GameObject* o = scene.createObject("Sleeper", nullptr, false);
  o->addComponent<FrameStatsSleeper>().sleepMs = 20;
  scene.finishConstruction(o);
  FrameStats stats;
  // The engine is given the address of a local that is declared after it and so destroyed before
  // it. The timer has to be taken off again before this test ends.
  engine.setFrameTimer(&stats);
  for (int i = 0; i < 3; ++i) engine.runFrame();
  engine.setFrameTimer(nullptr);
  const FrameStats::Summary wall = stats.summary(), cpu = stats.cpuSummary();
  ASSERT_EQ(cpu.frames, 3u);
  EXPECT_GE(wall.median, 0.020) << "each frame slept 20 ms";
  // The limit is half the wall time and not near zero, which leaves about 10 ms for the engine's
  // own work on a slow machine.
  EXPECT_LT(cpu.max, wall.median / 2) << "sleeping costs the thread no CPU time";
  EXPECT_NE(stats.report().find("; thread cpu median "), std::string::npos);
}

// The order in which the engine tells its timer about frames and loads.
struct Sequence final : FrameTimer {
  std::vector<std::string> seen;
  void logicFrame(double) override { seen.push_back("frame"); }
  void sceneLoad(const std::string& scene, double seconds) override {
    EXPECT_GT(seconds, 0.0);
    seen.push_back("load " + scene);
  }
};

TEST(FrameStats, ASceneChangeAskedForInAFrameLoadsAfterIt) {
  auto root = std::filesystem::temp_directory_path() / "brickhop-frame-stats";
  // The directory has a fixed name, so whatever an earlier run left there is cleared first.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  // The stream is a temporary that closes at the end of the statement, so the file is fully
  // written before the engine reads it.
  std::ofstream(root / "scenes/a.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "FrameStatsHopper", "at": 2, "next": 1}]}]})";
  std::ofstream(root / "scenes/b.json") << R"({"objects": [{"name": "B"}]})";
  EngineConfig cfg;
  cfg.assetRoot = root.string();
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  engine.setBuildScenes({"scenes/a.json", "scenes/b.json"});
  Sequence timer;
  // Set before the first load, so that this load is the first entry in the sequence.
  engine.setFrameTimer(&timer);
  std::string err;
  ASSERT_TRUE(engine.loadScene(0, &err)) << err;
  // Taken after the first load, so the difference checked below is the hop alone.
  const uint64_t loads = engine.sceneLoads();
  for (int i = 0; i < 3; ++i) engine.runFrame();
  // The hopper asks during its second update, and that frame still finishes before the load is
  // told. The third frame then runs in the new scene, which has no hopper to ask again.
  EXPECT_EQ(timer.seen, (std::vector<std::string>{"load scenes/a.json", "frame", "frame", "load scenes/b.json", "frame"}));
  EXPECT_EQ(engine.sceneLoads(), loads + 1);
  EXPECT_NE(engine.scene()->find("B"), nullptr);
  engine.setFrameTimer(nullptr);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace bh
