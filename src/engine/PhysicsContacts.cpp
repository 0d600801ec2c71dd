// Contacts: the pairs Box2D begins and ends, the triggers between non-dynamic bodies the engine
// finds itself, and their delivery as enter, stay and exit events after each step.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/PhysicsWorldImpl.h"

namespace bh {

namespace {

using Kind = PhysicsWorldImpl::Kind;

constexpr uint8_t kHookOf[] = {Component::kTriggerEnter,  Component::kTriggerStay,
                               Component::kTriggerExit,   Component::kCollisionEnter,
                               Component::kCollisionStay, Component::kCollisionExit};

bool alive(const GameObject& o) { return o.activeInHierarchy(); }

// Calls the hook of `kind` on `c`: `other` is the partner's collider, `col` the collision for
// solid contacts (null for triggers).
void callHook(Component& c, Kind kind, Collider2D& other, const Collision2D* col) {
  switch (kind) {
    case PhysicsWorldImpl::TriggerEnter: c.onTriggerEnter(other); break;
    case PhysicsWorldImpl::TriggerStay: c.onTriggerStay(other); break;
    case PhysicsWorldImpl::TriggerExit: c.onTriggerExit(other); break;
    case PhysicsWorldImpl::CollisionEnter: c.onCollisionEnter(*col); break;
    case PhysicsWorldImpl::CollisionStay: c.onCollisionStay(*col); break;
    case PhysicsWorldImpl::CollisionExit: c.onCollisionExit(*col); break;
  }
}

// Every component of the receiver hears it, as long as both objects are still live, except
// those whose hook showed it does nothing; a callback may add components, so walk by index.
void sendContact(GameObject& to, GameObject& from, Kind kind, Collider2D& other, const Collision2D* col) {
  const auto& listeners = to.contactListeners();
  bool silent = false;
  for (size_t j = 0; j < listeners.size(); ++j) {
    if (!alive(to) || !alive(from)) return;
    Component* c = listeners[j];
    if (!(c->contactHooks() & kHookOf[kind])) continue;
    callHook(*c, kind, other, col);
    silent = silent || !c->contactHooks();
  }
  if (silent) to.forgetContactListeners();  // after the walk: one added during it was appended
}

}  // namespace

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  return ((ignore[layerOf(fa)] >> layerOf(fb)) & 1u) == 0;
}

void PhysicsWorldImpl::BeginContact(b2Contact* c) {
  if (stepping) begunInStep.push_back(c);
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  beginPair(colliderOf(fa), colliderOf(fb), fa->IsSensor() || fb->IsSensor(), c);
}

void PhysicsWorldImpl::EndContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  endPair(colliderOf(fa), colliderOf(fb), fa->IsSensor() || fb->IsSensor(), c);
}

void PhysicsWorldImpl::beginPair(Collider2D* x, Collider2D* y, bool trigger, b2Contact* c) {
  if (x->serial_ > y->serial_) std::swap(x, y);
  auto [it, inserted] = pairIndex.try_emplace(PairKey{x->serial_, y->serial_, trigger}, 0u);
  if (inserted) {
    uint32_t i;
    if (!freePairs.empty()) {
      i = freePairs.back();
      freePairs.pop_back();
    } else {
      i = static_cast<uint32_t>(pairs.size());
      pairs.emplace_back();
    }
    Pair& p = pairs[i];
    p = Pair{};
    p.a = x;
    p.b = y;
    p.trigger = trigger;
    p.used = true;
    ++x->pairRefs_;
    ++y->pairRefs_;
    it->second = i;
  }
  Pair& p = pairs[it->second];
  if (p.count++ == 0) {
    p.began = true;
    // Box2D reports a begin before solving: these are the velocities of the impact.
    if (x->slot_ && y->slot_ && x->slot_->body && y->slot_->body)
      p.impactVelocity = fromB2(y->slot_->body->GetLinearVelocity() - x->slot_->body->GetLinearVelocity());
  }
  if (!p.contact) p.contact = c;
}

