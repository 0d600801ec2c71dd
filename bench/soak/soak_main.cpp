// Soak: one engine plays the death-and-retry replay of level 1 over and over for a few minutes
// (every pass dies twice, retries and goes home), and prints its resident memory as it goes.
// A flat column is the figure to read; docs/reliability.md keeps the last one measured.
//
//   cmake --build build-test --target brickhop_soak && build-test/brickhop_soak --minutes 3
//   (cd build-test && ctest -C Soak -R soak)     # the same through CTest, 3 minutes
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/AssetRoot.h"
#include "app/Replay.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

namespace {

double residentMegabytes() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 3;
  std::string replayPath = std::string(bh::shippedAssetRoot()) + "/replays/level1_death_retry.replay";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--replay") && i + 1 < argc) replayPath = argv[++i];
    else {
      std::fprintf(stderr, "usage: brickhop_soak [--minutes M] [--replay FILE]\n");
      return 2;
    }
  }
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
