// Overlap probes: the exact shapes (without Box2D's polygon skin) tested against a circle or a
// box, through the few-fixture layer lists or the static fixtures filed by place when they
// answer the question, else the broadphase.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include <box2d/b2_distance.h>

#include "engine/PhysicsWorldImpl.h"

namespace bh {

namespace {

// Overlap of the exact shapes: polygons without the collision skin Box2D keeps around them.
bool exactOverlap(const b2Shape& probe, const b2Transform& probeXf, const b2Fixture& f) {
  const b2Shape* s = f.GetShape();
  const b2Transform& xf = f.GetBody()->GetTransform();
  if (probe.m_type == b2Shape::e_circle && s->m_type == b2Shape::e_circle) {
    const auto& a = static_cast<const b2CircleShape&>(probe);
    const auto& b = static_cast<const b2CircleShape&>(*s);
    b2Vec2 d = b2Mul(xf, b.m_p) - b2Mul(probeXf, a.m_p);
    float r = a.m_radius + b.m_radius;
    return b2Dot(d, d) < r * r;
  }
  b2DistanceInput in;
  in.proxyA.Set(&probe, 0);
  in.proxyB.Set(s, 0);
  if (probe.m_type == b2Shape::e_polygon) in.proxyA.m_radius = 0;
  if (s->m_type == b2Shape::e_polygon) in.proxyB.m_radius = 0;
  in.transformA = probeXf;
  in.transformB = xf;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return out.distance < 10.0f * b2_epsilon;
}

}  // namespace

bool PhysicsWorldImpl::Probe::ReportFixture(b2Fixture* f) {
  if (((mask >> layerOf(f)) & 1u) == 0) return true;
  if (!exactOverlap(*shape, xf, *f)) return true;
  Collider2D* c = colliderOf(f);
  if (!all) {
    hit = c;
    return false;
  }
  // Only a collider of several shapes (a capsule) can come twice.
  if (c->fixtures_.size() == 1 || std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
  return true;
}

void PhysicsWorldImpl::probe(Probe& p, const b2AABB& box) const {
  p.xf.SetIdentity();
  world.QueryAABB(&p, box);
}

// The first collider on the mask overlapping `shape` (in world space, bounded by `box`): the
// static fixtures filed in the cells the box covers, then the mask's few moving ones.
// The first collider on the mask overlapping `shape` (in world space, bounded by `box`): the
// static fixtures filed by place around the box, then the mask's few moving ones.
Collider2D* PhysicsWorldImpl::probeStatic(const b2Shape& shape, const b2AABB& box, uint32_t mask) const {
  b2Transform identity;
  identity.SetIdentity();
  b2Fixture* hit = staticGrid.find(box, [&](const StaticEntry& e) {
    return (e.layerBit & mask) && b2TestOverlap(box, e.box) && exactOverlap(shape, identity, *e.fixture);
  });
  if (hit) return colliderOf(hit);
  for (uint32_t bits = mask; bits; bits &= bits - 1)
    for (b2Fixture* f : moving[std::countr_zero(bits)].list)
      if (b2TestOverlap(box, f->GetAABB(0)) && exactOverlap(shape, identity, *f)) return colliderOf(f);
  return nullptr;
}

namespace {
// One circle probe: the first hit, or every hit into `all`.
Collider2D* probeCircle(PhysicsWorldImpl& impl, Vec2 center, float radius, LayerMask mask,
                        std::vector<Collider2D*>* all) {
  b2CircleShape circle;
  circle.m_p = toB2(center);
  circle.m_radius = radius;
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  if (!all) {  // one hit will do: the mask's few fixtures, if it has only few
    bool few = true;
    for (uint32_t bits = mask.bits; bits && few; bits &= bits - 1) few = impl.layers[std::countr_zero(bits)].listed;
    if (few) {
      b2Transform identity;
      identity.SetIdentity();
      for (uint32_t bits = mask.bits; bits; bits &= bits - 1)
        for (b2Fixture* f : impl.layers[std::countr_zero(bits)].list)
          if (b2TestOverlap(box, f->GetAABB(0)) && exactOverlap(circle, identity, *f)) return colliderOf(f);
      return nullptr;
    }
  }
  if (!all) {  // the static fixtures by place, if the mask's moving ones are few
    bool few = true;
    for (uint32_t bits = mask.bits; bits && few; bits &= bits - 1) few = impl.moving[std::countr_zero(bits)].listed;
    if (few) return impl.probeStatic(circle, box, mask.bits);
  }
  PhysicsWorldImpl::Probe p;
  p.shape = &circle;
  p.mask = mask.bits;
  p.all = all;
  impl.probe(p, box);
  return p.hit;
}
}  // namespace

Collider2D* PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) const {
  return probeCircle(*impl_, center, radius, mask, nullptr);
}

std::vector<Collider2D*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
  std::vector<Collider2D*> out;
  probeCircle(*impl_, center, radius, mask, &out);
  return out;
}

void PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) const {
  out.clear();
  probeCircle(*impl_, center, radius, mask, &out);
}

Collider2D* PhysicsWorld::overlapBox(Vec2 center, Vec2 size, LayerMask mask) const {
  float hx = std::max(std::fabs(size.x) * 0.5f, kMinExtent), hy = std::max(std::fabs(size.y) * 0.5f, kMinExtent);
  b2PolygonShape box;
  box.SetAsBox(hx, hy, toB2(center), 0.0f);
  PhysicsWorldImpl::Probe p;
  p.shape = &box;
  p.mask = mask.bits;
  b2AABB aabb;
  aabb.lowerBound = b2Vec2(center.x - hx, center.y - hy);
  aabb.upperBound = b2Vec2(center.x + hx, center.y + hy);
  impl_->probe(p, aabb);
  return p.hit;
}

}  // namespace bh
