// What a level's terrain costs the bodies that move over it.
//
// Each case runs with Box2D's continuous collision as it comes (/0) and with the sweeps that
// cannot find an impact left out (/1, the default; PhysicsWorld::setSkipClearSweeps).
//
// WalkersOnLevel/N: level scene 1 at its first level with N mushrooms (the real enemy_mushroom
// template) dropped along it, awake, pacing the level's ground, hills, pits and pipes: one whole
// logic frame. N = 0 is the level alone; (N - 0) / N is what one walker costs there.
// WalkersOnTerrain/N: the same walkers at the same places on level 1's map alone (its tile
// colliders, nothing else): the physics of the terrain without the rest of the level.
// WalkersOnStrip/N: the same walkers dropped at the same places on one flat strip as wide as the
// map, walled at both ends: what the terrain costs over a floor without seams, hills or pits.
// WalkersVsRaw/N (bench/walkers_bench.cpp) sets a strip of walkers beside raw Box2D.
// Counters: `walking` (still walking at the end), `contacts` (Box2D contacts, touching or only
// overlapping boxes: each is looked at every step), `left_out` (contacts the last step kept out
// of the time-of-impact pass), `terrain_shapes` (solid fixtures of static bodies).
//
//   ./build/brickhop_bench --benchmark_filter='WalkersOn'
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FirstLevel.h"
#include "enemies/Enemy1.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "game/Layers.h"

namespace bh {
namespace {

constexpr int kTerrainSettleFrames = 480;  // dropped from above the hills, they land and start pacing
constexpr Vec2 kLevel1MapOrigin{0, 9};    // level scene 1's map origin: its first level's ground at y = -3

// Above everything of the first level's terrain, spread over its width (past its first hill).
Vec2 dropAt(int i, int n) { return {20.0f + 158.0f * static_cast<float>(i) / static_cast<float>(n), 4.0f}; }

std::vector<Enemy1*> dropWalkers(Engine& engine, Scene& scene, int n) {
  std::vector<Enemy1*> out;
  std::string err;
  const Template* t = loadTemplate(engine, "enemy_mushroom", &err);
  if (!t) return out;
  for (int i = 0; i < n; ++i) {
    const Vec2 p = dropAt(i, n);
    out.push_back(scene.instantiate(*t, {p.x, p.y, 0})->getComponent<Enemy1>());
  }
  return out;
}

int staticShapes(b2World& world) {
  int n = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_staticBody)
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) n += !f->IsSensor();
  return n;
}

void countWalking(benchmark::State& state, const std::vector<Enemy1*>& walkers, PhysicsWorld& physics) {
  int walking = 0;
  for (Enemy1* w : walkers) walking += w->walk.alive() && std::fabs(w->walk.rb->velocity().x) > 1;
  state.counters["walking"] = walking;
  state.counters["contacts"] = physics.world().GetContactCount();
  state.counters["left_out"] = physics.sweepsLeftOut();
  state.counters["terrain_shapes"] = staticShapes(physics.world());
}

void WalkersOnLevel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine(quietEngine());
  if (!loadFirstLevel(engine, state)) return;
  Scene& s = *engine.scene();
  s.physics().setSkipClearSweeps(state.range(1) != 0);
  auto walkers = dropWalkers(engine, s, n);
  for (int f = 0; f < kTerrainSettleFrames; ++f) engine.runFrame();
  for (auto _ : state) engine.runFrame();
  countWalking(state, walkers, s.physics());
}

// Walkers dropped on a scene of their own: level 1's map alone, or a flat strip.
struct GroundWalkers {
  Engine engine{quietEngine()};
  Scene* scene = nullptr;
  std::vector<Enemy1*> walkers;
  std::string error;

  GroundWalkers(int n, bool terrain, bool skip) {
    scene = &engine.adoptScene(std::make_unique<Scene>(engine, "ground"));
    scene->physics().setSkipClearSweeps(skip);
    if (terrain) {
      if (!loadMap(engine, *scene, "maps/level1.tmj", kLevel1MapOrigin, &error)) return;
      // The map's objects (coins, zones, blocks, its own enemies) are roots beside the map's
      // tile layers: switched off, they leave the terrain alone.
      for (GameObject* root : scene->roots())
        if (root->name() != "Map") root->setActive(false);
    } else {
      // Level 1's first floor (its top at y = -3) without a seam, and its two outer walls.
      for (auto [x, y, w, h] : {std::array<float, 4>{100, -3.5f, 200, 1}, std::array<float, 4>{1, 0, 2, 6},
                                std::array<float, 4>{198, 0, 4, 6}}) {
        GameObject* g = scene->createObject("ground", nullptr, false);
        g->setLayer(layer::solid);
        g->transform().setPosition({x, y, 0});
        g->addComponent<BoxCollider2D>().size = {w, h};
        scene->finishConstruction(g);
      }
    }
    walkers = dropWalkers(engine, *scene, n);
    for (int f = 0; f < kTerrainSettleFrames; ++f) scene->runFrame();
  }
};

void runGround(benchmark::State& state, bool terrain) {
  const int n = static_cast<int>(state.range(0));
  const bool skip = state.range(1) != 0;
  static std::map<std::tuple<int, bool, bool>, std::unique_ptr<GroundWalkers>> made;
  auto& g = made[{n, terrain, skip}];
  if (!g) g = std::make_unique<GroundWalkers>(n, terrain, skip);
  if (!g->error.empty()) {
    state.SkipWithError(g->error.c_str());
    return;
  }
  for (auto _ : state) g->scene->runFrame();
  countWalking(state, g->walkers, g->scene->physics());
}

void WalkersOnTerrain(benchmark::State& state) { runGround(state, true); }
void WalkersOnStrip(benchmark::State& state) { runGround(state, false); }

}  // namespace

BENCHMARK(WalkersOnLevel)->ArgsProduct({{0, 100}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(WalkersOnTerrain)->ArgsProduct({{100}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(WalkersOnStrip)->ArgsProduct({{100}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace bh
