#pragma once
// Benchmarks that crowd a real level: the engine on level scene 1 at its first level, or the
// benchmark skipped with the load's error.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "game/LevelAddress.h"

namespace bh {

// An engine that keeps its log to itself.
inline EngineConfig quietEngine() {
  EngineConfig cfg;
  cfg.quietLog = true;
  return cfg;
}

inline bool loadFirstLevel(Engine& engine, benchmark::State& state) {
  std::string err;
  LevelAddress::of(1, 0).save(engine.prefs());
  if (engine.loadBuildList(&err) && engine.loadScene(1, &err)) return true;
  state.SkipWithError(err.c_str());
  return false;
}

}  // namespace bh
