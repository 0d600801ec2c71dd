#include "engine/Physics.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace bh {

namespace {

// No friction and no bounce: the game's movers set their own velocities, and friction would let
// a hero pushing into a wall in mid-air hang on it.
constexpr float kFriction = 0.0f;
constexpr float kRestitution = 0.0f;
// The smallest extent a shape may have; smaller authored values are reported and raised to it.
constexpr float kMinExtent = 0.005f;
constexpr float kTwoPi = 6.28318530717958647692f;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The physics components among an object's, by their class (cheaper than a cast per component:
// every activation and every spawn asks).
inline Rigidbody2D* asRigidbody(Component* c) {
  return &c->classInfo() == &Registry::get<Rigidbody2D>() ? static_cast<Rigidbody2D*>(c) : nullptr;
}
inline Collider2D* asCollider(Component* c) {
  const ClassInfo* k = &c->classInfo();
  if (k == &Registry::get<BoxCollider2D>()) return static_cast<BoxCollider2D*>(c);
  if (k == &Registry::get<CircleCollider2D>()) return static_cast<CircleCollider2D*>(c);
  if (k == &Registry::get<CapsuleCollider2D>()) return static_cast<CapsuleCollider2D*>(c);
  return nullptr;
}
inline int layerOf(const b2Fixture* f) { return f->GetFilterData().groupIndex; }

// Positions of child objects go through a parent's inverse and back, which costs a few ulps;
// a difference below this is that round trip, not a move.
inline bool moved(Vec2 a, Vec2 b) {
  float tol = 2e-6f * (1.0f + std::max(std::fabs(a.x), std::fabs(a.y)));
  return std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol;
}

inline float angleDelta(float a, float b) { return std::fabs(std::remainder(a - b, kTwoPi)); }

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

// World bounds of a fixture's exact shape.
void exactBounds(const b2Fixture& f, b2Vec2& lo, b2Vec2& hi) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  const b2Shape* s = f.GetShape();
  if (s->m_type == b2Shape::e_circle) {
    const auto& c = static_cast<const b2CircleShape&>(*s);
    b2Vec2 p = b2Mul(xf, c.m_p);
    lo = b2Min(lo, p - b2Vec2(c.m_radius, c.m_radius));
    hi = b2Max(hi, p + b2Vec2(c.m_radius, c.m_radius));
  } else if (s->m_type == b2Shape::e_polygon) {
    const auto& poly = static_cast<const b2PolygonShape&>(*s);
    for (int i = 0; i < poly.m_count; ++i) {
      b2Vec2 p = b2Mul(xf, poly.m_vertices[i]);
      lo = b2Min(lo, p);
      hi = b2Max(hi, p);
    }
  }
}

}  // namespace

// One Box2D body and what it was last synced to.
struct PhysicsBodySlot {
  PhysicsWorldImpl* impl = nullptr;
  b2Body* body = nullptr;
  GameObject* object = nullptr;
  Rigidbody2D* rb = nullptr;  // null: the shared static body of an object's colliders
  std::vector<Collider2D*> colliders;
  int activeIndex = -1;  // in impl->active, -1 while the object is inactive (no body)
  int allIndex = -1;
  // Last synced placement. A root keeps its local Euler angles and scale as the key (no
  // trigonometry per frame); a child keeps its world 2x2.
  Vec2 pos;
  float angle = 0;  // radians
  bool keyLocal = false;
  float key[6] = {};
  Vec2 scale{1, 1};
  bool mirrored = false;
  float z = 0;
  float angularVelocity = 0;  // kept while the body is released
  Vec3 local;  // write-back scratch
};

