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

#include <map>
#include <memory>
#include <vector>

#include "BesideRaw.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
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

  void frame() {
    world.Step(Time::kFixedDelta, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    FirstHitProbe q(static_cast<uint16>(kProbeMask.bits));
    for (b2Body* b : bodies) {
      const b2Vec2 p = b->GetPosition();
      for (Vec2 o : kProbeOffsets)
        if (q.test(world, {p.x + o.x, p.y + o.y}, kProbeRadius)) ++hits;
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

// The ratio, timed back to back (BesideRaw.h), with the bodies awake on each side.
// The second argument 1 keeps every body awake (no sleeping), as a level full of walkers.
template <class E, class R>
void engineBesideRaw(benchmark::State& state, E& e, R& r) {
  timeBesideRaw(state, [&] { e.scene.runFrame(); }, [&] { r.frame(); });
  state.counters["awake_engine"] = awakeBodies(e.scene.physics().world());
  state.counters["awake_raw"] = awakeBodies(r.world);
}

void EngineVsRaw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool sleep = state.range(1) == 0;
  const int key = sleep ? n : n + 1;
  EngineLevel& e = level<EngineLevel>(key, n, 0, sleep);
  RawLevel& r = level<RawLevel>(key, n, sleep);
  engineBesideRaw(state, e, r);
}

}  // namespace

// ---- a realistic world ----
// Circles of radius 0.4 stand in rows of 100, 2 units apart, on floors of 1 x 1 tiles (one
// collider per tile, as an unmerged tile layer; every row's floor on the one floor object, as a
// level's tile layer is one object). Every other circle patrols: it walks at 2 units per second
// and turns when it bumps into a neighbour, which it pushes (nothing has friction, so a pushed
// circle slides on until it bumps into the next). Every circle runs six probes per frame that
// collect every collider they touch: its feet (radius 0.1), both sides (0.2), its head (0.5),
// around it (1.5) and a sight of radius 4 (as an enemy looks for the hero), on the floor's and
// the circles' layers.
namespace {
constexpr float kCircleRadius = 0.4f;
constexpr float kPatrolSpeed = 2.0f;
constexpr int kFloorLayer = 8;
constexpr int kWalkerLayer = 11;
struct ProbeSpec {
  Vec2 offset;
  float radius;
};
constexpr ProbeSpec kWalkerProbes[6] = {{{0, -0.45f}, 0.1f}, {{-0.45f, 0}, 0.2f}, {{0.45f, 0}, 0.2f},
                                        {{0, 0.45f}, 0.5f},  {{0, 0}, 1.5f},       {{0, 0}, 4.0f}};
const LayerMask kWalkerMask = LayerMask::of(kFloorLayer).with(kWalkerLayer);
constexpr int kFloorTilesBefore = 2;  // tiles left of a row's first circle, and past its last
constexpr int kWalkersSettleFrames = 240;  // they stand on the floor already; by then they bump
Vec2 walkerSlot(int i) { return {(i % kRowLength) * kSpacing, (i / kRowLength) * kRowGap + kCircleRadius}; }
bool patrols(int i) { return i % 2 == 1; }
}  // namespace

class BenchWalker : public Component {
  BH_COMPONENT(BenchWalker)
 public:
  long hits = 0;
  void update() override {
    const Vec2 p = transform().position().xy();
    const PhysicsWorld& w = scene().physics();
    for (const ProbeSpec& probe : kWalkerProbes) {
      w.overlapCircleAll(p + probe.offset, probe.radius, kWalkerMask, found_);
      hits += static_cast<long>(found_.size());
    }
  }

 private:
  std::vector<Collider2D*> found_;
};
void BenchWalker::describe(ClassBuilder<BenchWalker>&) {}
BH_REGISTER_COMPONENT(BenchWalker)

class BenchPatrol : public Component {
  BH_COMPONENT(BenchPatrol)
 public:
  float direction = 1;
  void start() override { rb_ = gameObject().getComponent<Rigidbody2D>(); }
  void fixedUpdate() override { rb_->setVelocity({direction * kPatrolSpeed, rb_->velocity().y}); }
  void onCollisionEnter(const Collision2D& c) override {
    if (c.gameObject->layer() == kWalkerLayer) direction = -direction;
  }

 private:
  Rigidbody2D* rb_ = nullptr;
};
void BenchPatrol::describe(ClassBuilder<BenchPatrol>&) {}
BH_REGISTER_COMPONENT(BenchPatrol)

namespace {

struct EngineWalkers {
  Engine engine;
  Scene scene{engine, "walkers"};
  std::vector<BenchWalker*> walkers;

  explicit EngineWalkers(int n) {
    GameObject* floor = scene.createObject("floor", nullptr, false);
    floor->setLayer(kFloorLayer);
    for (int r = 0; r < rowsFor(n); ++r)
      for (int t = -kFloorTilesBefore; t < kRowLength * kSpacing + kFloorTilesBefore; ++t) {
        auto& tile = floor->addComponent<BoxCollider2D>();
        tile.offset = {t + 0.5f, r * kRowGap - 0.5f};
        tile.size = {1, 1};
      }
    scene.finishConstruction(floor);
    for (int i = 0; i < n; ++i) {
      Vec2 p = walkerSlot(i);
      GameObject* o = scene.createObject("walker", nullptr, false);
      o->setLayer(kWalkerLayer);
      o->transform().setPosition({p.x, p.y, 0});
      o->addComponent<Rigidbody2D>();
      o->addComponent<CircleCollider2D>().radius = kCircleRadius;
      walkers.push_back(&o->addComponent<BenchWalker>());
      if (patrols(i)) o->addComponent<BenchPatrol>();
      scene.finishConstruction(o);
    }
    // Settle with the probes off: they read the world and change nothing in it.
    for (auto* w : walkers) w->setEnabled(false);
    for (int i = 0; i < kWalkersSettleFrames; ++i) scene.runFrame();
    for (auto* w : walkers) w->setEnabled(true);
  }
  long hits() const {
    long h = 0;
    for (auto* w : walkers) h += w->hits;
    return h;
  }
};

struct RawWalkers final : b2ContactListener {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> bodies;
  std::vector<float> direction;  // patrollers: +1 or -1; others 0
  std::vector<b2Fixture*> found;
  long hits = 0;

  explicit RawWalkers(int n) {
    world.SetContactListener(this);
    b2BodyDef fd;
    b2Body* floor = world.CreateBody(&fd);
    for (int r = 0; r < rowsFor(n); ++r)
      for (int t = -kFloorTilesBefore; t < kRowLength * kSpacing + kFloorTilesBefore; ++t) {
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f, b2Vec2(t + 0.5f, r * kRowGap - 0.5f), 0);
        b2FixtureDef f;
        f.shape = &box;
        f.friction = 0;
        f.filter.categoryBits = 1u << kFloorLayer;
        floor->CreateFixture(&f);
      }
    for (int i = 0; i < n; ++i) {
      Vec2 p = walkerSlot(i);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.position.Set(p.x, p.y);
      def.userData.pointer = static_cast<uintptr_t>(i);
      b2Body* b = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = kCircleRadius;
      b2FixtureDef f;
      f.shape = &circle;
      f.friction = 0;
      f.density = 0;
      f.filter.categoryBits = 1u << kWalkerLayer;
      b->CreateFixture(&f);
      b2MassData md{1.0f, b2Vec2(0, 0), 0.0f};
      b->SetMassData(&md);
      bodies.push_back(b);
      direction.push_back(patrols(i) ? 1.0f : 0.0f);
    }
    for (int i = 0; i < kWalkersSettleFrames; ++i) frame(false);
  }

  // A patroller turns when it bumps into another circle.
  void BeginContact(b2Contact* c) override {
    b2Body* a = c->GetFixtureA()->GetBody();
    b2Body* b = c->GetFixtureB()->GetBody();
    if (a->GetType() != b2_dynamicBody || b->GetType() != b2_dynamicBody) return;
    for (b2Body* x : {a, b})
      if (float& d = direction[x->GetUserData().pointer]; d != 0) d = -d;
  }

  struct Collect final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform xf;
    uint16 mask = 0;
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if ((f->GetFilterData().categoryBits & mask) == 0) return true;
      if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out->push_back(f);
      return true;
    }
  };

  void frame(bool probes = true) {
    for (size_t i = 0; i < bodies.size(); ++i)
      if (direction[i] != 0) bodies[i]->SetLinearVelocity(b2Vec2(direction[i] * kPatrolSpeed, bodies[i]->GetLinearVelocity().y));
    world.Step(Time::kFixedDelta, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    if (!probes) return;
    Collect q;
    q.xf.SetIdentity();
    q.mask = static_cast<uint16>(kWalkerMask.bits);
    q.out = &found;
    for (b2Body* b : bodies) {
      const b2Vec2 p = b->GetPosition();
      for (const ProbeSpec& probe : kWalkerProbes) {
        q.circle.m_radius = probe.radius;
        q.circle.m_p.Set(p.x + probe.offset.x, p.y + probe.offset.y);
        b2AABB box;
        box.lowerBound.Set(q.circle.m_p.x - probe.radius, q.circle.m_p.y - probe.radius);
        box.upperBound.Set(q.circle.m_p.x + probe.radius, q.circle.m_p.y + probe.radius);
        found.clear();
        world.QueryAABB(&q, box);
        hits += static_cast<long>(found.size());
      }
    }
  }
};

// The ratio in the realistic world, timed as EngineVsRaw is.
void RealisticEngineVsRaw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  EngineWalkers& e = level<EngineWalkers>(n, n);
  RawWalkers& r = level<RawWalkers>(n, n);
  const long engineHits = e.hits(), rawHits = r.hits;
  engineBesideRaw(state, e, r);
  // The same world on both sides: the probes find as much in each.
  const double it = static_cast<double>(state.iterations());
  state.counters["hits_engine"] = static_cast<double>(e.hits() - engineHits) / it;
  state.counters["hits_raw"] = static_cast<double>(r.hits - rawHits) / it;
}

}  // namespace

BENCHMARK(RealisticEngineVsRaw)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EngineVsRaw)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"n", "awake"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBox2DFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFrameWithInactive)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace bh

BENCHMARK_MAIN();
