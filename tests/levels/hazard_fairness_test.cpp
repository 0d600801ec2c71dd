// Fairness: a hazard that can kill is on screen before it can reach the hero. A falling spike
// is seen as it starts to shake (its warning), and a spike wall is seen whenever it is less than
// a second of its travel from the hero. The watch runs over the hazard examples' replays and
// every level replay of the build whose level holds such a hazard, and it is shown to catch a
// spike hung above the view and a wall that comes on too fast.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "support/PowerSupport.h"
#include "engine/Scene.h"
#include "hazards/FallingSpike.h"
#include "hazards/HazardSteps.h"
#include "hazards/Spikewall.h"
#include "player/Player.h"
#include "support/GameTest.h"
#include "game/LevelAddress.h"
#include "support/LevelScenes.h"

namespace bh::testing {
namespace {

constexpr float kWarningSeconds = 1.0f;  // a wall this close in travel time must be in view

// Checks every frame; problems() names each hazard seen unfairly, with the frame.
class HazardWatch {
 public:
  void check(Scene& scene, int frame) {
    const Camera* camera = mainCamera(scene);
    const Player* hero = scene.findObjectOfType<Player>();
    if (!camera || !hero || hero->deadlyDamage) return;
    const Bounds view = camera->viewBounds();
    for (FallingSpike* s : scene.findObjectsOfType<FallingSpike>()) {
      const bool shaking = GameTest::field(*s, "isShaking").get<bool>();
      if (shaking && !wasShaking_[s] && !inView(s->gameObject(), view))
        note(frame, s->gameObject(), "starts to shake out of view");
      wasShaking_[s] = shaking;
    }
    const auto* heroBox = hero->gameObject().getComponent<Collider2D>();
    for (Spikewall* w : scene.findObjectsOfType<Spikewall>()) {
      const auto* box = w->gameObject().getComponent<Collider2D>();
      if (!box || !heroBox || GameTest::field(*w, "stopped").get<bool>()) continue;
      const float way = ownAxis(w->transform(), {1, 0, 0}).x * w->speed;  // units/s, signed
      // The gap from the wall's leading edge to the hero's near side, in its direction of travel.
      const float gap = way > 0 ? heroBox->boundsMin().x - box->boundsMax().x : box->boundsMin().x - heroBox->boundsMax().x;
      if (way != 0 && gap >= 0 && gap < std::fabs(way) * kWarningSeconds && !inView(w->gameObject(), view))
        note(frame, w->gameObject(), "is within a second of the hero, out of view");
    }
  }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  static bool inView(const GameObject& o, const Bounds& view) {
    const auto* sprite = o.getComponent<SpriteRenderer>();
    return sprite && sprite->sprite && sprite->bounds().intersects(view);
  }
  void note(int frame, const GameObject& o, const char* what) {
    std::ostringstream s;
    s << "frame " << frame << ": " << o.name() << " at (" << o.transform().position().x << ", "
      << o.transform().position().y << ") " << what;
    problems_.push_back(s.str());
  }
  std::map<const FallingSpike*, bool> wasShaking_;
  std::vector<std::string> problems_;
};

// Plays a replay with the watch on; its own expectations must hold too.
std::vector<std::string> watchReplay(const std::string& path, const std::string& assetRoot) {
  Replay replay;
  std::string err;
  if (!Replay::load(path, &replay, &err)) return {"cannot load " + path + ": " + err};
  EngineConfig cfg;
  cfg.headless = true;
  cfg.quietLog = true;
  cfg.assetRoot = assetRoot;
  Engine engine(std::move(cfg));
  if (replay.sceneIndex >= 0 && !engine.loadBuildList(&err)) return {"cannot read the build list: " + err};
  ReplayRunner runner(engine, replay);
  if (!runner.setUp(&err)) return {path + ": " + err};
  HazardWatch watch;
  while (!runner.finished()) {
    runner.stepFrame();
    watch.check(*engine.scene(), runner.frame());
  }
  std::vector<std::string> problems = watch.problems();
  if (!runner.finish())
    for (const auto& f : runner.failures()) problems.push_back(f);
  return problems;
}

// Whether a level of a scene holds a falling spike or a spike wall in its band (asleep or not).
bool holdsWatchedHazards(const std::string& sceneFile, int level, const std::string& assetRoot) {
  EngineConfig cfg;
  cfg.headless = true;
  cfg.quietLog = true;
  cfg.assetRoot = assetRoot;
  Engine engine(std::move(cfg));
  std::string err;
  if (!engine.loadSceneFile(sceneFile, &err)) return false;
  const float middle = LevelAddress::height(level);  // the band's camera height, mid-band
  for (GameObject* o : engine.scene()->objects())
    if ((o->getComponent<FallingSpike>() || o->getComponent<Spikewall>()) &&
        std::fabs(o->transform().position().y - middle) < LevelAddress::kLevelSpacing / 2.0f)
      return true;
  return false;
}

TEST(HazardFairness, FallingSpikesAndSpikeWallsAreSeenBeforeTheyCanReachTheHero) {
  const std::string root = levelTestAssetRoot();
  std::vector<std::string> replays = {root + "/scenes/examples/falling_spikes.replay",
                                      root + "/scenes/examples/spike_wall.replay"};
  int levels = 0;
  for (const BuildLevel& l : levelsInBuild(root)) {
    if (!holdsWatchedHazards(l.scene.file, l.level, root)) continue;
    const auto path = std::filesystem::path(root) / levelReplayFile(l.scene.file, l.level);
    if (std::filesystem::exists(path)) {
      replays.push_back(path.string());
      ++levels;
    }
  }
  for (const auto& r : replays) {
    SCOPED_TRACE(r);
    for (const auto& p : watchReplay(r, root)) ADD_FAILURE() << p;
  }
  RecordProperty("level_replays_watched", levels);
}

// The watch itself catches what it is there for.
TEST_F(Arena, TheFairnessWatchCatchesASpikeAboveTheViewAndAWallTooFastToSee) {
  HazardWatch watch;
  auto play = [&](int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      watch.check(scene(), i);
    }
  };
  // The view reaches y 7.6 here: a spike hung at 4 is seen, one at 9 is not.
  place(-10);
  spawn("falling_spike", {0, 4, 0});
  spawn("falling_spike", {3, 9, 0});
  play(2);
  place(4);
  play(10);
  ASSERT_EQ(watch.problems().size(), 1u);
  EXPECT_NE(watch.problems()[0].find("HangingSpike at (3"), std::string::npos) << watch.problems()[0];
  EXPECT_NE(watch.problems()[0].find("starts to shake out of view"), std::string::npos);

  // A wall at its usual speed comes into view long before it is near; one at 40 units/s is
  // within a second of the hero while still off the view's edge.
  SetUp();
  watch = HazardWatch();
  spawn("spike_wall", {-14, 4, 0});
  play(6 * 240);
  EXPECT_TRUE(hero->deadlyDamage) << "it got there";
  EXPECT_EQ(watch.problems().size(), 0u);
  SetUp();
  watch = HazardWatch();
  GameObject* fast = spawn("spike_wall", {-60, 4, 0});
  fast->getComponent<Spikewall>()->speed = 40;
  play(240);
  ASSERT_FALSE(watch.problems().empty());
  EXPECT_NE(watch.problems()[0].find("within a second of the hero, out of view"), std::string::npos);
}

}  // namespace
}  // namespace bh::testing
