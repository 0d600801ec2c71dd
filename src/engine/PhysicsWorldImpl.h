#pragma once
// The physics world's inside, shared by the files that each keep one part of it:
//   PhysicsWorld.cpp      the world: gravity, layer switches, the step, the scene's calls
//   PhysicsBodies.cpp     body slots, Box2D bodies, placement sync, mass; Rigidbody2D
//   PhysicsColliders.cpp  fixtures, the per-layer fixture lists; Collider2D and its shapes
//   PhysicsContacts.cpp   contact pairs, triggers between non-dynamic bodies, delivery
//   PhysicsQueries.cpp    overlap probes
//   PhysicsSweeps.cpp     which contacts sit out Box2D's time-of-impact pass
// Only those files include it; the rest of the game sees Physics.h.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Physics.h"

namespace bh {

class Log;

// No friction and no bounce: the game's movers set their own velocities, and friction would let
// a hero pushing into a wall in mid-air hang on it.
inline constexpr float kFriction = 0.0f;
inline constexpr float kRestitution = 0.0f;
// The smallest extent a shape may have; smaller authored values are reported and raised to it.
inline constexpr float kMinExtent = 0.005f;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The physics components among an object's, by their class (cheaper than a cast per component:
// every activation and every spawn asks).
inline Rigidbody2D* asRigidbody(Component* c) {
  return &c->classInfo() == &Rigidbody2D::registeredClass() ? static_cast<Rigidbody2D*>(c) : nullptr;
}
inline Collider2D* asCollider(Component* c) {
  const ClassInfo* k = &c->classInfo();
  if (k == &BoxCollider2D::registeredClass()) return static_cast<BoxCollider2D*>(c);
  if (k == &CircleCollider2D::registeredClass()) return static_cast<CircleCollider2D*>(c);
  if (k == &CapsuleCollider2D::registeredClass()) return static_cast<CapsuleCollider2D*>(c);
  return nullptr;
}
inline int layerOf(const b2Fixture* f) { return f->GetFilterData().groupIndex; }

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
  uint32_t sweepChecked = 0;  // the step whose time-of-impact contacts were last looked at
  // A kinematic body's own trigger query (PhysicsContacts.cpp): where it stood and the boxes of
  // its fixtures at the last one, and whether its pairs in impl->manual still answer it.
  bool pairsKnown = false;
  uint32_t keptPass = 0;  // the query pass that kept its pairs without asking the broadphase
  b2Transform queriedAt;
  std::vector<b2AABB> queriedBoxes;
  Vec3 local;  // write-back scratch
};

class PhysicsWorldImpl final : public b2ContactFilter, public b2ContactListener {
 public:
  explicit PhysicsWorldImpl(Scene& s);
  ~PhysicsWorldImpl() override;

  Scene& scene;
  b2World world;
  uint32_t ignore[32] = {};
  Log& log();

  // ---- world (PhysicsWorld.cpp) ----
  void step(float dt);

  // ---- bodies (PhysicsBodies.cpp) ----
  std::vector<PhysicsBodySlot*> all;
  std::vector<PhysicsBodySlot*> active;
  std::vector<PhysicsBodySlot*> writes;
  PhysicsBodySlot* createSlot(GameObject& o, Rigidbody2D* rb);
  void makeBody(PhysicsBodySlot& s);
  void releaseBody(PhysicsBodySlot& s);
  void addActive(PhysicsBodySlot* s);
  void removeActive(PhysicsBodySlot* s);
  void destroySlot(PhysicsBodySlot* s);
  void setEnabled(PhysicsBodySlot* s, bool on);
  void wake(PhysicsBodySlot& s);
  void wakeAround(const Collider2D& c, const b2Body& body);
  void sync(PhysicsBodySlot& s, bool force);
  void updateMass(PhysicsBodySlot& s);
  void createRigidbody(Rigidbody2D& rb);
  void changeType(PhysicsBodySlot& s, BodyType t);

