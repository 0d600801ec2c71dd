// Soak: long runs on one engine, printing resident memory as they go.
//
// The default run plays the death-and-retry replay of level 1 over and over for a few minutes
// (every pass dies twice, retries and goes home). A flat column is the figure to read.
//
// --idle-levels runs every level scene at its busiest level (the one that makes the most objects
// in its first 10 s of game time) with no input, the hero standing, for M minutes of game time
// each (240 frames a second), and fails when a scene's resident memory grows by more than the
// bound (1 MB) after its first game minute. docs/reliability.md keeps the figures measured.
//
//   cmake --build build-test --target brickhop_soak && build-test/brickhop_soak --minutes 3
//   build-test/brickhop_soak --idle-levels --game-minutes 60    # an hour per scene
//   (cd build-test && ctest -R soak.idle_levels)   # 3 game minutes per scene, in the default run
//   (cd build-test && ctest -C Soak -R soak)       # the death-and-retry one, 3 minutes
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "app/Replay.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {

double residentMegabytes() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A level scene at one of its levels, with no input at all for `frames` frames.
bh::Replay idleAt(int sceneIndex, int level, int frames) {
  bh::Replay r;
  r.path = "(idle)";
  r.sceneIndex = sceneIndex;
  r.startLevel = level;
  r.frames = frames;
  return r;
}

struct Started {
  std::unique_ptr<bh::ReplayRunner> runner;
  bool ok = false;
};

Started start(bh::Engine& engine, const bh::Replay& r) {
  engine.prefs().deleteAll();  // each run from a new save
  Started s;
  s.runner = std::make_unique<bh::ReplayRunner>(engine, r);
  std::string err;
  s.ok = s.runner->setUp(&err);
  if (!s.ok) std::fprintf(stderr, "brickhop_soak: scene %d: %s\n", r.sceneIndex, err.c_str());
  return s;
}

// Objects a level makes in its first 10 s of game time, removed ones included.
uint64_t churn(bh::Engine& engine, int sceneIndex, int level) {
  constexpr int kProbe = 10 * 240;
  Started s = start(engine, idleAt(sceneIndex, level, kProbe));
  if (!s.ok) return 0;
  const uint64_t before = engine.scene()->objectsCreated();
  for (int f = 0; f < kProbe; ++f) s.runner->stepFrame();
  const uint64_t after = engine.scene()->objectsCreated();
  return after >= before ? after - before : after;  // (a scene loaded again counts from its start)
}

int idleLevels(double gameMinutes, double boundMb) {
  bh::EngineConfig cfg;
  cfg.quietLog = true;
  bh::Engine engine(std::move(cfg));
  std::string err;
  if (!engine.loadBuildList(&err)) {
    std::fprintf(stderr, "brickhop_soak: %s\n", err.c_str());
    return 2;
  }
  const int scenes = static_cast<int>(engine.buildScenes().size());
  const long frames = static_cast<long>(gameMinutes * 60 * 240);
  const long warmUp = std::min<long>(60 * 240, frames / 2);  // the first game minute
  int failures = 0;
  std::printf("%5s %5s %10s %9s %9s %10s %10s %10s %8s\n", "scene", "level", "made/10s", "live", "frames",
              "RSS start", "RSS end", "growth MB", "seconds");
  for (int scene = 1; scene < scenes; ++scene) {  // 0 is the menu
    int busiest = 0;
    uint64_t most = 0;
    for (int level = 0; level < 5; ++level) {
      const uint64_t n = churn(engine, scene, level);
      if (n > most) most = n, busiest = level;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Started s = start(engine, idleAt(scene, busiest, static_cast<int>(frames)));
    if (!s.ok) {
      ++failures;
      continue;
    }
    long f = 0;
    for (; f < warmUp; ++f) s.runner->stepFrame();
    const double first = residentMegabytes();
    for (; f < frames; ++f) s.runner->stepFrame();
    const double last = residentMegabytes();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const bool grew = last - first > boundMb;
    failures += grew;
    std::printf("%5d %5d %10llu %9zu %9ld %10.1f %10.1f %10.2f %8.0f%s\n", scene, busiest,
                static_cast<unsigned long long>(most), engine.scene()->objects().size(), f, first, last, last - first,
                seconds, grew ? "  grew past the bound" : "");
    std::fflush(stdout);
  }
  std::printf("%d scenes, %.0f game minutes each: %s (bound %.1f MB after the first game minute)\n", scenes - 1,
              gameMinutes, failures ? "FAILED" : "flat", boundMb);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 3, gameMinutes = 60, boundMb = 1.0;
  bool idle = false;
  std::string replayPath = std::string(bh::shippedAssetRoot()) + "/replays/level1_death_retry.replay";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--replay") && i + 1 < argc) replayPath = argv[++i];
    else if (!std::strcmp(argv[i], "--idle-levels")) idle = true;
    else if (!std::strcmp(argv[i], "--game-minutes") && i + 1 < argc) gameMinutes = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--bound-mb") && i + 1 < argc) boundMb = std::atof(argv[++i]);
    else {
      std::fprintf(stderr,
                   "usage: brickhop_soak [--minutes M] [--replay FILE]\n"
                   "       brickhop_soak --idle-levels [--game-minutes M] [--bound-mb B]\n");
      return 2;
    }
  }
  if (idle) return idleLevels(gameMinutes, boundMb);
  bh::Replay replay;
  std::string err;
  if (!bh::Replay::load(replayPath, &replay, &err)) {
    std::fprintf(stderr, "brickhop_soak: %s\n", err.c_str());
    return 2;
  }
  bh::EngineConfig cfg;
  cfg.quietLog = true;
  bh::Engine engine(std::move(cfg));
  if (!engine.loadBuildList(&err)) {
    std::fprintf(stderr, "brickhop_soak: %s\n", err.c_str());
    return 2;
  }

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
  auto nextSample = start;
  long passes = 0, failures = 0;
  double first = -1, peak = 0, last = 0;
  std::printf("%8s %8s %12s %10s\n", "seconds", "passes", "frames", "RSS MB");
  while (Clock::now() < end) {
    engine.prefs().deleteAll();  // each pass from a new save, so its expectations hold again
    bh::ReplayRunner runner(engine, replay);
    if (!runner.setUp(&err)) {
      std::fprintf(stderr, "brickhop_soak: %s\n", err.c_str());
      return 1;
    }
    if (!runner.run()) ++failures;
    ++passes;
    if (Clock::now() >= nextSample) {
      last = residentMegabytes();
      if (first < 0) first = last;
      peak = std::max(peak, last);
      std::printf("%8.0f %8ld %12llu %10.1f\n", std::chrono::duration<double>(Clock::now() - start).count(), passes,
                  static_cast<unsigned long long>(engine.time().frameCount), last);
      std::fflush(stdout);
      nextSample += std::chrono::seconds(10);
    }
  }
  last = residentMegabytes();
  std::printf("passes %ld (%ld with failed expectations), frames %llu; RSS first %.1f MB, last %.1f MB, peak %.1f MB\n",
              passes, failures, static_cast<unsigned long long>(engine.time().frameCount), first, last,
              std::max(peak, last));
  // What used to grow with every effect and line: now bounded.
  if (auto* audio = dynamic_cast<bh::NullAudio*>(&engine.audio()))
    std::printf("voices %zu, play log %zu entries (%d coin sounds in all), log history %zu lines\n",
                audio->voiceCount(), audio->plays().size(), audio->played("coin"), engine.log().history().size());
  return failures ? 1 : 0;
}
