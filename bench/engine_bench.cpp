// Per-frame cost of the engine against raw Box2D doing the same work.
//
// A level-like scene: N objects, each a dynamic box with a Rigidbody2D and a BoxCollider2D, on a
// grid of rows of 100, every row resting on its own static ground strip. Every object carries a
// component that runs six overlap-circle probes in its update (ground, walls, head, both edges:
// what the game's walkers do). The engine frame is Scene::runFrame: starts, fixedUpdate, the
// physics step with transform sync, contact delivery (a collision stay per resting box, on both
// objects), update, scheduled operations and removals.
// The raw case builds the same bodies in a bare b2World and per frame does the same step and
// the same six AABB queries with exact overlap tests per body.
// Both settle (fall, touch the ground and sleep) before timing, as a level does; the "awake"
// variant turns sleeping off in both worlds, so that every body is solved and written back.
// EngineVsRaw times the two frames back to back in one loop (its ratio is the figure to read on
// a shared machine); EngineFrame and RawBox2DFrame time them separately.
//
//   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build -j6 --target brickhop_bench
//   ./build/brickhop_bench --benchmark_filter='EngineVsRaw|EngineFrame'
// This file holds the benchmark binary's main(); other bench/*.cpp files only register benchmarks.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace bh {

namespace {
constexpr int kRowLength = 100;
constexpr float kSpacing = 2.0f;  // between boxes in a row
constexpr float kRowGap = 10.0f;  // between rows
constexpr float kBoxSize = 0.8f;
constexpr int kGroundLayer = 8;
constexpr int kBodyLayer = 11;
constexpr float kProbeRadius = 0.1f;
constexpr Vec2 kProbeOffsets[6] = {{0, -0.45f}, {-0.45f, 0}, {0.45f, 0}, {0, 0.45f}, {-0.4f, -0.45f}, {0.4f, -0.45f}};
constexpr int kSettleFrames = 480;  // two seconds: fallen, resting and asleep
const LayerMask kProbeMask = LayerMask::of(kGroundLayer).with(kBodyLayer);

Vec2 slot(int i) {
  return {static_cast<float>(i % kRowLength) * kSpacing, static_cast<float>(i / kRowLength) * kRowGap};
}
int rowsFor(int n) { return (n + kRowLength - 1) / kRowLength; }
}  // namespace

// Six probes per frame, as a walker's ground/wall/edge checks.
class BenchProber : public Component {
  BH_COMPONENT(BenchProber)
 public:
  long hits = 0;
  void update() override {
    const Vec2 p = transform().position().xy();
    const PhysicsWorld& w = scene().physics();
    for (Vec2 o : kProbeOffsets)
      if (w.overlapCircle(p + o, kProbeRadius, kProbeMask)) ++hits;
  }
};
void BenchProber::describe(ClassBuilder<BenchProber>&) {}
BH_REGISTER_COMPONENT(BenchProber)

namespace {

struct EngineLevel {
  Engine engine;
  Scene scene{engine, "bench"};
  std::vector<BenchProber*> probers;

  // `active` boxes on the grid; `inactive` more, simulated once and then deactivated (their
  // rows have no ground: they would fall forever if they ran).
  EngineLevel(int active, int inactive, bool sleep = true) {
    scene.physics().world().SetAllowSleeping(sleep);
    for (int r = 0; r < rowsFor(active); ++r) {
      GameObject* g = scene.createObject("ground", nullptr, false);
      g->setLayer(kGroundLayer);
      g->transform().setPosition({(kRowLength - 1) * kSpacing * 0.5f, r * kRowGap - 0.5f, 0});
      g->addComponent<BoxCollider2D>().size = {kRowLength * kSpacing + 2.0f, 1.0f};
      scene.finishConstruction(g);
    }
    std::vector<GameObject*> sleepers;
    for (int i = 0; i < active + inactive; ++i) {
      Vec2 p = slot(i) + Vec2(0, kBoxSize * 0.5f + 0.3f);
      GameObject* o = scene.createObject("box", nullptr, false);
      o->setLayer(kBodyLayer);
      o->transform().setPosition({p.x, p.y, 0});
      o->addComponent<Rigidbody2D>();
      o->addComponent<BoxCollider2D>().size = {kBoxSize, kBoxSize};
      auto& prober = o->addComponent<BenchProber>();
      scene.finishConstruction(o);
      if (i < active) probers.push_back(&prober);
      else sleepers.push_back(o);
    }
    scene.runFrame();
    for (GameObject* o : sleepers) o->setActive(false);
    for (int i = 0; i < kSettleFrames; ++i) scene.runFrame();
  }
  long hits() const {
    long h = 0;
    for (auto* p : probers) h += p->hits;
    return h;
  }
};

struct RawLevel {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> bodies;
  long hits = 0;

