// What the walking enemies cost.
//
// WalkersVsRaw/N: N mushroom walkers from the real template (enemy_mushroom: a dynamic body with
// a 0.45 circle, Enemy1 with its six probes) pacing rows of ground strips, 4 units apart, 25 to a
// strip, each strip ending in a wall and a ledge, beside a bare b2World that does the same work:
// the same bodies and shapes, the velocity set every frame, the step, the six overlap probes of
// the template (offsets, radii, masks) and the same turns at walls, ledges and each other. Each
// iteration times one engine frame and one raw frame back to back; read the ratio.
//
// BusyLevel: level scene 1 at its first level with 60 extra walkers dropped onto its ground, awake
// and walking, and a shell kicked to slide: one whole logic frame (hero, managers, interface,
// every enemy).
//
//   ./build/brickhop_bench --benchmark_filter='WalkersVsRaw|BusyLevel'
// docs/performance.md, "Walkers", has the figures.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BesideRaw.h"
#include "FirstLevel.h"
#include "enemies/Enemy1.h"
#include "enemies/Enemy2.h"
#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"

namespace bh {
namespace {

constexpr int kPerStrip = 25;
constexpr float kWalkerSpacing = 4.0f;
constexpr float kStripGap = 8.0f;  // between strips, up
constexpr int kSettle = 240;
constexpr float kStripLength = kPerStrip * kWalkerSpacing;

// The template's walker, as raw numbers.
constexpr float kRadius = 0.45f, kSpeed = 1.5f;
constexpr float kWallR = 0.12f, kEnemyR = 0.2f, kHeroR = 0.5f, kZoneR = 0.3f;
const Vec2 kWall{0.5f, 0}, kGround{0.5f, -0.65f}, kAhead{0.75f, 0}, kBlock{0, -0.65f}, kHero{0, 0}, kZone{0, 0};

Vec2 walkerAt(int i) {
  return {2.0f + static_cast<float>(i % kPerStrip) * kWalkerSpacing, static_cast<float>(i / kPerStrip) * kStripGap + 0.5f};
}
int strips(int n) { return (n + kPerStrip - 1) / kPerStrip; }

struct StripWalkers {
  Engine engine{[] {
    EngineConfig c;
    c.quietLog = true;
    return c;
  }()};
  Scene* scene = nullptr;
  std::vector<Enemy1*> walkers;

  explicit StripWalkers(int n) {
    scene = &engine.adoptScene(std::make_unique<Scene>(engine, "walkers"));
    for (int s = 0; s < strips(n); ++s) {
      // A strip with a wall at its left end; its right end is a ledge.
      for (auto [x, y, w, h] : {std::array<float, 4>{kStripLength * 0.5f, s * kStripGap - 0.5f, kStripLength, 1},
                                std::array<float, 4>{-0.5f, s * kStripGap + 1, 1, 2}}) {
        GameObject* g = scene->createObject("ground", nullptr, false);
        g->setLayer(layer::solid);
        g->transform().setPosition({x, y, 0});
        g->addComponent<BoxCollider2D>().size = {w, h};
        scene->finishConstruction(g);
      }
    }
    std::string err;
    const Template* t = loadTemplate(engine, "enemy_mushroom", &err);
    for (int i = 0; i < n; ++i) {
      const Vec2 p = walkerAt(i);
      GameObject* o = scene->instantiate(*t, {p.x, p.y, 0});
      walkers.push_back(o->getComponent<Enemy1>());
    }
    for (int f = 0; f < kSettle; ++f) scene->runFrame();
  }
};

struct RawStripWalkers {
  b2World world{b2Vec2(0.0f, -9.81f)};
  struct W {
    b2Body* body;
    float speed = kSpeed;
    bool wall = false, ground = false, ahead = false, block = false, hero = false, zone = false;
  };
  std::vector<W> walkers;
  long turns = 0;

  static uint16 bit(int l) { return static_cast<uint16>(1u << l); }

  explicit RawStripWalkers(int n) {
    for (int s = 0; s < strips(n); ++s) {
      for (auto [x, y, w, h] : {std::array<float, 4>{kStripLength * 0.5f, s * kStripGap - 0.5f, kStripLength, 1},
                                std::array<float, 4>{-0.5f, s * kStripGap + 1, 1, 2}}) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* g = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(w * 0.5f, h * 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0;
        fd.filter.categoryBits = bit(layer::solid);
        g->CreateFixture(&fd);
      }
    }
    for (int i = 0; i < n; ++i) {
      const Vec2 p = walkerAt(i);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.gravityScale = 2.5f;
      def.position.Set(p.x, p.y);
      b2Body* b = world.CreateBody(&def);
      b2CircleShape c;
      c.m_radius = kRadius;
      c.m_p.Set(0, -0.05f);
      b2FixtureDef fd;
      fd.shape = &c;
      fd.friction = 0;
      fd.density = 0;
      fd.filter.categoryBits = bit(layer::enemy);
      b->CreateFixture(&fd);
      b2MassData md{1.0f, b2Vec2(0, 0), 0.0f};
      b->SetMassData(&md);
      walkers.push_back({b});
    }
    for (int f = 0; f < kSettle; ++f) frame();
  }

