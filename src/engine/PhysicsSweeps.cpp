// Continuous collision without the sweeps that cannot find anything.
//
// b2World::Step solves the discrete step (islands of touching bodies), then, in its
// time-of-impact pass, sweeps every contact of a moving dynamic body with a static or kinematic
// one (touching, or only with overlapping boxes) from where the bodies were to where they are,
// and goes back to the first impact it finds. A walker on the ground costs a sweep per step for
// the floor under it, and for each wall or ledge near it, and most of them find nothing.
//
// A sweep finds an impact only where the shapes come nearer than Box2D's target distance
// (their skins less three slops). Along a fixed axis, the gap between two shapes that only
// translate changes linearly with the motion, so if some axis keeps them that far apart at
// both ends of the step, it does so all the way, and the sweep would report nothing. A body all
// of whose sweeps are such has its contacts switched off for the rest of the step (Box2D skips
// disabled contacts in that pass) and on again after it: the same result, without the sweeps.
// One sweep that might find something keeps all of the body's contacts in, since an impact
// moves the body and Box2D sweeps its other contacts again along the new path. (A body left out
// can still meet an impact through a contact Box2D makes after the discrete solve; Box2D then
// updates, which enables, every contact of the body it moves before sweeping them again.)
//
// PostSolve is where this happens: Box2D calls it after the discrete solve of each island for
// its touching contacts, that is, for every body touching something (and again inside the
// time-of-impact pass, for the contacts an impact made: those are passed over). A body touching
// nothing is left to Box2D. Turning bodies (and kinematic partners) keep their sweeps: the
// linear argument needs them to translate.
#include <algorithm>
#include <cmath>

#include "engine/PhysicsWorldImpl.h"

