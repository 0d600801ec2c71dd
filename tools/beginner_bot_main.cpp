// beginner_bot: plays the levels of a level scene with the beginner bot (tools/beginner_bot.h)
// a number of seeded runs each, and prints a table line per level (CSV: level, runs, cleared,
// success rate, deaths per run). tools/plot_difficulty.py runs it for every scene and draws
// the table; docs/levels.md ("Difficulty") has both commands.
//
//   build/beginner_bot --scene 1                  # its five levels, 8 runs each
//   build/beginner_bot --scene 3 --level 2 --runs 20 --verbose
//
// BRICKHOP_ASSETS names another asset directory. The exit status is 0 unless a level could not
// be played at all.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "beginner_bot.h"
#include "engine/AssetRoot.h"
#include "game/LevelAddress.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: beginner_bot --scene N [--level K] [--runs R] [--first-seed S] [--verbose]\n");
  return 2;
}

bool number(const char* text, long lo, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long scene = -1, level = -1, runs = 8, firstSeed = 1;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--scene" && hasValue) {
      if (!number(argv[++i], 1, &scene)) return usage();
    } else if (a == "--level" && hasValue) {
      if (!number(argv[++i], 0, &level) || level >= bh::LevelAddress::kLevelsPerScene) return usage();
    } else if (a == "--runs" && hasValue) {
      if (!number(argv[++i], 1, &runs)) return usage();
    } else if (a == "--first-seed" && hasValue) {
      if (!number(argv[++i], 0, &firstSeed)) return usage();
    } else if (a == "--verbose") {
      verbose = true;
    } else {
      return usage();
    }
  }
  if (scene < 1) return usage();
  const char* dir = std::getenv("BRICKHOP_ASSETS");
  const std::string root = dir && *dir ? dir : bh::shippedAssetRoot();
  std::printf("%s\n", bh::beginner::csvHeader().c_str());
  int status = 0;
  for (int k = 0; k < bh::LevelAddress::kLevelsPerScene; ++k) {
    if (level >= 0 && k != level) continue;
    auto tell = [&](uint64_t seed, const bh::beginner::Run& r) {
      std::fprintf(stderr, "# scene %ld level %d seed %llu: %s, %d deaths%s, %d frames\n", scene, k,
                   static_cast<unsigned long long>(seed), r.cleared ? "cleared" : "not cleared", r.deaths,
                   r.stuck ? ", stuck" : "", r.frames);
      for (const std::string& d : r.deathsSeen) std::fprintf(stderr, "#   died at %s\n", d.c_str());
    };
    std::function<void(uint64_t, const bh::beginner::Run&)> each;
    if (verbose) each = tell;
    const bh::beginner::Tally t = bh::beginner::playLevel(root, int(scene), k, int(runs), uint64_t(firstSeed), {}, each);
    if (!t.error.empty()) {
      std::fprintf(stderr, "beginner_bot: scene %ld, level %d: %s\n", scene, k, t.error.c_str());
      status = 1;
      continue;
    }
    std::printf("%s\n", bh::beginner::csvLine(t).c_str());
    std::fflush(stdout);
  }
  return status;
}
