// Every hazard at once in one view (bench/scenes/hazard_field.json: 40 spike traps, 12 fire
// walls, 10 hanging spikes shaking, 8 magma spawners with a ball always in the air, 6 bubble
// vents under water, a spike wall, and the hero among them, immortal, so that every probe keeps
// finding it and the hit rule runs in every frame): what one logic frame costs.
//   ./build/brickhop_bench --benchmark_filter=HazardField
// docs/performance.md, "Hazards", has the figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/AssetRoot.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace bh {
namespace {

const std::string kHazardScene = std::string(bh::shippedAssetRoot()) + "/../bench/scenes/hazard_field.json";

void HazardFieldLogicFrame(benchmark::State& state) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  std::string err;
  if (!engine.loadSceneFile(kHazardScene, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 4 * 240; ++i) engine.runFrame();  // every spawner going, balls and bubbles about
  for (auto _ : state) engine.runFrame();
  state.counters["objects"] = static_cast<double>(engine.scene()->objects().size());
}

}  // namespace

BENCHMARK(HazardFieldLogicFrame)->Unit(benchmark::kMillisecond);

}  // namespace bh
