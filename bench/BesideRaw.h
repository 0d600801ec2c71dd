#pragma once
// What the benchmarks that set the engine beside raw Box2D share: the raw side's circle probe
// that stops at its first hit (as the game's overlapCircle does), and the loop that times one
// engine frame and one raw frame back to back, so that a load change on a shared machine hits
// both alike. The reported time is the engine's; engine_ms, raw_ms and ratio are counters.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

namespace bh {

struct FirstHitProbe final : b2QueryCallback {
  explicit FirstHitProbe(uint16 mask) : mask(mask) { xf.SetIdentity(); }

  // Whether a collider on the mask overlaps the circle at `centre` of radius r.
  bool test(b2World& world, b2Vec2 centre, float r) {
    circle.m_radius = r;
    circle.m_p = centre;
    hit = false;
    b2AABB box;
    box.lowerBound.Set(centre.x - r, centre.y - r);
    box.upperBound.Set(centre.x + r, centre.y + r);
    world.QueryAABB(this, box);
    return hit;
  }

  bool ReportFixture(b2Fixture* f) override {
    if ((f->GetFilterData().categoryBits & mask) == 0) return true;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) return true;
    hit = true;
    return false;
  }

  b2CircleShape circle;
  b2Transform xf;
  uint16 mask;
  bool hit = false;
};

template <class EngineFrame, class RawFrame>
void timeBesideRaw(benchmark::State& state, EngineFrame engineFrame, RawFrame rawFrame) {
  double engineSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engineFrame();
    auto t1 = std::chrono::steady_clock::now();
    rawFrame();
    auto t2 = std::chrono::steady_clock::now();
    const double es = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += es;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(es);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineSeconds * 1e3 / it;
  state.counters["raw_ms"] = rawSeconds * 1e3 / it;
  state.counters["ratio"] = engineSeconds / rawSeconds;
}

}  // namespace bh
