// The shipped level scene: what loading it costs, and its first logic frame (the one in which
// every component starts and the start level's coins are made). Headless; the frame time of a
// whole level played by its replay is measured with `brickhop --headless --replay FILE
// --frame-stats` (docs/performance.md).
//   build/brickhop_bench --benchmark_filter='Level|Spawn'
//   BRICKHOP_ASSETS=/tmp/brickhop-x10 build/brickhop_bench --benchmark_filter=Level
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Scene.h"

namespace bh {
namespace {

// BRICKHOP_ASSETS names another asset directory, as for the game (a content copy made by
// tools/multiply_content.py, say).
EngineConfig quietConfig() {
  EngineConfig cfg;
  cfg.quietLog = true;
  if (const char* dir = std::getenv("BRICKHOP_ASSETS"); dir && *dir) cfg.assetRoot = dir;
  return cfg;
}

// As the game starts level L of scene 1 (what a replay's "scene 1" + "level L" stores).
void startAt(Engine& engine, int level) {
  engine.prefs().setInt("currentLevel", level);
  engine.prefs().setInt("sceneLvl", 1);
  engine.prefs().setInt("currentLevelInGame", level + 1);
}

void load(benchmark::State& state, Engine& engine) {
  std::string err;
  if (!engine.loadScene(1, &err)) state.SkipWithError(err.c_str());
}

void LevelSceneLoad(benchmark::State& state) {
  Engine engine(quietConfig());
  std::string err;
  if (!engine.loadBuildList(&err)) return state.SkipWithError(err.c_str());
  startAt(engine, static_cast<int>(state.range(0)));
  load(state, engine);  // the first load also reads the images and sounds once
  for (auto _ : state) load(state, engine);
}

void LevelFirstFrame(benchmark::State& state) {
  Engine engine(quietConfig());
  std::string err;
  if (!engine.loadBuildList(&err)) return state.SkipWithError(err.c_str());
  startAt(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    load(state, engine);
    state.ResumeTiming();
    engine.runFrame();
  }
}

// One coin made from its template (and removed again) in a scene that already holds N other
// coins, asleep as a level's content is until its zone is entered, as a block or a placeholder
// makes one: the cost must not grow with N.
void SpawnFromTemplate(benchmark::State& state) {
  Engine engine(quietConfig());
  std::string err;
  const Template* coin = loadTemplate(engine, "coin", &err);
  if (!coin) return state.SkipWithError(err.c_str());
  Scene& scene = engine.adoptScene(std::make_unique<Scene>(engine, "spawn"));
  for (int64_t i = 0; i < state.range(0); ++i)
    scene.instantiate(*coin, {float(i % 200), float(i / 200), 0})->setSleeping(true);
  engine.runFrame();
  for (auto _ : state) {
    scene.destroy(scene.instantiate(*coin, {0, 0, 0}));
    engine.runFrame();  // its start, one update, its removal
  }
}

}  // namespace

BENCHMARK(SpawnFromTemplate)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelSceneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFirstFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace bh
