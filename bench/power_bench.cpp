// The cost of a logic frame in a level busy with the powers: level 6 (scene 2, the castle) with
// 40 question blocks over its ground (one bumped four times a second: a coin and a bounce), 8 walking
// power-ups, 4 fireballs hopping and 2 bomb blasts at once, all from the shipped templates. What
// runs out (fireballs land their fourth time, blasts end, pickups fall into lava) is made again
// inside the timed frames, as a level keeps making them. The figure to read is ms per frame
// against the 4.17 ms of one 240 Hz display refresh.
//
//   ./build/brickhop_bench --benchmark_filter=PowerLevel
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "engine/Physics.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "world/Block.h"

namespace bh {
namespace {

constexpr int kBlocks = 40, kWalkers = 8, kFireballs = 4, kBlasts = 2;

struct PowerLevel {
  std::unique_ptr<Engine> engine;
  const Template *block = nullptr, *walker = nullptr, *bombWalker = nullptr, *fireball = nullptr, *blast = nullptr;
  std::vector<GameObject*> walkers, fireballs, blasts, blocks;
  GameObject* head = nullptr;
  int frame = 0;

  bool start(std::string* err) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.quietLog = true;
    engine = std::make_unique<Engine>(std::move(cfg));
    LevelAddress::of(2, 0).save(engine->prefs());
    if (!engine->loadBuildList(err) || !engine->loadScene(2, err)) return false;
    for (auto [slot, name] : {std::pair{&block, "question_block"}, {&walker, "power_up"}, {&bombWalker, "power_up_bomb"},
                              {&fireball, "fireball"}, {&blast, "bomb_blast"}})
      if (!(*slot = loadTemplate(*engine, name, err))) return false;
    for (int i = 0; i < 600; ++i) engine->runFrame();  // the intro walk is over
    Scene& s = *engine->scene();
    // Three rows above the ground of band 0 (surface y -3), over the first 200 units.
    for (int i = 0; i < kBlocks; ++i) {
      blocks.push_back(s.instantiate(*block, {10.5f + 4.0f * i, 0.5f, 0}));
      if (auto* b = blocks.back()->getComponent<Block>()) b->blockDrop = BlockDrop::multicoin;
    }
    return true;
  }
  static void refill(std::vector<GameObject*>& list, int want, const std::function<GameObject*(int)>& make) {
    for (auto& o : list)
      if (o && o->isDestroyed()) o = nullptr;
    for (int i = 0; i < want; ++i) {
      if (static_cast<int>(list.size()) <= i) list.push_back(nullptr);
      if (!list[i]) list[i] = make(i);
    }
  }
  void frameOfPlay() {
    Scene& s = *engine->scene();
    Player* hero = s.findObjectOfType<Player>();
    const Vec3 at = hero ? hero->transform().position() : Vec3{12, -2.5f, 0};
    refill(walkers, kWalkers, [&](int i) { return s.instantiate(*(i % 2 ? walker : bombWalker), {20.0f + 6.0f * i, -2.5f, 0}); });
    refill(fireballs, kFireballs, [&](int i) { return s.instantiate(*fireball, {at.x + 0.5f * i, -2.0f, 0}); });
    refill(blasts, kBlasts, [&](int i) { return s.instantiate(*blast, {30.0f + 20.0f * i, -2.5f, 0}); });
    // A head under a block four times a second: a bump, a coin, a bounce.
    if (hero) hero->immortal = true;
    if (++frame % 60 == 0) {
      if (head) s.destroy(head);
      Vec3 b = blocks[(frame / 60) % kBlocks]->transform().position();
      head = s.createObject("Head", nullptr, false);
      head->setLayer(9);
      head->transform().setPosition({b.x, b.y - 0.7f, 0});
      auto& c = head->addComponent<BoxCollider2D>();
      c.size = {0.3f, 0.2f};
      c.isTrigger = true;
      s.finishConstruction(head);
    } else if (frame % 60 == 2 && head) {
      s.destroy(head);
      head = nullptr;
    }
    engine->runFrame();
  }
};

void PowerLevelFrame(benchmark::State& state) {
  PowerLevel level;
  std::string err;
  if (!level.start(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 240; ++i) level.frameOfPlay();
  for (auto _ : state) level.frameOfPlay();
  int bouncing = 0, walking = 0, balls = 0, booms = 0;
  for (GameObject* b : level.blocks) bouncing += b->transform().position().y > 0.5f;
  for (auto* list : {&level.walkers, &level.fireballs, &level.blasts})
    for (GameObject* o : *list) (list == &level.walkers ? walking : list == &level.fireballs ? balls : booms) += o && !o->isDestroyed();
  state.counters["objects"] = static_cast<double>(level.engine->scene()->objects().size());
  state.counters["walkers"] = walking;
  state.counters["fireballs"] = balls;
  state.counters["blasts"] = booms;
  state.counters["coins"] = level.engine->scene()->findObjectOfType<ScoreText>()->coin;
}
BENCHMARK(PowerLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace bh
