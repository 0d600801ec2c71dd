// The stuck-hero search: a seeded random player plays every level of every level scene in the
// build for a bounded time, and the hero must never hang in the air without vertical motion for
// more than half a second, nor leave its level's band alive (support/HeroWatch.h). Every input
// that ever broke a rule is kept as a replay in tests/data/stuck/ and played here again.
//
// The default run costs a few seconds. A longer one:
//   BRICKHOP_STUCK_SECONDS=1800 BRICKHOP_STUCK_SEED=1000 ctest -R StuckHero
// BRICKHOP_STUCK_SECONDS is the play per level in game seconds (default 60), BRICKHOP_STUCK_SEED
// the first input seed (default 1). A failure writes its replay to BRICKHOP_STUCK_OUT (default
// stuck-found/ in the test's working directory) and names it; copy it into tests/data/stuck/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/AssetRoot.h"
#include "app/Replay.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "player/Player.h"
#include "support/HeroWatch.h"
#include "support/LevelScenes.h"
#include "support/RandomPlayer.h"

namespace bh::testing {
namespace {

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return (*end || n < 0) ? fallback : n;
}

// An engine on the assets under test (BRICKHOP_TEST_ASSETS, as for the level-scene tests).
std::unique_ptr<Engine> quietEngine(const std::string& root = levelTestAssetRoot()) {
  EngineConfig cfg;
  cfg.assetRoot = root;
  cfg.quietLog = true;
  auto engine = std::make_unique<Engine>(std::move(cfg));
  std::string err;
  EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  return engine;
}

struct Outcome {
  int frames = 0;        // frames played
  bool died = false, finished = false;
  float farthest = 0;    // the hero's largest x
  std::string failure;   // the watch's complaint, empty when none
};

// Plays `replay`, with the random player's input on top when one is given, until the hero
// dies or reaches the flag or the watch complains; `toTheEnd` plays every frame and checks the
// replay's own expectations too.
Outcome play(const Replay& replay, RandomPlayer* player, bool toTheEnd = false,
             const std::string& root = levelTestAssetRoot()) {
  Outcome out;
  auto engine = quietEngine(root);
  ReplayRunner runner(*engine, replay);
  std::string err;
  if (!runner.setUp(&err)) {
    out.failure = err;
    return out;
  }
  HeroWatch watch;
  // The flag of the level raises "completedLevels" to its number.
  const int finishedAt = LevelAddress::of(replay.sceneIndex, replay.startLevel.value_or(0)).number;
  while (!runner.finished()) {
    if (player) player->play(*engine, runner.frame() + 1);
    runner.stepFrame();
    out.frames = runner.frame();
    if (!watch.check(*engine, runner.frame())) {
      out.failure = watch.failure();
      break;
    }
    Scene* scene = engine->scene();
    auto* hero = scene->findObjectOfType<Player>();
    if (hero) out.farthest = std::max(out.farthest, hero->transform().position().x);
    out.died = hero && hero->deadlyDamage;
    out.finished = engine->prefs().getInt("completedLevels") >= finishedAt;
    if (!toTheEnd && (out.died || out.finished)) break;
  }
  for (const auto& f : runner.failures())
    if (toTheEnd) out.failure += (out.failure.empty() ? "" : "; ") + f;
  if (toTheEnd && out.failure.empty() && !runner.finish())
    for (const auto& f : runner.failures()) out.failure += (out.failure.empty() ? "" : "; ") + f;
  return out;
}

// The shipped replay of a level (level 2 of scene 1: replays/level1_l2.replay), as text; empty
// when the level has none.
std::string shippedReplay(const BuildLevel& level) {
  std::ifstream in(levelTestAssetRoot() + "/" + levelReplayFile(level.scene.file, level.level));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int lastFrameOf(const std::string& replay) {
  int last = 0;
  std::istringstream in(replay);
  std::string at;
  for (std::string line; std::getline(in, line);)
    if (int f = 0; std::sscanf(line.c_str(), "at %d", &f) == 1) last = std::max(last, f);
  return last;
}

// One run of the search: a replay that starts the level and may lead in with the first frames of
// the level's shipped replay (one run in three starts from the very beginning), and the random
// player that takes over after them.
struct Episode {
  std::string text;  // the replay's lines so far (the random player's are added when kept)
  int from = 1;
};

Episode episode(const BuildLevel& level, uint64_t seed, const std::string& lead) {
  Episode e;
  e.text = "# stuck-hero search: " + level.scene.file + ", level " + std::to_string(level.level) +
           ", input seed " + std::to_string(seed) + "\nversion 1\nscene " + std::to_string(level.scene.buildIndex) +
           "\nlevel " +
           std::to_string(level.level) + "\n";
  const int span = lastFrameOf(lead) * 19 / 20;
  if (seed % 3 != 1 && span > 1) {
    e.from = 1 + static_cast<int>((seed * 2654435761ull) % static_cast<uint64_t>(span));
    e.text += "# lead-in: the shipped replay up to frame " + std::to_string(e.from) + "\n" + leadIn(lead, e.from);
  }
  return e;
}

// Keeps the failing input as a replay, with the failure noted, and names the file.
std::string keepFailure(const BuildLevel& level, uint64_t seed, const Episode& e, const RandomPlayer& player,
                        const Outcome& o) {
  const char* out = std::getenv("BRICKHOP_STUCK_OUT");
  std::filesystem::path dir = out && *out ? out : "stuck-found";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / (level.name() + "_seed" + std::to_string(seed) + ".replay");
  std::ofstream(file) << "# " << o.failure << "\n" << e.text << "# the random player\n"
                      << player.lines() << "frames " << o.frames + 1 << "\n";
  return std::filesystem::absolute(file).string();
}

struct StuckHeroSearch : ::testing::TestWithParam<BuildLevel> {};

TEST_P(StuckHeroSearch, RandomPlayNeverHangsTheHeroNorLetsItLeaveTheBand) {
  const BuildLevel& level = GetParam();
  const long budget = envNumber("BRICKHOP_STUCK_SECONDS", 60) * long(Time::kFrameRate);
  const uint64_t firstSeed = static_cast<uint64_t>(envNumber("BRICKHOP_STUCK_SEED", 1));
  constexpr int kEpisode = 40 * 240;  // a run ends at death or the flag, at the latest after 40 s

  const std::string lead = shippedReplay(level);
  long played = 0;
  int episodes = 0, deaths = 0, flags = 0;
  float farthest = 0;
  for (uint64_t seed = firstSeed; played < budget; ++seed) {
    const Episode e = episode(level, seed, lead);
    const int length = static_cast<int>(e.from + std::min<long>(kEpisode, budget - played));
    Replay replay;
    std::string err;
    ASSERT_TRUE(Replay::parse("search", e.text + "frames " + std::to_string(length) + "\n", &replay, &err)) << err;
    RandomPlayer player(seed, e.from + 1);  // after the lead-in has let go
    Outcome o = play(replay, &player);
    ASSERT_GT(o.frames, 0) << o.failure;
    played += o.frames;
    ++episodes;
    deaths += o.died;
    flags += o.finished;
    farthest = std::max(farthest, o.farthest);
    if (!o.failure.empty()) {
      std::string kept = keepFailure(level, seed, e, player, o);
      // The kept file must show the same fault when played again.
      Replay again;
      ASSERT_TRUE(Replay::load(kept, &again, &err)) << err;
      Outcome replayed = play(again, nullptr);
      FAIL() << level.scene.file << " level " << level.level << ", input seed " << seed << ": " << o.failure
             << "\n  replay kept in " << kept << "\n  played again: "
             << (replayed.failure.empty() ? "no fault (the replay does not reproduce it)" : replayed.failure);
    }
  }
  std::printf("%s level %d: %d runs, %.0f s of play, %d deaths, %d flags, farthest x %.1f\n", level.scene.file.c_str(),
              level.level, episodes, played / Time::kFrameRate, deaths, flags, farthest);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, StuckHeroSearch, ::testing::ValuesIn(levelsInBuild()),
                         [](const ::testing::TestParamInfo<BuildLevel>& i) { return i.param.name(); });

// Every input that ever hung the hero plays clean now, and its own expectations hold.
TEST(StuckHeroReplays, EveryKeptInputPlaysClean) {
  std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "stuck";
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".replay") continue;
    ++kept;
    Replay replay;
    std::string err;
    ASSERT_TRUE(Replay::load(entry.path().string(), &replay, &err)) << err;
    Outcome o = play(replay, nullptr, true, bh::shippedAssetRoot());
    EXPECT_EQ(o.failure, "") << entry.path().filename();
  }
  EXPECT_GT(kept, 0) << "no kept replays in " << dir;
}

}  // namespace
}  // namespace bh::testing