class PhysicsWorldImpl final : public b2ContactFilter, public b2ContactListener {
 public:
  explicit PhysicsWorldImpl(Scene& s) : scene(s), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
    active.reserve(256);
  }

  ~PhysicsWorldImpl() override {
    // Components that outlive the world must not reach into it.
    for (PhysicsBodySlot* s : all) {
      if (s->rb) {
        s->rb->slot_ = nullptr;
        s->rb->body_ = nullptr;
      }
      for (Collider2D* c : s->colliders) {
        c->slot_ = nullptr;
        c->fixtures_.clear();
        c->pairRefs_ = 0;
      }
      delete s;
    }
  }

  Scene& scene;
  b2World world;
  uint32_t ignore[32] = {};

  // The fixtures of each layer, listed while a layer has few: a probe whose mask holds only such
  // layers tests them directly instead of walking the broadphase (a coin looking for the hero
  // among hundreds of tiles). A layer that grows past the limit is left to the broadphase until
  // it is empty again.
  static constexpr size_t kFewFixtures = 16;
  struct LayerFixtures {
    size_t count = 0;
    bool listed = true;
    std::vector<b2Fixture*> list;
  };
  LayerFixtures layers[32];
  void noteFixture(b2Fixture* f, int layer) {
    LayerFixtures& l = layers[layer];
    ++l.count;
    if (!l.listed) return;
    if (l.list.size() < kFewFixtures) {
      l.list.push_back(f);
    } else {
      l.listed = false;
      l.list.clear();
    }
  }
  void forgetFixture(b2Fixture* f, int layer) {
    LayerFixtures& l = layers[layer];
    --l.count;
    if (l.listed) l.list.erase(std::find(l.list.begin(), l.list.end(), f));
    if (l.count == 0) l.listed = true;
  }
  void forgetFixtures(PhysicsBodySlot& s) {
    for (Collider2D* c : s.colliders)
      for (b2Fixture* f : c->fixtures_) forgetFixture(f, layerOf(f));
  }
  std::vector<PhysicsBodySlot*> all;
  std::vector<PhysicsBodySlot*> active;
  std::vector<PhysicsBodySlot*> writes;
  uint64_t nextSerial = 1;
  int suppress = 0;  // >0 while our own removal or disabling ends contacts: no events for those

  // ---- contact pairs, per collider pair and kind ----
  struct PairKey {
    uint64_t a, b;
    bool trigger;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
      uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full) ^ (k.trigger ? 0x165667B1ull : 0ull);
      return static_cast<size_t>(h ^ (h >> 31));
    }
  };
  struct Pair {
    Collider2D* a = nullptr;  // lower serial first
    Collider2D* b = nullptr;
    b2Contact* contact = nullptr;  // a touching Box2D contact of the pair, if known
    int count = 0;                 // touching fixture pairs
    Vec2 impactVelocity;           // b's velocity minus a's as the contact began (before solving)
    bool trigger = false;
    bool wasTouching = false;      // at the last delivery
    bool began = false;            // count rose from 0 since the last delivery
    bool used = false;
  };
  std::vector<Pair> pairs;
  std::vector<uint32_t> freePairs;
  std::unordered_map<PairKey, uint32_t, PairKeyHash> pairIndex;

  // ---- triggers between non-dynamic bodies, found by our own query ----
  struct ManualPair {
    b2Fixture* k;  // on the kinematic body that found it
    b2Fixture* o;
    uint64_t kKey, oKey;
    bool operator<(const ManualPair& r) const { return kKey != r.kKey ? kKey < r.kKey : oKey < r.oKey; }
  };
  std::vector<ManualPair> manual, manualNext;

  enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    Collider2D* a;
    Collider2D* b;
    Kind kind;
    Vec2 normal, point, velA, velB;
  };
  std::vector<Event> events;
  bool delivering = false;

  Log& log() { return scene.engine().log(); }

  // ---- Box2D callbacks ----
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    return ((ignore[layerOf(fa)] >> layerOf(fb)) & 1u) == 0;
  }
  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    beginPair(colliderOf(fa), colliderOf(fb), fa->IsSensor() || fb->IsSensor(), c);
  }
  void EndContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    endPair(colliderOf(fa), colliderOf(fb), fa->IsSensor() || fb->IsSensor(), c);
  }

  void beginPair(Collider2D* x, Collider2D* y, bool trigger, b2Contact* c) {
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

  void endPair(Collider2D* x, Collider2D* y, bool trigger, b2Contact* c) {
    if (x->serial_ > y->serial_) std::swap(x, y);
    auto it = pairIndex.find(PairKey{x->serial_, y->serial_, trigger});
    if (it == pairIndex.end()) return;
    uint32_t i = it->second;
    Pair& p = pairs[i];
    if (p.count > 0) --p.count;
    if (c && p.contact == c) p.contact = nullptr;
    if (suppress > 0 && p.count == 0) erasePair(i);
  }

  void erasePair(uint32_t i) {
    Pair& p = pairs[i];
    pairIndex.erase(PairKey{p.a->serial_, p.b->serial_, p.trigger});
    --p.a->pairRefs_;
    --p.b->pairRefs_;
    p.used = false;
    freePairs.push_back(i);
  }

  // Forgets, without events, every pair that still names `c` (pending exits included).
  void purgeCollider(Collider2D& c) {
    for (uint32_t i = 0; i < pairs.size() && c.pairRefs_ > 0; ++i)
      if (pairs[i].used && (pairs[i].a == &c || pairs[i].b == &c)) erasePair(i);
  }

  // Ends the manual pairs that involve `f` (before the fixture goes or leaves the broadphase).
  void dropManual(b2Fixture* f) {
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
  void dropManual(PhysicsBodySlot& s) {
    if (manual.empty()) return;
    for (Collider2D* c : s.colliders)
      for (b2Fixture* f : c->fixtures_) dropManual(f);
  }

  // ---- bodies ----
  // A slot lives as long as its components; its Box2D body only while the object is active.
  // Box2D 2.4 walks every body of the world in each step, disabled ones included, so an
  // inactive object's body is released and made anew on activation: inactive objects cost
  // nothing per step.
  PhysicsBodySlot* createSlot(GameObject& o, Rigidbody2D* rb) {
    auto* s = new PhysicsBodySlot;
    s->impl = this;
    s->object = &o;
    s->rb = rb;
    s->allIndex = static_cast<int>(all.size());
    all.push_back(s);
    if (o.activeInHierarchy()) makeBody(*s);
    return s;
  }

  void makeBody(PhysicsBodySlot& s) {
    b2BodyDef def;
    def.type = b2_staticBody;
    if (Rigidbody2D* rb = s.rb) {
      def.type = rb->bodyType == BodyType::Dynamic ? b2_dynamicBody
                 : rb->bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody;
      def.linearDamping = rb->linearDrag;
      def.gravityScale = rb->gravityScale;
      def.fixedRotation = rb->fixedRotation;
      def.linearVelocity = toB2(rb->pendingVelocity_);
      def.angularVelocity = s.angularVelocity;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.body = world.CreateBody(&def);
    if (s.rb) s.rb->body_ = s.body;
    sync(s, true);
    for (Collider2D* c : s.colliders) c->buildShapes(s.scale, s.mirrored);
    updateMass(s);
    addActive(&s);
  }

  // Ends the body's contacts silently and lets it go; the slot keeps its velocity.
  void releaseBody(PhysicsBodySlot& s) {
    if (!s.body) return;
    if (s.rb) s.rb->pendingVelocity_ = fromB2(s.body->GetLinearVelocity());
    s.angularVelocity = s.body->GetAngularVelocity();
    ++suppress;
    dropManual(s);
    forgetFixtures(s);
    world.DestroyBody(s.body);
    --suppress;
    s.body = nullptr;
    if (s.rb) s.rb->body_ = nullptr;
    for (Collider2D* c : s.colliders) {
      c->fixtures_.clear();
      if (c->pairRefs_ > 0) purgeCollider(*c);
    }
    removeActive(&s);
  }

  void addActive(PhysicsBodySlot* s) {
    if (s->activeIndex >= 0) return;
    s->activeIndex = static_cast<int>(active.size());
    active.push_back(s);
  }
  void removeActive(PhysicsBodySlot* s) {
    if (s->activeIndex < 0) return;
    PhysicsBodySlot* last = active.back();
    active[s->activeIndex] = last;
    last->activeIndex = s->activeIndex;
    active.pop_back();
    s->activeIndex = -1;
  }

  void destroySlot(PhysicsBodySlot* s) {
    releaseBody(*s);
    for (Collider2D* c : s->colliders) {
      c->slot_ = nullptr;
      if (c->pairRefs_ > 0) purgeCollider(*c);
    }
    if (s->rb) s->rb->slot_ = nullptr;
    PhysicsBodySlot* last = all.back();
    all[s->allIndex] = last;
    last->allIndex = s->allIndex;
    all.pop_back();
    delete s;
  }

  void setEnabled(PhysicsBodySlot* s, bool on) {
    if ((s->body != nullptr) == on) return;
    if (on) {
      makeBody(*s);  // where the object is now: it may have moved while inactive
      wake(*s);
    } else {
      releaseBody(*s);
    }
  }

  // Wakes what a change of this body may affect. A static body has no awake state: wake the
  // bodies around it instead.
  void wake(PhysicsBodySlot& s) {
    if (!s.body) return;
    if (s.body->GetType() != b2_staticBody) {
      s.body->SetAwake(true);
      return;
    }
    for (Collider2D* c : s.colliders) wakeAround(*c, *s.body);
  }

  // Wakes the bodies around one collider of a static body.
  void wakeAround(const Collider2D& c, const b2Body& body) {
    struct Waker final : b2QueryCallback {
      bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
      }
    } waker;
    for (b2Fixture* f : c.fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
      world.QueryAABB(&waker, box);
    }
  }

  // Reads the object's world placement and moves (or reshapes) the body when it changed.
  void sync(PhysicsBodySlot& s, bool force) {
    const Transform& t = s.object->transform();
    const bool local = t.parent() == nullptr;
    float key[6];
    Vec2 pos;
    Affine w;
    if (local) {
      Vec3 p = t.localPosition(), e = t.localEulerAngles(), sc = t.localScale();
      pos = {p.x, p.y};
      s.z = p.z;
      key[0] = e.x, key[1] = e.y, key[2] = e.z, key[3] = sc.x, key[4] = sc.y, key[5] = sc.z;
    } else {
      w = t.worldMatrix();
      pos = {w.t.x, w.t.y};
      s.z = w.t.z;
      key[0] = w.m[0][0], key[1] = w.m[0][1], key[2] = w.m[1][0], key[3] = w.m[1][1], key[4] = 0, key[5] = 0;
    }
    bool teleport = force || (local ? (pos.x != s.pos.x || pos.y != s.pos.y) : moved(pos, s.pos));
    float angle = s.angle;
    bool linearChanged = force || local != s.keyLocal || !std::equal(key, key + 6, s.key);
    if (linearChanged) {
      s.keyLocal = local;
      std::copy(key, key + 6, s.key);
      if (local) w = t.localMatrix();
      // Columns of the xy part: (a, c) is the object's x axis, (b, d) its y axis.
      float a = w.m[0][0], b = w.m[0][1], c = w.m[1][0], d = w.m[1][1];
      bool mirrored = a * d - b * c < 0;
      Vec2 scale{std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)};
      // A mirrored body carries its shapes flipped in x, so its angle is that of the unflipped axis.
      angle = (a == 0 && c == 0) ? 0.0f : (mirrored ? std::atan2(-c, -a) : std::atan2(c, a));
      bool reshape = std::fabs(scale.x - s.scale.x) > 1e-6f * s.scale.x || std::fabs(scale.y - s.scale.y) > 1e-6f * s.scale.y;
      if (mirrored != s.mirrored)
        for (Collider2D* col : s.colliders) reshape = reshape || col->mirrorMatters();
      s.scale = scale;
      s.mirrored = mirrored;
      if (force || angleDelta(angle, s.angle) > 1e-6f) teleport = true;
      if (reshape && !force) {
        for (Collider2D* col : s.colliders) rebuildShapes(*col);
        updateMass(s);
        teleport = true;  // wakes it
      }
    }
    if (teleport) {
      s.body->SetTransform(toB2(pos), angle);
      s.pos = pos;
      s.angle = angle;
      if (!force) wake(s);
    }
  }

  // Box2D recomputes the mass from densities whenever fixtures or the body type change; the
  // authored mass goes back on each time. Inertia follows the shapes (triggers included, so that
  // making a collider a trigger changes nothing), scaled to the authored mass.
  void updateMass(PhysicsBodySlot& s) {
    if (!s.rb || !s.body || s.body->GetType() != b2_dynamicBody) return;
    float m = s.rb->mass;
    if (!(m > 0)) {
      log().engine("Rigidbody2D on \"" + s.object->path() + "\": mass must be positive (got " + std::to_string(m) +
                   "); using 1");
      m = s.rb->mass = 1.0f;
    }
    float area = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (Collider2D* c : s.colliders)
      for (b2Fixture* f : c->fixtures_) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
      }
    b2MassData out;
    out.mass = m;
    out.center.SetZero();
    out.I = 0;
    if (area > b2_epsilon) {
      center *= 1.0f / area;
      float aboutCenter = inertia - area * b2Dot(center, center);
      out.center = center;
      if (aboutCenter > b2_epsilon * area) out.I = inertia * (m / area);
    }
    s.body->SetMassData(&out);
  }

  void attachCollider(Collider2D& c) {
    if (c.slot_) return;
    if (!c.serial_) c.serial_ = nextSerial++;
    GameObject& o = c.gameObject();
    if (auto* rb = o.getComponent<Rigidbody2D>()) {
      if (rb->slot_) addToSlot(c, *rb->slot_);
      return;  // otherwise the body comes with the Rigidbody2D's awake and takes this collider
    }
    PhysicsBodySlot* s = nullptr;
    for (auto& comp : o.components())
      if (auto* other = asCollider(comp.get()); other && other != &c && other->slot_) {
        s = other->slot_;
        break;
      }
    if (!s) s = createSlot(o, nullptr);
    addToSlot(c, *s);
  }

  void addToSlot(Collider2D& c, PhysicsBodySlot& s) {
    c.slot_ = &s;
    s.colliders.push_back(&c);
    if (s.body) c.buildShapes(s.scale, s.mirrored);
    updateMass(s);
    // A new collider on a static body (a tile layer gets hundreds) only touches what lies
    // around it; waking around all of them each time made building a layer quadratic.
    if (s.body && s.body->GetType() == b2_staticBody) wakeAround(c, *s.body);
    else wake(s);
  }

  void clearShapes(Collider2D& c) {
    if (!c.slot_) return;
    for (b2Fixture* f : c.fixtures_) {
      if (!manual.empty()) dropManual(f);
      forgetFixture(f, layerOf(f));
      c.slot_->body->DestroyFixture(f);
    }
    c.fixtures_.clear();
  }

  void rebuildShapes(Collider2D& c) {
    clearShapes(c);
    if (c.slot_->body) c.buildShapes(c.slot_->scale, c.slot_->mirrored);
  }

  // Takes a collider off its body. `quiet`: its contacts vanish without events (removal).
  void detachCollider(Collider2D& c, bool quiet) {
    PhysicsBodySlot* s = c.slot_;
    if (!s) return;
    if (quiet) ++suppress;
    clearShapes(c);
    if (quiet) --suppress;
    s->colliders.erase(std::remove(s->colliders.begin(), s->colliders.end(), &c), s->colliders.end());
    c.slot_ = nullptr;
    if (quiet && c.pairRefs_ > 0) purgeCollider(c);
    if (!s->rb && s->colliders.empty()) {
      destroySlot(s);
    } else {
      updateMass(*s);
      wake(*s);
    }
  }

  void createRigidbody(Rigidbody2D& rb) {
    if (rb.slot_) return;
    GameObject& o = rb.gameObject();
    PhysicsBodySlot* s = createSlot(o, &rb);
    rb.slot_ = s;
    // Colliders already awake sit on the object's static body: move them over.
    for (size_t i = 0; i < o.components().size(); ++i) {
      auto* c = asCollider(o.components()[i].get());
      if (!c || !c->serial_) continue;
      if (c->slot_) detachCollider(*c, false);
      c->slot_ = s;
      s->colliders.push_back(c);
      if (s->body) c->buildShapes(s->scale, s->mirrored);
    }
    updateMass(*s);
  }

  void changeType(PhysicsBodySlot& s, BodyType t) {
    b2BodyType bt = t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
    if (!s.body || s.body->GetType() == bt) return;
    // Our own trigger pairs of a kinematic body end; Box2D's contacts take over (or we find them
    // again after the next step), and an unchanged overlap reads as "stay".
    dropManual(s);
    s.body->SetType(bt);
    updateMass(s);
    wake(s);
  }

  // ---- step ----
  struct KinematicQuery final : b2QueryCallback {
    PhysicsWorldImpl* impl;
    b2Fixture* f;
    Collider2D* cf;
    uint64_t fKey;
    bool ReportFixture(b2Fixture* g) override {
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
  };
  static uint64_t fixtureKey(const Collider2D* c, const b2Fixture* f) {
    uint64_t i = 0;
    while (i < c->fixtures_.size() && c->fixtures_[i] != f) ++i;
    return (c->serial_ << 4) | i;
  }

  void queryKinematic(PhysicsBodySlot& s) {
    KinematicQuery q;
    q.impl = this;
    for (Collider2D* c : s.colliders)
      for (size_t i = 0; i < c->fixtures_.size(); ++i) {
        q.f = c->fixtures_[i];
        q.cf = c;
        q.fKey = (c->serial_ << 4) | i;
        b2AABB box;
        q.f->GetShape()->ComputeAABB(&box, s.body->GetTransform(), 0);
        world.QueryAABB(&q, box);
      }
  }

  void step(float dt) {
    for (size_t i = 0; i < active.size(); ++i) sync(*active[i], false);
    // Pair up what teleports, enabling and re-filtering put in the broadphase since the last
    // step, so that those contacts begin in this step rather than the next. Cheap when nothing
    // moved: it only visits the broadphase's move buffer.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    if (dt > 0) world.Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);

    // Write moving bodies back. Children's local positions are all computed against their
    // parents' placement before any write, so a child on a moving body rides along whatever
    // the order.
    writes.clear();
    manualNext.clear();
    for (PhysicsBodySlot* s : active) {
      b2Body* b = s->body;
      b2BodyType type = b->GetType();
      if (type == b2_staticBody) continue;
      if (type == b2_kinematicBody) queryKinematic(*s);
      if (!b->IsAwake()) continue;
      const b2Vec2& p = b->GetPosition();
      if (p.x == s->pos.x && p.y == s->pos.y && (b->IsFixedRotation() || b->GetAngle() == s->angle)) continue;
      if (Transform* parent = s->object->transform().parent())
        s->local = parent->inverseTransformPoint({p.x, p.y, s->z});
      writes.push_back(s);
    }
    for (PhysicsBodySlot* s : writes) {
      b2Body* b = s->body;
      Transform& t = s->object->transform();
      const b2Vec2& p = b->GetPosition();
      t.setLocalPosition(t.parent() ? s->local : Vec3{p.x, p.y, s->z});
      s->pos = {p.x, p.y};
      if (!b->IsFixedRotation() && b->GetAngle() != s->angle) {
        float a = b->GetAngle();
        Vec3 e = t.eulerAngles();
        e.z = (s->mirrored ? -a : a) / kDegToRad;
        t.setEulerAngles(e);
        s->angle = a;
        if (!t.parent()) {
          Vec3 le = t.localEulerAngles();
          s->key[0] = le.x, s->key[1] = le.y, s->key[2] = le.z;
        } else {
          Affine w = t.worldMatrix();
          s->key[0] = w.m[0][0], s->key[1] = w.m[0][1], s->key[2] = w.m[1][0], s->key[3] = w.m[1][1];
        }
      }
    }
    updateManual();
  }

  void updateManual() {
    if (manual.empty() && manualNext.empty()) return;
    std::sort(manualNext.begin(), manualNext.end());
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

  // ---- delivery ----
  static bool alive(const GameObject& o) { return o.activeInHierarchy(); }

  b2Contact* touchingContact(const Pair& p) {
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

  void queue(Pair& p, Kind kind) {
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

  static constexpr uint8_t kHookOf[] = {Component::kTriggerEnter,  Component::kTriggerStay,
                                        Component::kTriggerExit,   Component::kCollisionEnter,
                                        Component::kCollisionStay, Component::kCollisionExit};
  // Whether any component of the pair's objects may hear this kind of event. One that nobody
  // hears is not queued at all: resting bodies make a stay per step, and its contact point
  // costs as much as the rest of the delivery. (A listener added by a callback during the
  // delivery hears from the next step on.)
  static bool heard(const Pair& p, Kind kind) {
    for (Collider2D* c : {p.a, p.b})
      for (Component* l : c->gameObject().contactListeners())
        if (l->contactHooks() & kHookOf[kind]) return true;
    return false;
  }
  void queueIfHeard(Pair& p, Kind kind) {
    if (heard(p, kind)) queue(p, kind);
  }

  void deliver() {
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
        sendTrigger(oa, ob, *e.b, e.kind);
        sendTrigger(ob, oa, *e.a, e.kind);
      } else {
        Collision2D ca{e.b, &ob, e.normal, e.point, e.velB - e.velA};
        Collision2D cb{e.a, &oa, -e.normal, e.point, e.velA - e.velB};
        sendCollision(oa, ob, ca, e.kind);
        sendCollision(ob, oa, cb, e.kind);
      }
    }
    delivering = false;
  }

  // Every component of the receiver hears it, as long as both objects are still live, except
  // those whose hook showed it does nothing; a callback may add components, so walk by index.
  static void sendTrigger(GameObject& to, GameObject& from, Collider2D& other, Kind kind) {
    const auto& listeners = to.contactListeners();
    bool silent = false;
    for (size_t j = 0; j < listeners.size(); ++j) {
      if (!alive(to) || !alive(from)) return;
      Component* c = listeners[j];
      if (!(c->contactHooks() & kHookOf[kind])) continue;
      if (kind == TriggerEnter) c->onTriggerEnter(other);
      else if (kind == TriggerStay) c->onTriggerStay(other);
      else c->onTriggerExit(other);
      silent = silent || !c->contactHooks();
    }
    if (silent) to.forgetContactListeners();  // after the walk: one added during it was appended
  }
  static void sendCollision(GameObject& to, GameObject& from, const Collision2D& col, Kind kind) {
    const auto& listeners = to.contactListeners();
    bool silent = false;
    for (size_t j = 0; j < listeners.size(); ++j) {
      if (!alive(to) || !alive(from)) return;
      Component* c = listeners[j];
      if (!(c->contactHooks() & kHookOf[kind])) continue;
      if (kind == CollisionEnter) c->onCollisionEnter(col);
      else if (kind == CollisionStay) c->onCollisionStay(col);
      else c->onCollisionExit(col);
      silent = silent || !c->contactHooks();
    }
    if (silent) to.forgetContactListeners();
  }

  // ---- probes ----
  struct Probe final : b2QueryCallback {
    const b2Shape* shape;
    b2Transform xf;
    uint32_t mask;
    Collider2D* hit = nullptr;
    std::vector<Collider2D*>* all = nullptr;
    bool ReportFixture(b2Fixture* f) override {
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
  };

  void probe(Probe& p, const b2AABB& box) const {
    p.xf.SetIdentity();
    world.QueryAABB(&p, box);
  }
};

// ---- PhysicsWorld ----
PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<PhysicsWorldImpl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) {
  impl_->world.SetGravity(toB2(g));
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    impl_->log().engine("ignoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(layerA) + " and " +
                        std::to_string(layerB) + ")");
    return;
  }
  if (getIgnoreLayerCollision(layerA, layerB) == ignore) return;
  auto set = [&](int a, int b) {
    if (ignore) impl_->ignore[a] |= 1u << b;
    else impl_->ignore[a] &= ~(1u << b);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Re-filter what is on either layer: contacts end or begin in the next step.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    bool touched = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (layerOf(f) == layerA || layerOf(f) == layerB) {
        f->Refilter();
        touched = true;
      }
    if (touched && b->GetType() != b2_staticBody && b->IsEnabled()) b->SetAwake(true);
  }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (impl_->ignore[layerA] >> layerB) & 1u;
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

void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::deliverContacts() { impl_->deliver(); }

void PhysicsWorld::onActiveChanged(GameObject& o) {
  bool on = o.activeInHierarchy();
  for (auto& comp : o.components()) {
    if (auto* rb = asRigidbody(comp.get())) {
      if (rb->slot_) impl_->setEnabled(rb->slot_, on);
    } else if (auto* c = asCollider(comp.get())) {
      if (c->slot_) impl_->setEnabled(c->slot_, on);
    }
  }
  for (Transform* child : o.transform().children()) onActiveChanged(child->gameObject());
}

void PhysicsWorld::onLayerChanged(GameObject& o) {
  const auto layer = static_cast<int16>(o.layer());
  for (auto& comp : o.components()) {
    auto* c = asCollider(comp.get());
    if (!c || !c->slot_) continue;
    for (b2Fixture* f : c->fixtures_) {
      b2Filter filter = f->GetFilterData();
      impl_->forgetFixture(f, filter.groupIndex);
      filter.groupIndex = layer;
      f->SetFilterData(filter);  // re-filters its contacts
      impl_->noteFixture(f, layer);
    }
    impl_->wake(*c->slot_);
  }
}

int PhysicsWorld::activeBodyCount() const { return static_cast<int>(impl_->active.size()); }

int PhysicsWorld::touchingPairCount() const {
  int n = 0;
  for (const auto& p : impl_->pairs)
    if (p.used && p.count > 0) ++n;
  return n;
}

b2World& PhysicsWorld::world() { return impl_->world; }

// ---- Rigidbody2D ----
Rigidbody2D::~Rigidbody2D() {
  if (slot_) slot_->impl->destroySlot(slot_);
}

void Rigidbody2D::awake() { scene().physics().impl_->createRigidbody(*this); }

void Rigidbody2D::onDestroy() {
  if (slot_) slot_->impl->destroySlot(slot_);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity(toB2(v));
  else pendingVelocity_ = v;
}

void Rigidbody2D::setGravityScale(float g) {
  gravityScale = g;
  if (body_) {
    body_->SetGravityScale(g);
    if (body_->IsEnabled() && body_->GetType() != b2_staticBody) body_->SetAwake(true);
  }
}

void Rigidbody2D::setLinearDrag(float d) {
  linearDrag = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setBodyType(BodyType t) {
  bodyType = t;
  if (slot_) slot_->impl->changeType(*slot_, t);
}

void Rigidbody2D::setMass(float m) {
  mass = m;
  if (slot_) {
    slot_->impl->updateMass(*slot_);
    slot_->impl->wake(*slot_);
  }
}

void Rigidbody2D::setFixedRotation(bool fixed) {
  fixedRotation = fixed;
  if (body_ && body_->IsFixedRotation() != fixed) {
    body_->SetFixedRotation(fixed);
    slot_->impl->updateMass(*slot_);
  }
}

void Rigidbody2D::addForce(Vec2 f) {
  if (body_) body_->ApplyForceToCenter(toB2(f), true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
  if (body_) body_->ApplyLinearImpulseToCenter(toB2(impulse), true);
  else if (bodyType == BodyType::Dynamic && mass > 0) pendingVelocity_ += impulse / mass;
}

Vec2 Rigidbody2D::position() const {
  return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() / kDegToRad : 0.0f; }

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
  c.summary("The object's 2D physics body: its colliders move with it under gravity and impulses.")
      .field("bodyType", &Rigidbody2D::bodyType,
             "dynamic: moved by forces and contacts; kinematic: moved only by its own velocity; static: never moves")
      .field("mass", &Rigidbody2D::mass,
             "mass, kept whatever the colliders' sizes (an impulse changes the velocity by impulse / mass)")
      .field("gravityScale", &Rigidbody2D::gravityScale, "multiplier of the gravity (0, -9.81) units/s²")
      .field("linearDrag", &Rigidbody2D::linearDrag, "velocity damping per second: v becomes v / (1 + dt × drag)")
      .field("fixedRotation", &Rigidbody2D::fixedRotation, "the body never turns")
      .field("interpolate", &Rigidbody2D::interpolate,
             "accepted for compatibility; has no effect (the picture shows the latest step)");
}
BH_REGISTER_COMPONENT(Rigidbody2D)

// ---- Collider2D ----
Collider2D::~Collider2D() {
  if (slot_) slot_->impl->detachCollider(*this, true);
}

void Collider2D::awake() { scene().physics().impl_->attachCollider(*this); }

void Collider2D::onDestroy() {
  if (slot_) slot_->impl->detachCollider(*this, true);
}

void Collider2D::setTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  refresh();
}

void Collider2D::refresh() {
  if (!slot_) return;
  slot_->impl->rebuildShapes(*this);
  slot_->impl->updateMass(*slot_);
  slot_->impl->wake(*slot_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (slot_) return slot_->rb;
  return gameObject().getComponent<Rigidbody2D>();
}

Vec2 Collider2D::boundsMin() const {
  if (fixtures_.empty()) return transform().position().xy();
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  for (b2Fixture* f : fixtures_) exactBounds(*f, lo, hi);
  return fromB2(lo);
}

Vec2 Collider2D::boundsMax() const {
  if (fixtures_.empty()) return transform().position().xy();
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  for (b2Fixture* f : fixtures_) exactBounds(*f, lo, hi);
  return fromB2(hi);
}

void Collider2D::addShape(const b2Shape& shape) {
  b2FixtureDef d;
  d.shape = &shape;
  d.density = 0.0f;  // the mass is authored on the body
  d.friction = kFriction;
  d.restitution = kRestitution;
  d.isSensor = isTrigger;
  d.filter.groupIndex = static_cast<int16>(gameObject().layer());
  d.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(slot_->body->CreateFixture(&d));
  slot_->impl->noteFixture(fixtures_.back(), d.filter.groupIndex);
}

float Collider2D::checkedExtent(float v, const char* what) {
  if (v >= kMinExtent) return v;
  if (!reported_) {
    reported_ = true;
    scene().engine().log().engine(std::string(classInfo().name) + " on \"" + gameObject().path() + "\": " + what +
                                  " must be positive (got " + std::to_string(v) + "); using " +
                                  std::to_string(kMinExtent));
  }
  return kMinExtent;
}

// ---- shapes ----
void BoxCollider2D::buildShapes(Vec2 scale, bool mirrored) {
  float hx = checkedExtent(size.x * scale.x, "size.x") * 0.5f;
  float hy = checkedExtent(size.y * scale.y, "size.y") * 0.5f;
  b2PolygonShape box;
  box.SetAsBox(hx, hy, toB2(bodyOffset(scale, mirrored)), 0.0f);
  addShape(box);
}

void CircleCollider2D::buildShapes(Vec2 scale, bool mirrored) {
  b2CircleShape circle;
  circle.m_p = toB2(bodyOffset(scale, mirrored));
  circle.m_radius = checkedExtent(radius * std::max(scale.x, scale.y), "radius");
  addShape(circle);
}

void CapsuleCollider2D::buildShapes(Vec2 scale, bool mirrored) {
  float w = checkedExtent(size.x * scale.x, "size.x");
  float h = checkedExtent(size.y * scale.y, "size.y");
  const bool vertical = direction == CapsuleDirection::Vertical;
  const float r = (vertical ? w : h) * 0.5f;
  const float half = (vertical ? h : w) * 0.5f - r;  // centre to the centre of an end
  b2Vec2 c = toB2(bodyOffset(scale, mirrored));
  b2CircleShape end;
  end.m_radius = r;
  if (half < b2_linearSlop) {
    end.m_p = c;
    addShape(end);
    return;
  }
  b2Vec2 axis = vertical ? b2Vec2(0, half) : b2Vec2(half, 0);
  end.m_p = c + axis;
  addShape(end);
  end.m_p = c - axis;
  addShape(end);
  // The middle box fills the waist between the ends. Box2D rounds every polygon outwards by
  // its skin (b2_polygonRadius) and lets shapes sink a little into each other, so a box as wide
  // as the ends would reach past them with square shoulders: a tile corner caught under a
  // shoulder holds the body up beside a wall while its round side presses the face. Narrowed by
  // both skins (its own and the tile's), the box never touches what the round ends do not.
  const float across = r - 2.0f * b2_polygonRadius;
  if (across < b2_linearSlop) return;  // the two ends alone are the capsule
  b2PolygonShape mid;
  mid.SetAsBox(vertical ? across : half, vertical ? half : across, c, 0.0f);
  addShape(mid);
}

void Collider2D::describe(ClassBuilder<Collider2D>& c) {
  c.field("offset", &Collider2D::offset,
          "centre of the shape from the object's position, units (scaled with the object, x mirrored with it)")
      .field("isTrigger", &Collider2D::isTrigger,
             "a trigger area: reports contacts and is seen by probes, but nothing collides with it");
}

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
  c.summary("A rectangle collider on the object's layer.")
      .base<Collider2D>()
      .field("size", &BoxCollider2D::size, "width and height, units (before the object's scale)");
}
BH_REGISTER_COMPONENT(BoxCollider2D)

void CircleCollider2D::describe(ClassBuilder<CircleCollider2D>& c) {
  c.summary("A circle collider on the object's layer.")
      .base<Collider2D>()
      .field("radius", &CircleCollider2D::radius, "radius, units (times the larger of the object's x and y scale)");
}
BH_REGISTER_COMPONENT(CircleCollider2D)

void CapsuleCollider2D::describe(ClassBuilder<CapsuleCollider2D>& c) {
  c.summary("A capsule collider (a box with round ends) on the object's layer.")
      .base<Collider2D>()
      .field("size", &CapsuleCollider2D::size,
             "full width and height, units; the round ends span the shorter side across `direction`")
      .field("direction", &CapsuleCollider2D::direction, "which way the capsule is long");
}
BH_REGISTER_COMPONENT(CapsuleCollider2D)

}  // namespace bh