void PhysicsWorldImpl::endPair(Collider2D* x, Collider2D* y, bool trigger, b2Contact* c) {
  if (x->serial_ > y->serial_) std::swap(x, y);
  auto it = pairIndex.find(PairKey{x->serial_, y->serial_, trigger});
  if (it == pairIndex.end()) return;
  uint32_t i = it->second;
  Pair& p = pairs[i];
  if (p.count > 0) --p.count;
  if (c && p.contact == c) p.contact = nullptr;
  if (suppress > 0 && p.count == 0) erasePair(i);
}

void PhysicsWorldImpl::erasePair(uint32_t i) {
  Pair& p = pairs[i];
  pairIndex.erase(PairKey{p.a->serial_, p.b->serial_, p.trigger});
  --p.a->pairRefs_;
  --p.b->pairRefs_;
  p.used = false;
  freePairs.push_back(i);
}

// Forgets, without events, every pair that still names `c` (pending exits included).
void PhysicsWorldImpl::purgeCollider(Collider2D& c) {
  for (uint32_t i = 0; i < pairs.size() && c.pairRefs_ > 0; ++i)
    if (pairs[i].used && (pairs[i].a == &c || pairs[i].b == &c)) erasePair(i);
}

// Ends the manual pairs that involve `f` (before the fixture goes or leaves the broadphase).
void PhysicsWorldImpl::dropManual(b2Fixture* f) {
  size_t w = 0;
  for (size_t r = 0; r < manual.size(); ++r) {
    if (manual[r].k == f || manual[r].o == f) {
      endPair(colliderOf(manual[r].k), colliderOf(manual[r].o), true, nullptr);
    } else {
      manual[w++] = manual[r];
    }
  }
  manual.resize(w);
}

void PhysicsWorldImpl::dropManual(PhysicsBodySlot& s) {
  if (manual.empty()) return;
  for (Collider2D* c : s.colliders)
    for (b2Fixture* f : c->fixtures_) dropManual(f);
}

// Triggers the step of a kinematic body finds itself: Box2D makes no contacts between two
// non-dynamic bodies.
bool PhysicsWorldImpl::KinematicQuery::ReportFixture(b2Fixture* g) {
  b2Body* gb = g->GetBody();
  if (gb == f->GetBody() || gb->GetType() == b2_dynamicBody) return true;  // Box2D handles dynamic ones
  if (!f->IsSensor() && !g->IsSensor()) return true;                      // only triggers
  Collider2D* cg = colliderOf(g);
  if (gb->GetType() == b2_kinematicBody && cg->serial_ < cf->serial_) return true;  // found from its side
  if (!impl->ShouldCollide(f, g)) return true;
  if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(), gb->GetTransform()))
    return true;
  impl->manualNext.push_back({f, g, fKey, fixtureKey(cg, g)});
  return true;
}

uint64_t PhysicsWorldImpl::fixtureKey(const Collider2D* c, const b2Fixture* f) {
  uint64_t i = 0;
  while (i < c->fixtures_.size() && c->fixtures_[i] != f) ++i;
  return (c->serial_ << 4) | i;
}

void PhysicsWorldImpl::queryKinematic(PhysicsBodySlot& s) {
  KinematicQuery q;
  q.impl = this;
  s.queriedAt = s.body->GetTransform();
  s.queriedBoxes.clear();
  for (Collider2D* c : s.colliders)
    for (size_t i = 0; i < c->fixtures_.size(); ++i) {
      q.f = c->fixtures_[i];
      q.cf = c;
      q.fKey = (c->serial_ << 4) | i;
      b2AABB box;
      q.f->GetShape()->ComputeAABB(&box, s.queriedAt, 0);
      s.queriedBoxes.push_back(box);
      world.QueryAABB(&q, box);
    }
  s.pairsKnown = true;
}