  explicit RawLevel(int n, bool sleep = true) {
    world.SetAllowSleeping(sleep);
    for (int r = 0; r < rowsFor(n); ++r) {
      b2BodyDef def;
      def.position.Set((kRowLength - 1) * kSpacing * 0.5f, r * kRowGap - 0.5f);
      b2Body* g = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox((kRowLength * kSpacing + 2.0f) * 0.5f, 0.5f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0;
      fd.filter.categoryBits = 1u << kGroundLayer;
      g->CreateFixture(&fd);
    }
    for (int i = 0; i < n; ++i) {
      Vec2 p = slot(i) + Vec2(0, kBoxSize * 0.5f + 0.3f);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.position.Set(p.x, p.y);
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape box;
      box.SetAsBox(kBoxSize * 0.5f, kBoxSize * 0.5f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0;
      fd.density = 0;
      fd.filter.categoryBits = 1u << kBodyLayer;
      b->CreateFixture(&fd);
      b2MassData md{1.0f, b2Vec2(0, 0), 0.0f};
      b->SetMassData(&md);
      bodies.push_back(b);
    }
    for (int i = 0; i < kSettleFrames + 1; ++i) frame();
  }

  struct Probe final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform xf;
    uint16 mask = 0;
    bool hit = false;
    bool ReportFixture(b2Fixture* f) override {
      if ((f->GetFilterData().categoryBits & mask) == 0) return true;
      if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) return true;
      hit = true;
      return false;
    }
  };

  void frame() {
    world.Step(Time::kFixedDelta, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    Probe q;
    q.xf.SetIdentity();
    q.circle.m_radius = kProbeRadius;
    q.mask = static_cast<uint16>(kProbeMask.bits);
    for (b2Body* b : bodies) {
      const b2Vec2 p = b->GetPosition();
      for (Vec2 o : kProbeOffsets) {
        q.circle.m_p.Set(p.x + o.x, p.y + o.y);
        q.hit = false;
        b2AABB box;
        box.lowerBound.Set(q.circle.m_p.x - kProbeRadius, q.circle.m_p.y - kProbeRadius);
        box.upperBound.Set(q.circle.m_p.x + kProbeRadius, q.circle.m_p.y + kProbeRadius);
        world.QueryAABB(&q, box);
        if (q.hit) ++hits;
      }
    }
  }
};

int awakeBodies(const b2World& w) {
  int n = 0;
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    if (b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody) ++n;
  return n;
}

// Levels are built once per size and reused across the benchmark's repetitions.
template <class L, class... Args>
L& level(int key, Args... args) {
  static std::map<int, std::unique_ptr<L>> levels;
  auto& l = levels[key];
  if (!l) l = std::make_unique<L>(args...);
  return *l;
}

void EngineFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EngineLevel& l = level<EngineLevel>(n, n, 0);
  long before = l.hits();
  for (auto _ : state) l.scene.runFrame();
  state.counters["probe_hits_per_frame"] = static_cast<double>(l.hits() - before) / static_cast<double>(state.iterations());
  state.counters["bodies"] = l.scene.physics().activeBodyCount();
}

void RawBox2DFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RawLevel& l = level<RawLevel>(n, n);
  long before = l.hits;
  for (auto _ : state) l.frame();
  state.counters["probe_hits_per_frame"] = static_cast<double>(l.hits - before) / static_cast<double>(state.iterations());
  state.counters["bodies"] = l.world.GetBodyCount();
}

// 100 active objects beside 10,000 deactivated ones: compare with EngineFrame/100.
void EngineFrameWithInactive(benchmark::State& state) {
  const int inactive = static_cast<int>(state.range(0));
  EngineLevel& l = level<EngineLevel>(-inactive, 100, inactive);
  long before = l.hits();
  for (auto _ : state) l.scene.runFrame();
  state.counters["probe_hits_per_frame"] = static_cast<double>(l.hits() - before) / static_cast<double>(state.iterations());
  state.counters["bodies"] = l.scene.physics().activeBodyCount();
}

// The ratio, measured fairly on a busy machine: each iteration times one engine frame and one
// raw frame back to back, so that load changes hit both alike. The reported time is the
// engine's; raw_ms and ratio are counters.
// The second argument 1 keeps every body awake (no sleeping), as a level full of walkers.
void EngineVsRaw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool sleep = state.range(1) == 0;
  const int key = sleep ? n : n + 1;
  EngineLevel& e = level<EngineLevel>(key, n, 0, sleep);
  RawLevel& r = level<RawLevel>(key, n, sleep);
  double engineSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    e.scene.runFrame();
    auto t1 = std::chrono::steady_clock::now();
    r.frame();
    auto t2 = std::chrono::steady_clock::now();
    double es = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += es;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(es);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineSeconds * 1e3 / it;
  state.counters["raw_ms"] = rawSeconds * 1e3 / it;
  state.counters["ratio"] = engineSeconds / rawSeconds;
  state.counters["awake_engine"] = awakeBodies(e.scene.physics().world());
  state.counters["awake_raw"] = awakeBodies(r.world);
}

}  // namespace

BENCHMARK(EngineVsRaw)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"n", "awake"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBox2DFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFrameWithInactive)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace bh

BENCHMARK_MAIN();