namespace bh {

namespace {

// A shape's core (what Box2D's distance works on: a circle's centre, a polygon's corners),
// rotated into the world but not yet placed; its outward face normals; its skin.
struct Core {
  b2Vec2 points[b2_maxPolygonVertices];
  b2Vec2 normals[b2_maxPolygonVertices];
  int count = 0;
  int faces = 0;
  float radius = 0;
};

bool coreOf(const b2Shape& s, const b2Rot& q, Core& out) {
  out.radius = s.m_radius;
  if (s.m_type == b2Shape::e_circle) {
    out.points[0] = b2Mul(q, static_cast<const b2CircleShape&>(s).m_p);
    out.count = 1;
    out.faces = 0;
    return true;
  }
  if (s.m_type != b2Shape::e_polygon) return false;  // edges and chains are left to Box2D
  const auto& p = static_cast<const b2PolygonShape&>(s);
  out.count = out.faces = p.m_count;
  for (int i = 0; i < p.m_count; ++i) {
    out.points[i] = b2Mul(q, p.m_vertices[i]);
    out.normals[i] = b2Mul(q, p.m_normals[i]);
  }
  return true;
}

// The gap along u (a unit axis from a towards b) between the cores placed at the origin:
// adding u . (placement of b - placement of a) gives it at any placement.
float gapAlong(const b2Vec2& u, const Core& a, const Core& b) {
  float far = -b2_maxFloat, near = b2_maxFloat;
  for (int i = 0; i < a.count; ++i) far = std::max(far, b2Dot(u, a.points[i]));
  for (int i = 0; i < b.count; ++i) near = std::min(near, b2Dot(u, b.points[i]));
  return near - far;
}

// The largest gap some fixed axis keeps between the two cores at both ends of the step (a at
// pa0 then pa1, b at pb0 then pb1, neither turning): a lower bound of their distance all along.
float leastGap(const Core& a, const Core& b, b2Vec2 pa0, b2Vec2 pa1, b2Vec2 pb0, b2Vec2 pb1) {
  const b2Vec2 d0 = pb0 - pa0, d1 = pb1 - pa1;
  float best = -b2_maxFloat;
  auto consider = [&](const b2Vec2& u) {
    const float k = gapAlong(u, a, b);
    best = std::max(best, k + std::min(b2Dot(u, d0), b2Dot(u, d1)));
  };
  for (int i = 0; i < a.faces; ++i) consider(a.normals[i]);
  for (int i = 0; i < b.faces; ++i) consider(-b.normals[i]);
  // Between two round shapes the line of their centres is the axis.
  if (a.faces == 0 && b.faces == 0) {
    b2Vec2 u = (pb1 + b.points[0]) - (pa1 + a.points[0]);
    if (u.Normalize() > b2_epsilon) consider(u);
  }
  return best;
}

}  // namespace

void PhysicsWorldImpl::PostSolve(b2Contact* c, const b2ContactImpulse*) {
  if (!sweepPruning) return;
  // A contact that began touching inside this step is either new from this step's collide or
  // made by an impact in the time-of-impact pass itself, whose bodies are no longer on their
  // straight path: neither vouches for its bodies.
  if (!begunInStep.empty() && std::find(begunInStep.begin(), begunInStep.end(), c) != begunInStep.end()) return;
  b2Body* a = c->GetFixtureA()->GetBody();
  b2Body* b = c->GetFixtureB()->GetBody();
  if (a->GetType() == b2_dynamicBody) leaveOutOfSweep(*a);
  if (b->GetType() == b2_dynamicBody) leaveOutOfSweep(*b);
}

void PhysicsWorldImpl::leaveOutOfSweep(b2Body& b) {
  auto* s = reinterpret_cast<PhysicsBodySlot*>(b.GetUserData().pointer);
  if (s->sweepChecked == stepSerial) return;
  s->sweepChecked = stepSerial;
  if (b.IsBullet() || !b.IsFixedRotation()) return;
  const size_t first = unswept.size();
  Core mine, theirs;
  for (b2ContactEdge* e = b.GetContactList(); e; e = e->next) {
    b2Body& other = *e->other;
    // Box2D never sweeps two dynamic bodies against each other, nor a sensor.
    if (other.GetType() == b2_dynamicBody && !other.IsBullet()) continue;
    b2Contact* c = e->contact;
    const b2Fixture* fa = c->GetFixtureA();
    const b2Fixture* fb = c->GetFixtureB();
    if (!c->IsEnabled() || fa->IsSensor() || fb->IsSensor()) continue;
    const auto* os = reinterpret_cast<const PhysicsBodySlot*>(other.GetUserData().pointer);
    const b2Fixture* mf = fa->GetBody() == &b ? fa : fb;
    const b2Fixture* of = mf == fa ? fb : fa;
    const bool still = other.GetType() == b2_staticBody ||
                       (other.GetType() == b2_kinematicBody && other.GetAngularVelocity() == 0.0f);
    bool clear = still && coreOf(*mf->GetShape(), b.GetTransform().q, mine) &&
                 coreOf(*of->GetShape(), other.GetTransform().q, theirs);
    if (clear) {
      // Box2D's time of impact: an impact is nearer than the target plus its tolerance; a
      // little more keeps rounding on the safe side.
      const float target = std::max(b2_linearSlop, mine.radius + theirs.radius - 3.0f * b2_linearSlop);
      const float needed = target + 0.25f * b2_linearSlop + kSweepMargin;
      clear = leastGap(mine, theirs, toB2(s->pos), b.GetPosition(), toB2(os->pos), other.GetPosition()) > needed;
    }
    if (!clear) {
      unswept.resize(first);  // one sweep that may find something keeps them all
      return;
    }
    unswept.push_back(c);
  }
  for (size_t i = first; i < unswept.size(); ++i) unswept[i]->SetEnabled(false);
  sweepsLeftOut += static_cast<int>(unswept.size() - first);
}

// Contacts are never destroyed inside a step after the discrete solve, so the list still names
// live contacts here. Box2D would enable them at their next update anyway; doing it now keeps
// the contact of a body that fell asleep in this step from staying off.
void PhysicsWorldImpl::restoreSwept() {
  for (b2Contact* c : unswept) c->SetEnabled(true);
  unswept.clear();
}

}  // namespace bh