namespace {

bool sameTransform(const b2Transform& a, const b2Transform& b) {
  return a.p.x == b.p.x && a.p.y == b.p.y && a.q.s == b.q.s && a.q.c == b.q.c;
}

// b2TestOverlap counts shapes a hair apart as touching: a change that near counts as near.
bool near(const b2AABB& a, const b2AABB& b) {
  constexpr float m = b2_linearSlop;
  return a.lowerBound.x <= b.upperBound.x + m && b.lowerBound.x <= a.upperBound.x + m &&
         a.lowerBound.y <= b.upperBound.y + m && b.lowerBound.y <= a.upperBound.y + m;
}

PhysicsBodySlot* slotOf(b2Fixture* f) {
  return reinterpret_cast<PhysicsBodySlot*>(f->GetBody()->GetUserData().pointer);
}

}  // namespace

void PhysicsWorldImpl::noteChange(b2Fixture* f) {
  b2Body* b = f->GetBody();
  slotOf(f)->pairsKnown = false;
  if (b->GetType() == b2_dynamicBody || everythingChanged) return;  // kinematic queries pass dynamic bodies by
  if (changes.size() >= kManyChanges) {
    everythingChanged = true;
    return;
  }
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
  changes.push_back(box);
}

// A kinematic body that moved or changed: where it was and where it is.
void PhysicsWorldImpl::noteChanges(PhysicsBodySlot& s) {
  s.pairsKnown = false;
  if (everythingChanged) return;
  if (changes.size() + 2 * s.queriedBoxes.size() > kManyChanges) {
    everythingChanged = true;
    return;
  }
  changes.insert(changes.end(), s.queriedBoxes.begin(), s.queriedBoxes.end());
  for (Collider2D* c : s.colliders)
    for (b2Fixture* f : c->fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, s.body->GetTransform(), 0);
      changes.push_back(box);
    }
}

bool PhysicsWorldImpl::changedNear(const PhysicsBodySlot& s) const {
  for (const b2AABB& c : changes)
    for (const b2AABB& box : s.queriedBoxes)
      if (near(c, box)) return true;
  return false;
}

// The trigger pairs of every kinematic body for this step, sorted, into manualNext. Bodies that
// moved or changed are looked at first, so that every box they leave is known before a still
// body decides whether its last answer holds.
void PhysicsWorldImpl::queryKinematicBodies() {
  ++queryPass;
  manualNext.clear();
  kinematic.clear();
  for (PhysicsBodySlot* s : active)
    if (s->body->GetType() == b2_kinematicBody) kinematic.push_back(s);
  for (PhysicsBodySlot* s : kinematic)
    if (!s->pairsKnown || !sameTransform(s->body->GetTransform(), s->queriedAt)) noteChanges(*s);
  bool kept = false;
  for (PhysicsBodySlot* s : kinematic) {
    if (s->pairsKnown && !everythingChanged && !changedNear(*s)) {
      s->keptPass = queryPass;
      kept = true;
    } else {
      queryKinematic(*s);
    }
  }
  changes.clear();
  everythingChanged = false;
  std::sort(manualNext.begin(), manualNext.end());
  if (!kept) return;
  // The kept pairs, already in order in the last answer, merged with the new ones.
  const size_t fresh = manualNext.size();
  for (const ManualPair& m : manual)
    if (slotOf(m.k)->keptPass == queryPass) manualNext.push_back(m);
  std::inplace_merge(manualNext.begin(), manualNext.begin() + static_cast<std::ptrdiff_t>(fresh), manualNext.end());
}

void PhysicsWorldImpl::updateManual() {
  if (manual.empty() && manualNext.empty()) return;
  size_t i = 0, j = 0;
  while (i < manual.size() || j < manualNext.size()) {
    if (j == manualNext.size() || (i < manual.size() && manual[i] < manualNext[j])) {
      endPair(colliderOf(manual[i].k), colliderOf(manual[i].o), true, nullptr);
      ++i;
    } else if (i == manual.size() || manualNext[j] < manual[i]) {
      beginPair(colliderOf(manualNext[j].k), colliderOf(manualNext[j].o), true, nullptr);
      ++j;
    } else {
      ++i, ++j;
    }
  }
  manual.swap(manualNext);
}

