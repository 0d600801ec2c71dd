// What a level full of still kinematic bodies costs per frame: N hanging bodies (a trigger box
// and a solid circle each, as a stalactite hangs), in clusters of ten overlapping each other and
// a ceiling of static tiles, with M kinematic bodies sliding to and fro beneath them. A still
// body keeps its trigger pairs from the last step unless something changed near it; the
// sliders pass under a different cluster every few frames and make those look again.
//
//   ./build/brickhop_bench --benchmark_filter=StillKinematicTriggers
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace bh {
namespace {

void StillKinematicTriggers(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.adoptScene(std::make_unique<Scene>(engine, "still triggers"));
  const int hanging = static_cast<int>(state.range(0));
  const int sliders = static_cast<int>(state.range(1));
  const int clusters = (hanging + 9) / 10;
  const float width = 4.0f * static_cast<float>(clusters);
  auto make = [&](const std::string& name, Vec2 at, int layer) {
    GameObject* o = scene.createObject(name, nullptr, false);
    o->setLayer(layer);
    o->transform().setPosition({at.x, at.y, 0});
    return o;
  };
  for (int x = 0; x < static_cast<int>(width); ++x) {  // the ceiling, a tile at a time
    GameObject* tile = make("tile " + std::to_string(x), {x + 0.5f, 2.5f}, 8);
    tile->addComponent<BoxCollider2D>().size = {1, 1};
    scene.finishConstruction(tile);
  }
  for (int i = 0; i < hanging; ++i) {
    const float ring = 0.375f, angle = 0.63f * static_cast<float>(i % 10);
    const Vec2 at{4.0f * static_cast<float>(i / 10) + 2 + ring * std::cos(angle), 1.5f + ring * std::sin(angle)};
    GameObject* o = make("hanging " + std::to_string(i), at, 11);
    auto& rb = o->addComponent<Rigidbody2D>();
    rb.bodyType = BodyType::Kinematic;
    rb.gravityScale = 0;
    auto& box = o->addComponent<BoxCollider2D>();
    box.size = {0.8f, 1.4f};
    box.isTrigger = true;
    auto& tip = o->addComponent<CircleCollider2D>();
    tip.radius = 0.15f;
    tip.offset = {0, -0.6f};
    scene.finishConstruction(o);
  }
  std::vector<Rigidbody2D*> moving;
  for (int i = 0; i < sliders; ++i) {
    GameObject* o = make("slider " + std::to_string(i), {width * static_cast<float>(i) / static_cast<float>(sliders), 0.4f}, 11);
    auto& rb = o->addComponent<Rigidbody2D>();
    rb.bodyType = BodyType::Kinematic;
    rb.gravityScale = 0;
    auto& c = o->addComponent<CircleCollider2D>();
    c.radius = 0.4f;
    c.isTrigger = true;
    scene.finishConstruction(o);
    moving.push_back(&rb);
  }
  engine.runFrame();
  for (Rigidbody2D* rb : moving) rb->setVelocity({3, 0});
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 480 == 0)  // turn back every two seconds
      for (Rigidbody2D* rb : moving) rb->setVelocity(-rb->velocity());
    engine.runFrame();
  }
  state.counters["touching"] = scene.physics().touchingPairCount();
}

}  // namespace

BENCHMARK(StillKinematicTriggers)
    ->ArgsProduct({{100, 1000}, {0, 10}})
    ->ArgNames({"hanging", "sliders"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace bh
