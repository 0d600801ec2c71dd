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

// As the game starts level L of level scene S (what a replay's "scene S" + "level L" stores).
void startAt(Engine& engine, int scene, int level) {
  engine.prefs().setInt("currentLevel", level);
  engine.prefs().setInt("sceneLvl", scene);
  engine.prefs().setInt("currentLevelInGame", (scene - 1) * 5 + level + 1);
}

void load(benchmark::State& state, Engine& engine) {
  std::string err;
  if (!engine.loadScene(engine.prefs().getInt("sceneLvl"), &err)) state.SkipWithError(err.c_str());
}

bool prepare(benchmark::State& state, Engine& engine) {
  std::string err;
  if (!engine.loadBuildList(&err)) {
    state.SkipWithError(err.c_str());
    return false;
  }
  const int scene = static_cast<int>(state.range(0));
  if (!engine.hasScene(scene)) {
    state.SkipWithError("the build has no such level scene");
    return false;
  }
  startAt(engine, scene, static_cast<int>(state.range(1)));
  return true;
}

void LevelSceneLoad(benchmark::State& state) {
  Engine engine(quietConfig());
  if (!prepare(state, engine)) return;
  load(state, engine);  // the first load also reads the images and sounds once
  for (auto _ : state) load(state, engine);
}

void LevelFirstFrame(benchmark::State& state) {
  Engine engine(quietConfig());
  if (!prepare(state, engine)) return;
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
// Level scenes 1 and 2 (build indices), levels 0-4 of each.
BENCHMARK(LevelSceneLoad)->ArgsProduct({{1, 2}, {0, 1, 2, 3, 4}})->ArgNames({"scene", "level"})->Unit(benchmark::kMillisecond);
// Each iteration loads the scene (untimed) first: a fixed count keeps the run short.
BENCHMARK(LevelFirstFrame)
    ->ArgsProduct({{1, 2}, {0, 1, 2, 3, 4}})
    ->ArgNames({"scene", "level"})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace bh
