// Every logic frame's time over a whole replay, one line per frame, for the plot of a level's
// frame times (tools/plot_frame_times.py, docs/performance.md). Registered only when asked for:
//
//   BRICKHOP_FRAME_REPLAY=assets/replays/level6_l4.replay BRICKHOP_FRAME_TIMES=/tmp/l64.txt
//       build-perf/brickhop_bench --benchmark_filter=ReplayFrameTimes
//
// BRICKHOP_ASSETS names another asset directory (tools/multiply_content.py's copies). Each line
// of the output is "frame seconds"; the scene loads are not logic frames and are left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "engine/Engine.h"
#include "game/Settings.h"

namespace bh {
namespace {

class EveryFrame final : public FrameTimer {
 public:
  void logicFrame(double seconds) override { frames.push_back(seconds); }
  void sceneLoad(const std::string&, double) override {}
  std::vector<double> frames;
};

void ReplayFrameTimes(benchmark::State& state, const std::string& replayPath, const std::string& outPath) {
  for (auto _ : state) {
    EngineConfig cfg;
    cfg.quietLog = true;
    if (const char* dir = std::getenv("BRICKHOP_ASSETS"); dir && *dir) cfg.assetRoot = dir;
    Engine engine(std::move(cfg));
    std::string err;
    Replay replay;
    if (!engine.loadBuildList(&err) || !Replay::load(replayPath, &replay, &err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    applySettings(engine);
    ReplayRunner runner(engine, std::move(replay));
    if (!runner.setUp(&err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    EveryFrame timer;
    engine.setFrameTimer(&timer);
    runner.run();
    engine.setFrameTimer(nullptr);
    FILE* f = std::fopen(outPath.c_str(), "w");
    if (!f) {
      state.SkipWithError(("cannot write " + outPath).c_str());
      return;
    }
    for (size_t i = 0; i < timer.frames.size(); ++i) std::fprintf(f, "%zu %.9f\n", i + 1, timer.frames[i]);
    std::fclose(f);
    state.counters["frames"] = double(timer.frames.size());
  }
}

const bool registered = [] {
  const char* replay = std::getenv("BRICKHOP_FRAME_REPLAY");
  const char* out = std::getenv("BRICKHOP_FRAME_TIMES");
  if (replay && *replay && out && *out)
    benchmark::RegisterBenchmark("ReplayFrameTimes", ReplayFrameTimes, std::string(replay), std::string(out))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace bh
