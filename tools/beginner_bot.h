#pragma once
// The beginner bot: plays one level headlessly the way a first-time player does, to measure how
// hard each level is (docs/levels.md, "Difficulty"). It reads the level ahead with the careful
// runner's eyes (runner_sight.h, level_runner_movers.h) but acts a reaction time late, jumps a
// few frames later still, and now and then stops for a moment. It dies for real and retries
// through the game-over panel, up to a number of lives a run. A (level, seed) run is exactly
// repeatable: the engine is seeded as a replay's, and the bot's own chance comes from its seed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bh::beginner {

struct Style {
  int reactionFrames = 60;  // 0.25 s at 240 Hz: what it does now, it decided then
  int lateJumpFrames = 10;  // a jump comes up to this much later again (seeded, even spread)
  double hesitationsPerMinute = 12;  // stops on the ground, each 0.15 to 0.6 s
  int lives = 3;            // attempts a run: the first and two retries
  int attemptFrames = 24000;  // 100 s: an attempt still under way by then is stuck, and ends the run
};

struct Run {
  bool cleared = false;
  int deaths = 0;
  bool stuck = false;  // an attempt ran out of time
  int frames = 0;      // played in all, retries included
  std::vector<std::string> deathsSeen;  // where each death was, and what was near ("x 27.4 by Enemy0.1")
  std::string error;   // the level could not be started (and nothing was played)
};

// One run of start point `level` (0-4) of the level scene at build index `scene`, on the assets
// under `assetRoot`.
Run playRun(const std::string& assetRoot, int scene, int level, uint64_t seed, const Style& style = {});

// A level's runs, seeds firstSeed .. firstSeed + runs - 1; `each` (when given) sees every run.
struct Tally {
  int scene = 0, level = 0, number = 0;  // build index, start point, level number in the game
  int runs = 0, cleared = 0, deaths = 0, stuck = 0;
  std::string error;
  void add(const Run& r);
  double successRate() const { return runs ? double(cleared) / runs : 0; }
  double deathsPerRun() const { return runs ? double(deaths) / runs : 0; }
};
Tally playLevel(const std::string& assetRoot, int scene, int level, int runs, uint64_t firstSeed = 1,
                const Style& style = {}, const std::function<void(uint64_t seed, const Run&)>& each = {});

// The table: a CSV header and one line per level.
std::string csvHeader();
std::string csvLine(const Tally& t);

}  // namespace bh::beginner
