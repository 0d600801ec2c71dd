// Thirty moving platforms in view (bench/scenes/thirty_platforms.json: small circling platforms
// with their pivots and orbit points, the hero, the map of the one-way platforms example):
// what one logic frame costs with them, and what drawing that view costs in software at
// 1280x720 (into a memory surface, no window).
//   ./build/brickhop_bench --benchmark_filter=ThirtyPlatforms
// docs/performance.md, "Moving platforms", has the figures and the --frame-stats run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/AssetRoot.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Window.h"

namespace bh {
namespace {

const std::string kMoversScene = std::string(bh::shippedAssetRoot()) + "/../bench/scenes/thirty_platforms.json";

std::unique_ptr<Engine> settled(benchmark::State& state) {
  EngineConfig cfg;
  cfg.quietLog = true;
  auto engine = std::make_unique<Engine>(std::move(cfg));
  std::string err;
  if (!engine->loadSceneFile(kMoversScene, &err)) {
    state.SkipWithError(err.c_str());
    return nullptr;
  }
  for (int i = 0; i < 240; ++i) engine->runFrame();  // a second in: every platform made and moving
  return engine;
}

void ThirtyPlatformsLogicFrame(benchmark::State& state) {
  auto engine = settled(state);
  if (!engine) return;
  for (auto _ : state) engine->runFrame();
  state.counters["objects"] = static_cast<double>(engine->scene()->objects().size());
}

void ThirtyPlatformsDrawSoftware(benchmark::State& state) {
  auto engine = settled(state);
  if (!engine) return;
  const int w = 1280, h = 720;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    SceneDrawer drawer(renderer);
    engine->setScreenSize({float(w), float(h)});
    for (auto _ : state) {
      engine->runFrame();
      drawer.draw(*engine->scene(), w, h);
      SDL_RenderFlush(renderer);
    }
    state.counters["sprites"] = drawer.stats().sprites;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(ThirtyPlatformsLogicFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(ThirtyPlatformsDrawSoftware)->Unit(benchmark::kMillisecond);

}  // namespace bh
