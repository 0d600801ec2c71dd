// What the enemies that fly, swim and shoot cost.
//
// BusyCastle: level scene 1 at its first level with six cannons (template cannon, their range
// stretched over the whole view) firing round the hero every 2 s, so that about 60 shots are
// alive at once (each lives 5 s), and ten torpedoes (template torpedo) running slowly across
// the view, with two bomb walkers, two fish, a bat in flight and a hawk on its loop: one whole
// logic frame (hero, managers, interface, every enemy and shot).
//
//   ./build/brickhop_bench --benchmark_filter=BusyCastle
// docs/performance.md, "Flyers, cannons and torpedoes", has the figures.
#include <benchmark/benchmark.h>

#include <string>

#include "FirstLevel.h"
#include "enemies/Enemy10.h"
#include "enemies/Enemy5.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy8.h"
#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "player/Player.h"

namespace bh {
namespace {

constexpr int kCannons = 6;
constexpr int kTorpedoes = 10;

void BusyCastle(benchmark::State& state) {
  Engine engine(quietEngine());
  if (!loadFirstLevel(engine, state)) return;
  std::string err;
  Scene& s = *engine.scene();
  for (int f = 0; f < 10; ++f) engine.runFrame();
  Player* hero = s.findObjectOfType<Player>();
  if (!hero) {
    state.SkipWithError("no hero in level scene 1");
    return;
  }
  hero->immortal = true;  // the shots must not end the run
  const Vec3 at = hero->transform().position();
  auto make = [&](const char* name, Vec3 where) -> GameObject* {
    const Template* t = loadTemplate(engine, name, &err);
    return t ? s.instantiate(*t, where) : nullptr;
  };
  for (int i = 0; i < kCannons; ++i)
    if (GameObject* c = make("cannon", {at.x - 7.5f + 3.0f * i, at.y + 4.5f, 0})) {
      auto* e = c->getComponent<Enemy10>();
      e->triggerDist = 100;
      e->fireTimePointer = 0.3f * i;  // the volleys spread over the interval
    }
  for (int i = 0; i < kTorpedoes; ++i)
    if (GameObject* t = make("torpedo", {at.x - 5 + 1.1f * i, at.y + 2.5f + 0.4f * (i % 3), 0})) {
      auto* e = t->getComponent<Enemy8>();
      e->speed = (i % 2 ? 0.2f : -0.2f);  // slow: they stay in view for the whole run
      e->upDown = true;
    }
  make("enemy_bomb", {at.x + 4, at.y, 0});
  make("enemy_bomb", {at.x - 4, at.y, 0});
  make("enemy_fish", {at.x + 2, at.y + 3, 0});
  make("enemy_fish", {at.x - 2, at.y + 3, 0});
  if (GameObject* b = make("enemy_bat", {at.x + 1, at.y + 6, 0})) b->getComponent<Enemy5>()->trigger = 100;
  GameObject* w0 = make("waypoint", {at.x - 3, at.y + 2, 0});
  GameObject* w1 = make("waypoint", {at.x + 3, at.y + 5, 0});
  if (GameObject* h = make("enemy_hawk", {at.x - 3, at.y + 2, 0})) h->getComponent<Enemy7>()->target = {w0, w1};
  for (int f = 0; f < 5 * 240; ++f) engine.runFrame();  // the shots reach their steady count
  int shots = 0, torpedoes = 0;
  for (GameObject* o : s.objects()) {
    if (o->isDestroyed()) continue;
    shots += o->getComponent<Enemy10_2>() != nullptr;
    torpedoes += o->getComponent<Enemy8>() != nullptr;
  }
  for (auto _ : state) engine.runFrame();
  state.counters["shots_live"] = shots;
  state.counters["torpedoes_live"] = torpedoes;
}

}  // namespace

// 960 frames (4 s): the torpedoes are still on their run throughout.
BENCHMARK(BusyCastle)->Iterations(960)->Unit(benchmark::kMillisecond);

}  // namespace bh