b2Contact* PhysicsWorldImpl::touchingContact(const Pair& p) {
  b2Body* body = p.a->slot_ ? p.a->slot_->body : nullptr;
  if (!body || body->GetType() == b2_staticBody) body = p.b->slot_ ? p.b->slot_->body : body;
  if (!body) return nullptr;
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching()) continue;
    Collider2D* x = colliderOf(c->GetFixtureA());
    Collider2D* y = colliderOf(c->GetFixtureB());
    if ((x == p.a && y == p.b) || (x == p.b && y == p.a)) return c;
  }
  return nullptr;
}

void PhysicsWorldImpl::queue(Pair& p, Kind kind) {
  Event e{p.a, p.b, kind, {}, {}, {}, {}};
  if (kind >= CollisionEnter) {
    if (kind == CollisionEnter) {
      e.velB = p.impactVelocity;
    } else {
      if (p.a->slot_ && p.a->slot_->body) e.velA = fromB2(p.a->slot_->body->GetLinearVelocity());
      if (p.b->slot_ && p.b->slot_->body) e.velB = fromB2(p.b->slot_->body->GetLinearVelocity());
    }
    if (kind != CollisionExit) {
      if (!p.contact) p.contact = touchingContact(p);
      if (b2Contact* c = p.contact) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        int n = c->GetManifold()->pointCount;
        b2Vec2 pt(0, 0);
        for (int i = 0; i < n; ++i) pt += wm.points[i];
        if (n > 0) pt *= 1.0f / static_cast<float>(n);
        Vec2 normal = fromB2(wm.normal);  // from the contact's fixture A to B
        e.normal = colliderOf(c->GetFixtureA()) == p.a ? normal : -normal;
        e.point = fromB2(pt);
      }
    }
  }
  events.push_back(e);
}

// Whether any component of the pair's objects may hear this kind of event. One that nobody
// hears is not queued at all: resting bodies make a stay per step, and its contact point
// costs as much as the rest of the delivery. (A listener added by a callback during the
// delivery hears from the next step on.)
bool PhysicsWorldImpl::heard(const Pair& p, Kind kind) {
  for (Collider2D* c : {p.a, p.b})
    for (Component* l : c->gameObject().contactListeners())
      if (l->contactHooks() & kHookOf[kind]) return true;
  return false;
}

void PhysicsWorldImpl::deliver() {
  if (delivering) return;
  events.clear();
  for (uint32_t i = 0; i < pairs.size(); ++i) {
    Pair& p = pairs[i];
    if (!p.used) continue;
    const bool now = p.count > 0;
    const Kind enter = p.trigger ? TriggerEnter : CollisionEnter;
    if (now) {
      queueIfHeard(p, p.wasTouching ? static_cast<Kind>(enter + 1) : enter);
    } else {
      if (!p.wasTouching && p.began) queueIfHeard(p, enter);  // touched and let go within one step
      if (p.wasTouching || p.began) queueIfHeard(p, static_cast<Kind>(enter + 2));
    }
    p.wasTouching = now;
    p.began = false;
    if (!now) erasePair(i);
  }

  delivering = true;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event e = events[i];
    GameObject& oa = e.a->gameObject();
    GameObject& ob = e.b->gameObject();
    if (e.kind < CollisionEnter) {
      sendContact(oa, ob, e.kind, *e.b, nullptr);
      sendContact(ob, oa, e.kind, *e.a, nullptr);
    } else {
      Collision2D ca{e.b, &ob, e.normal, e.point, e.velB - e.velA};
      Collision2D cb{e.a, &oa, -e.normal, e.point, e.velA - e.velB};
      sendContact(oa, ob, e.kind, *e.b, &ca);
      sendContact(ob, oa, e.kind, *e.a, &cb);
    }
  }
  delivering = false;
}

}  // namespace bh