  bool probe(b2Vec2 at, Vec2 offset, float r, uint16 mask) {
    return FirstHitProbe(mask).test(world, {at.x + offset.x, at.y + offset.y}, r);
  }

  // The walker's frame: drive, turn on last frame's probes, step, probe again.
  void frame() {
    for (W& w : walkers) {
      w.body->SetLinearVelocity({w.speed, w.body->GetLinearVelocity().y});
      if (w.wall || w.ahead || (!w.ground && w.body->GetLinearVelocity().y == 0.0f)) {
        w.speed = -w.speed;
        ++turns;
      }
    }
    world.Step(Time::kFixedDelta, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    const uint16 solid = bit(layer::solid) | bit(layer::brick);
    for (W& w : walkers) {
      const b2Vec2 p = w.body->GetPosition();
      const float side = w.speed < 0 ? -1.0f : 1.0f;
      w.wall = probe(p, {kWall.x * side, kWall.y}, kWallR, solid);
      w.ground = probe(p, {kGround.x * side, kGround.y}, kWallR, solid);
      w.ahead = probe(p, {kAhead.x * side, kAhead.y}, kEnemyR, bit(layer::enemy));
      w.block = probe(p, kBlock, kWallR, bit(layer::bumpedBlock));
      w.hero = probe(p, kHero, kHeroR, bit(layer::hero));
      w.zone = probe(p, kZone, kZoneR, bit(layer::deadlyZone));
    }
  }
};

template <class L>
L& level(int n) {
  static std::map<int, std::unique_ptr<L>> levels;
  auto& l = levels[n];
  if (!l) l = std::make_unique<L>(n);
  return *l;
}

void WalkersVsRaw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  StripWalkers& e = level<StripWalkers>(n);
  RawStripWalkers& r = level<RawStripWalkers>(n);
  timeBesideRaw(state, [&] { e.scene->runFrame(); }, [&] { r.frame(); });
  int walking = 0;
  for (Enemy1* w : e.walkers) walking += w->walk.alive() && std::fabs(w->walk.rb->velocity().x) > 1;
  state.counters["walking"] = walking;  // all of them: none fell, none stopped
}

// Level 1 with N more walkers awake along it (60 by default) and a shell sliding: a whole
// logic frame. The walkers share the same stretch of the level whatever their number.
constexpr float kDropHeight = 4.0f;  // above everything of the first level's terrain
constexpr int kLandingFrames = 480;
void BusyLevel(benchmark::State& state) {
  const int walkers = static_cast<int>(state.range(0));
  Engine engine(quietEngine());
  if (!loadFirstLevel(engine, state)) return;
  std::string err;
  Scene& s = *engine.scene();
  const Template* walker = loadTemplate(engine, "enemy_mushroom", &err);
  const Template* shell = loadTemplate(engine, "enemy_shell", &err);
  // Dropped from above the hills onto free ground and left to land, so that none starts inside
  // the terrain (being pushed out of it every step is not walking).
  const float spacing = 162.0f / float(walkers);
  for (int i = 0; i < walkers; ++i) s.instantiate(*walker, {20.0f + spacing * float(i), kDropHeight, 0});
  for (int f = 0; f < kLandingFrames; ++f) engine.runFrame();
  GameObject* kicked = s.instantiate(*shell, {12, -2.5f, 0});
  engine.runFrame();
  auto* sh = kicked->getComponent<Enemy2>();
  sh->inShell = sh->inShellMove = true;
  sh->speed = Enemy2::kKickSpeed;
  sh->probes.setFront(Enemy2::kKickFront);
  kicked->setLayer(layer::slidingShell);
  for (int f = 0; f < 120; ++f) engine.runFrame();
  for (auto _ : state) engine.runFrame();
  int enemies = 0;
  for (GameObject* o : s.objects()) enemies += o->layer() == layer::enemy || o->layer() == layer::slidingShell;
  state.counters["enemies_live"] = enemies;
}

}  // namespace

BENCHMARK(WalkersVsRaw)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BusyLevel)->Arg(60)->Arg(100)->ArgName("walkers")->Unit(benchmark::kMillisecond);

}  // namespace bh
