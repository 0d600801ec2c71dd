// The first logic frame of the busiest level scenes (the frame in which every component starts,
// the start level's zone wakes and its coin placeholders become coins), shipped or, with
// BRICKHOP_ASSETS naming a copy made by tools/multiply_content.py, with more content:
//   build-perf/brickhop_bench --benchmark_filter=BusyLevelFirstFrame
//   BRICKHOP_ASSETS=/tmp/brickhop-x10 build-perf/brickhop_bench --benchmark_filter=BusyLevelFirstFrame
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/LevelAddress.h"

namespace bh {
namespace {

void BusyLevelFirstFrame(benchmark::State& state) {
  EngineConfig cfg;
  cfg.quietLog = true;
  if (const char* dir = std::getenv("BRICKHOP_ASSETS"); dir && *dir) cfg.assetRoot = dir;
  Engine engine(std::move(cfg));
  std::string err;
  if (!engine.loadBuildList(&err)) return state.SkipWithError(err.c_str());
  const int scene = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  if (!engine.hasScene(scene)) return state.SkipWithError("the build has no such level scene");
  LevelAddress::of(scene, level).save(engine.prefs());  // as a replay's "scene S" + "level L" starts it
  for (auto _ : state) {
    state.PauseTiming();
    if (!engine.loadScene(scene, &err)) return state.SkipWithError(err.c_str());
    state.ResumeTiming();
    engine.runFrame();
  }
}

}  // namespace

BENCHMARK(BusyLevelFirstFrame)
    ->Args({6, 4})
    ->Args({8, 2})
    ->Args({7, 2})
    ->Args({6, 0})
    ->ArgNames({"scene", "level"})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace bh
