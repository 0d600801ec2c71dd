// --frame-stats: the figures it prints, and that the engine times scene loads apart from the
// logic frames, between two of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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
  std::vector<double> spikeAtTheEnd(99, 0.05);
  spikeAtTheEnd.push_back(6.0);
  std::vector<double> hundredSteps;
  for (int i = 1; i <= 200; ++i) hundredSteps.push_back(i * 0.01);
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
    EXPECT_EQ(s.maxFrame, c.maxFrame);
    EXPECT_EQ(s.overBudget, c.over);
  }
}

TEST(FrameStats, ReportsTheFramesAndEachLoadApart) {
  FrameStats stats;
  stats.sceneLoad("scenes/level1.json", 0.0214);
  for (double ms : {0.03, 0.05, 5.0}) stats.logicFrame(ms / 1e3);
  stats.sceneLoad("scenes/menu.json", 0.0051);
  EXPECT_EQ(stats.report(),
            "frame stats: 3 logic frames, median 0.050 ms, p99 5.000 ms, max 5.000 ms (frame 3), 1 over 4.17 ms; "
            "scene loads apart\n"
            "scene load: scenes/level1.json 21.4 ms\n"
            "scene load: scenes/menu.json 5.1 ms\n");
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
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "scenes/a.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "FrameStatsHopper", "at": 2, "next": 1}]}]})";
  std::ofstream(root / "scenes/b.json") << R"({"objects": [{"name": "B"}]})";
  EngineConfig cfg;
  cfg.assetRoot = root.string();
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  engine.setBuildScenes({"scenes/a.json", "scenes/b.json"});
  Sequence timer;
  engine.setFrameTimer(&timer);
  std::string err;
  ASSERT_TRUE(engine.loadScene(0, &err)) << err;
  const uint64_t loads = engine.sceneLoads();
  for (int i = 0; i < 3; ++i) engine.runFrame();
  EXPECT_EQ(timer.seen, (std::vector<std::string>{"load scenes/a.json", "frame", "frame", "load scenes/b.json", "frame"}));
  EXPECT_EQ(engine.sceneLoads(), loads + 1);
  EXPECT_NE(engine.scene()->find("B"), nullptr);
  engine.setFrameTimer(nullptr);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace bh
