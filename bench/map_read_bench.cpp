// Parsing a level's Tiled map: its object lists read straight into their objects as the text
// is parsed (direct:1, what a load does), against the same map parsed into a JSON tree with the
// objects left in it (direct:0, what the map's reader falls back to). Set BRICKHOP_ASSETS to
// read a multiplied copy (tools/multiply_content.py 10 /tmp/x10).
//
//   BRICKHOP_ASSETS=/tmp/x10 ./build/brickhop_bench --benchmark_filter=MapParse
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/Loader.h"
#include "engine/TiledMap.h"

namespace bh {
namespace {

void MapParse(benchmark::State& state) {
  const char* env = std::getenv("BRICKHOP_ASSETS");
  const std::string root = env && *env ? env : shippedAssetRoot();
  const std::string path = "maps/level" + std::to_string(state.range(0)) + ".tmj";
  std::string text;
  try {
    text = readAssetText(root, path);
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  const bool direct = state.range(1) != 0;
  size_t objects = 0;
  for (auto _ : state) {
    std::vector<std::vector<TiledObject>> lists;
    Json tree = parseMapJson(text, path, direct ? &lists : nullptr);
    benchmark::DoNotOptimize(tree);
    objects = 0;
    for (const auto& l : lists) objects += l.size();
  }
  state.counters["objects_read_straight"] = static_cast<double>(objects);
  state.counters["kB"] = static_cast<double>(text.size()) / 1024.0;
}

}  // namespace

BENCHMARK(MapParse)->ArgsProduct({{1, 6, 8}, {0, 1}})->ArgNames({"scene", "direct"})->Unit(benchmark::kMillisecond);

}  // namespace bh