  // ---- colliders (PhysicsColliders.cpp) ----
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
  // The same count and list for the fixtures of moving (dynamic and kinematic) bodies only.
  LayerFixtures moving[32];
  // The fixtures of static bodies, by the square cells of the world their box covers. A probe
  // whose layers hold only static fixtures, or few moving ones besides, looks in the cells it
  // covers instead of walking the broadphase, which also holds every moving body's box: a level's
  // tiles and zones, probed by each walker every frame, answer at the cost of an array lookup.
  // The grid spans the static fixtures filed so far and grows to take new ones; a fixture that
  // covers many cells (a level's zone), or lies too far out for the grid to reach, is kept in a
  // short list that every probe tests instead.
  struct StaticEntry {
    b2Fixture* fixture;
    b2AABB box;
    uint32_t layerBit;
  };
  struct StaticGrid {
    static constexpr float kCell = 2.0f;
    static constexpr int kMaxSpan = 64;        // cells one fixture may cover and still be filed
    static constexpr int kMaxCells = 1 << 18;  // the grid grows no larger
    int x0 = 0, y0 = 0, w = 0, h = 0;          // in cells
    std::vector<std::vector<StaticEntry>> cells;  // row by row
    std::vector<StaticEntry> loose;               // large or far fixtures
    std::unordered_map<const b2Fixture*, b2AABB> filed;  // every fixture, with the box it was filed under
    struct Span {
      int x0, y0, x1, y1;
    };
    static Span spanOf(const b2AABB& box) {
      auto cell = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f) / kCell)); };
      return {cell(box.lowerBound.x), cell(box.lowerBound.y), cell(box.upperBound.x), cell(box.upperBound.y)};
    }
    void add(b2Fixture* f, const b2AABB& box, uint32_t layerBit);
    void remove(const b2Fixture* f);
    bool grow(const Span& s);  // false: the grid would grow too large
    // The first entry that may overlap `box` and passes `test`, or null.
    template <class F>
    b2Fixture* find(const b2AABB& box, F&& test) const {
      const Span s = spanOf(box);
      const int cx0 = std::max(s.x0, x0), cy0 = std::max(s.y0, y0);
      const int cx1 = std::min(s.x1, x0 + w - 1), cy1 = std::min(s.y1, y0 + h - 1);
      for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
          for (const StaticEntry& e : cells[static_cast<size_t>(y - y0) * w + (x - x0)])
            if (test(e)) return e.fixture;
      for (const StaticEntry& e : loose)
        if (test(e)) return e.fixture;
      return nullptr;
    }
  };
  StaticGrid staticGrid;
  void noteStatic(b2Fixture* f);
  void forgetStatic(b2Fixture* f);
  // Before and after a static body moves, or a body changes between static and moving.
  void forgetPlaces(PhysicsBodySlot& s);
  void notePlaces(PhysicsBodySlot& s);
  uint64_t nextSerial = 1;
  void noteFixture(b2Fixture* f, int layer);
  void forgetFixture(b2Fixture* f, int layer);
  void forgetFixtures(PhysicsBodySlot& s);
  void attachCollider(Collider2D& c);
  void addToSlot(Collider2D& c, PhysicsBodySlot& s);
  void clearShapes(Collider2D& c);
  void rebuildShapes(Collider2D& c);
  void detachCollider(Collider2D& c, bool quiet);

  // ---- contact pairs, per collider pair and kind (PhysicsContacts.cpp) ----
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
  int suppress = 0;  // >0 while our own removal or disabling ends contacts: no events for those
  // Set as the scene ends: nothing will step again, so removals wake nothing (a tile layer's
  // static body would otherwise query around every remaining collider for each one removed).
  bool closing = false;

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  void beginPair(Collider2D* x, Collider2D* y, bool trigger, b2Contact* c);
  void endPair(Collider2D* x, Collider2D* y, bool trigger, b2Contact* c);
  void erasePair(uint32_t i);
  // Forgets, without events, every pair that still names `c` (pending exits included).
  void purgeCollider(Collider2D& c);

  // ---- triggers between non-dynamic bodies, found by our own query (PhysicsContacts.cpp) ----
  struct ManualPair {
    b2Fixture* k;  // on the kinematic body that found it
    b2Fixture* o;
    uint64_t kKey, oKey;
    bool operator<(const ManualPair& r) const { return kKey != r.kKey ? kKey < r.kKey : oKey < r.oKey; }
  };
  std::vector<ManualPair> manual, manualNext;
  // Where a static or kinematic fixture came, went, moved or changed since the last query pass.
  // A kinematic body that stayed where it was, with its own fixtures untouched and no such box
  // near it, would find exactly the pairs it found last time, so it keeps them unasked. Past a
  // few dozen changes (a zone spawning its coins) every body asks again.
  static constexpr size_t kManyChanges = 64;
  std::vector<b2AABB> changes;
  bool everythingChanged = true;
  uint32_t queryPass = 0;
  std::vector<PhysicsBodySlot*> kinematic;  // scratch of the pass
  void noteChange(b2Fixture* f);
  void noteChanges(PhysicsBodySlot& s);
  bool changedNear(const PhysicsBodySlot& s) const;
  void queryKinematicBodies();
  struct KinematicQuery final : b2QueryCallback {
    PhysicsWorldImpl* impl;
    b2Fixture* f;
    Collider2D* cf;
    uint64_t fKey;
    bool ReportFixture(b2Fixture* g) override;
  };
  static uint64_t fixtureKey(const Collider2D* c, const b2Fixture* f);
  // Ends the manual pairs that involve `f` (before the fixture goes or leaves the broadphase).
  void dropManual(b2Fixture* f);
  void dropManual(PhysicsBodySlot& s);
  void queryKinematic(PhysicsBodySlot& s);
  void updateManual();

  // ---- delivery (PhysicsContacts.cpp) ----
  enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    Collider2D* a;
    Collider2D* b;
    Kind kind;
    Vec2 normal, point, velA, velB;
  };
  std::vector<Event> events;
  bool delivering = false;
  b2Contact* touchingContact(const Pair& p);
  void queue(Pair& p, Kind kind);
  static bool heard(const Pair& p, Kind kind);
  void queueIfHeard(Pair& p, Kind kind) {
    if (heard(p, kind)) queue(p, kind);
  }
  void deliver();

  // ---- continuous collision (PhysicsSweeps.cpp) ----
  // The contacts of bodies whose time-of-impact sweeps cannot find an impact sit out Box2D's
  // pass for the step (switched off from PostSolve, between its two passes, and on after it).
  static constexpr float kSweepMargin = 0.1f * b2_linearSlop;  // rounding, on the safe side
  bool sweepPruning = true;
  bool stepping = false;  // inside world.Step
  uint32_t stepSerial = 0;
  int sweepsLeftOut = 0;  // in the last step
  std::vector<b2Contact*> unswept;
  std::vector<b2Contact*> begunInStep;  // contacts that began touching inside this step
  void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override;
  void leaveOutOfSweep(b2Body& b);
  void restoreSwept();

  // ---- probes (PhysicsQueries.cpp) ----
  struct Probe final : b2QueryCallback {
    const b2Shape* shape;
    b2Transform xf;
    uint32_t mask;
    Collider2D* hit = nullptr;
    std::vector<Collider2D*>* all = nullptr;
    bool ReportFixture(b2Fixture* f) override;
  };
  void probe(Probe& p, const b2AABB& box) const;
  Collider2D* probeStatic(const b2Shape& shape, const b2AABB& box, uint32_t mask) const;
};

}  // namespace bh
