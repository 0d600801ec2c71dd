// Physics: contacts, switches, probes, kinematic triggers, mass, drag, transforms.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "support/FixedStep.h"

namespace bh {

// Records the contact events its object hears.
class PhysicsProbeRecorder : public Component {
  BH_COMPONENT(PhysicsProbeRecorder)
 public:
  // Trigger events leave normal and relativeVelocity at their defaults; collision events copy both
  // from the Collision2D.
  struct Event {
    std::string kind;
    std::string other;
    Vec2 normal;
    Vec2 relativeVelocity;
  };
  std::vector<Event> events;

  // An empty `other` matches every partner, so count("collision stay") sums over all objects
  // touched. Partners are told apart by object name alone, so objects in one scene need different
  // names where the counts matter.
  int count(const std::string& kind, const std::string& other = "") const {
    int n = 0;
    for (const auto& e : events)
      if (e.kind == kind && (other.empty() || e.other == other)) ++n;
    return n;
  }
  // The pointer leads into the events vector, so a later event may reallocate it and leave the
  // pointer dangling. Read the result before running more frames.
  const Event* first(const std::string& kind) const {
    for (const auto& e : events)
      if (e.kind == kind) return &e;
    return nullptr;
  }
  void onTriggerEnter(Collider2D& c) override { add("trigger enter", c); }
  void onTriggerStay(Collider2D& c) override { add("trigger stay", c); }
  void onTriggerExit(Collider2D& c) override { add("trigger exit", c); }
  void onCollisionEnter(const Collision2D& c) override { add("collision enter", c); }
  void onCollisionStay(const Collision2D& c) override { add("collision stay", c); }
  void onCollisionExit(const Collision2D& c) override { add("collision exit", c); }

 private:
  // The braces fill in the normal and velocity, since a trigger callback gets only the other
  // collider.
  void add(const char* kind, Collider2D& c) { events.push_back({kind, c.gameObject().name(), {}, {}}); }
  void add(const char* kind, const Collision2D& c) {
    events.push_back({kind, c.gameObject->name(), c.normal, c.relativeVelocity});
  }
};
void PhysicsProbeRecorder::describe(ClassBuilder<PhysicsProbeRecorder>&) {}
BH_REGISTER_COMPONENT(PhysicsProbeRecorder)

// Deactivates whatever enters its trigger, as a pickup collector does.
class PhysicsSwallower : public Component {
  BH_COMPONENT(PhysicsSwallower)
 public:
  int swallowed = 0;
  // This switches the object off in the middle of contact delivery, while other listeners of the
  // same contact may still be waiting. The delivery has to notice that before calling the next
  // one.
  void onTriggerEnter(Collider2D& c) override {
    c.gameObject().setActive(false);
    ++swallowed;
  }
};
void PhysicsSwallower::describe(ClassBuilder<PhysicsSwallower>&) {}
BH_REGISTER_COMPONENT(PhysicsSwallower)

// Hears collision stays only; the other hooks are left as they are.
class PhysicsStayCounter : public Component {
  BH_COMPONENT(PhysicsStayCounter)
 public:
  int stays = 0;
  void onCollisionStay(const Collision2D&) override { ++stays; }
};
void PhysicsStayCounter::describe(ClassBuilder<PhysicsStayCounter>&) {}
BH_REGISTER_COMPONENT(PhysicsStayCounter)

// On the first collision, adds a recorder to its own object, which hears that same contact.
class PhysicsLateAdder : public Component {
  BH_COMPONENT(PhysicsLateAdder)
 public:
  void onCollisionEnter(const Collision2D&) override {
    // The component list grows here while the contact is being delivered to this object. The check
    // keeps it to one recorder however many collisions begin, so getComponent in a test finds the
    // one that heard everything.
    if (!gameObject().getComponent<PhysicsProbeRecorder>()) gameObject().addComponent<PhysicsProbeRecorder>();
  }
};
void PhysicsLateAdder::describe(ClassBuilder<PhysicsLateAdder>&) {}
BH_REGISTER_COMPONENT(PhysicsLateAdder)

// Hears nothing.
class PhysicsDeaf : public Component {
  BH_COMPONENT(PhysicsDeaf)
};
void PhysicsDeaf::describe(ClassBuilder<PhysicsDeaf>&) {}
BH_REGISTER_COMPONENT(PhysicsDeaf)

namespace {

using testing::kDt;

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine comes before the scene because the scene is constructed with a reference to it.
  // Members are destroyed in reverse order, so the engine also outlives the scene.
  Engine engine;
  Scene scene{engine, "physics"};

  PhysicsWorld& physics() { return scene.physics(); }

  // Objects made here are awake at once, unlike those from staticBox and dynamicBox. Components
  // added to them later need the refreshing helpers or the setters below.
  GameObject* object(const std::string& name, Vec2 pos, int layer = 0, GameObject* parent = nullptr) {
    GameObject* o = scene.createObject(name, parent);
    o->setLayer(layer);
    o->transform().setPosition({pos.x, pos.y, 0});
    return o;
  }
  // Shape values set after the collider is awake take effect through refresh().
  BoxCollider2D& box(GameObject* o, Vec2 size, bool trigger = false, Vec2 offset = {}) {
    auto& b = o->addComponent<BoxCollider2D>();
    b.size = size;
    b.isTrigger = trigger;
    b.offset = offset;
    // The collider was already awake when its size, trigger flag and offset were assigned, so
    // without this call its fixtures would keep the default shape.
    b.refresh();
    return b;
  }
  CircleCollider2D& circle(GameObject* o, float radius, bool trigger = false) {
    auto& c = o->addComponent<CircleCollider2D>();
    c.radius = radius;
    c.isTrigger = trigger;
    c.refresh();
    return c;
  }
  CapsuleCollider2D& capsule(GameObject* o, Vec2 size, Vec2 offset = {}) {
    auto& c = o->addComponent<CapsuleCollider2D>();
    c.size = size;
    c.offset = offset;
    c.refresh();
    return c;
  }
  // The setters are used rather than the plain fields because the body is live as soon as it is
  // added. dynamicBox can write gravityScale directly since its object is not yet awake.
  Rigidbody2D& body(GameObject* o, BodyType type = BodyType::Dynamic, float gravityScale = 1.0f) {
    auto& rb = o->addComponent<Rigidbody2D>();
    rb.setBodyType(type);
    rb.setGravityScale(gravityScale);
    return rb;
  }
  // Built the way the loader builds objects: fields first, then awake.
  GameObject* staticBox(const std::string& name, Vec2 pos, Vec2 size, int layer = 0, bool trigger = false) {
    // The last argument holds the object back from waking until finishConstruction. Everything set
    // in between is read once when it wakes, so no refresh is needed and that call must come last.
    GameObject* o = scene.createObject(name, nullptr, false);
    o->setLayer(layer);
    o->transform().setPosition({pos.x, pos.y, 0});
    auto& b = o->addComponent<BoxCollider2D>();
    b.size = size;
    b.isTrigger = trigger;
    scene.finishConstruction(o);
    return o;
  }
  GameObject* dynamicBox(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, int layer = 0, float gravityScale = 1.0f) {
    GameObject* o = scene.createObject(name, nullptr, false);
    o->setLayer(layer);
    o->transform().setPosition({pos.x, pos.y, 0});
    o->addComponent<BoxCollider2D>().size = size;  // before the body: it moves onto it
    o->addComponent<Rigidbody2D>().gravityScale = gravityScale;
    scene.finishConstruction(o);
    return o;
  }
  PhysicsProbeRecorder& recorder(GameObject* o) { return o->addComponent<PhysicsProbeRecorder>(); }
  // The tests rely on one frame being exactly one physics step: 300 frames of resting contact give
  // 300 stay events.
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.runFrame();
  }
};

// ---- contact delivery ----

TEST_F(PhysicsTest, CollisionEnterStayExitReachBothObjectsWithNormalsFromTheReceiver) {
  // The ground's top is at 0.5 and the box's bottom at 1.2 - 0.5 = 0.7, so the box falls 0.2
  // units. At 9.81 units/s² that takes about 0.2 seconds, or close to 50 steps, well inside the
  // limit of 240.
  GameObject* ground = staticBox("ground", {0, 0}, {10, 1});
  GameObject* box = dynamicBox("box", {0, 1.2f});
  auto& rg = recorder(ground);
  auto& rb = recorder(box);

  // Stopping on the very step of the enter event leaves the stay count at zero, which lets the
  // exact count of 300 below hold.
  for (int i = 0; i < 240 && rb.count("collision enter") == 0; ++i) scene.runFrame();
  ASSERT_EQ(rb.count("collision enter", "ground"), 1);
  ASSERT_EQ(rg.count("collision enter", "box"), 1);
  const auto* e = rb.first("collision enter");
  EXPECT_NEAR(e->normal.y, -1.0f, 1e-4f);  // from the box down towards the ground
  EXPECT_GT(e->relativeVelocity.y, 0.0f);  // the ground "rises" towards the falling box
  EXPECT_NEAR(rg.first("collision enter")->normal.y, 1.0f, 1e-4f);
  EXPECT_LT(rg.first("collision enter")->relativeVelocity.y, 0.0f);

  // Stay on every later step, on both sides, while resting (also after the box falls asleep).
  frames(300);
  EXPECT_EQ(rb.count("collision stay"), 300);
  EXPECT_EQ(rg.count("collision stay"), 300);
  EXPECT_EQ(rb.count("collision exit"), 0);

  // Lifting it away ends the contact for both.
  box->transform().setPosition({0, 5, 0});
  // One step is enough for the teleport to end the contact. That step reports an exit and no stay,
  // so the stay count remains 300.
  frames(1);
  EXPECT_EQ(rb.count("collision exit", "ground"), 1);
  EXPECT_EQ(rg.count("collision exit", "box"), 1);
  EXPECT_EQ(rb.count("collision stay"), 300);
}

// A tile layer: one object with many colliders, and components that listen to some hooks or
// none. Contacts pass over what cannot hear them and still reach every listener.
TEST_F(PhysicsTest, ContactsReachEveryListenerOfAnObjectWithManyColliders) {
  GameObject* layer = scene.createObject("layer", nullptr, false);
  layer->addComponent<PhysicsDeaf>();
  // The tiles' centres run from -24.5 to 24.5, one unit apart. The box at x = 0.5 is 0.8 wide and
  // centred on tile 25, so it should meet a single tile and cause a single enter.
  for (int i = 0; i < 50; ++i) {
    auto& tile = layer->addComponent<BoxCollider2D>();
    tile.offset = {i - 25.0f + 0.5f, -0.5f};
  }
  // The counter is there from the start, while the recorder appears only during the enter event.
  // Their stay counts can still be equal because stays begin on the step after the enter.
  auto& stays = layer->addComponent<PhysicsStayCounter>();
  layer->addComponent<PhysicsLateAdder>();
  scene.finishConstruction(layer);
  GameObject* box = dynamicBox("box", {0.5f, 0.6f}, {0.8f, 0.8f});
  frames(120);
  auto* late = layer->getComponent<PhysicsProbeRecorder>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->count("collision enter", "box"), 1) << "added during the delivery, it hears that contact";
  // The box spends part of the 120 steps falling, so this is a lower bound rather than an exact
  // number.
  EXPECT_GT(stays.stays, 60);
  EXPECT_EQ(stays.stays, late->count("collision stay"));

  // A component added later still hears what follows.
  auto& more = layer->addComponent<PhysicsStayCounter>();
  frames(10);
  EXPECT_EQ(more.stays, 10);
  box->transform().setPosition({0.5f, 5, 0});
  frames(1);
  EXPECT_EQ(late->count("collision exit", "box"), 1);
}

TEST_F(PhysicsTest, TriggerEnterStayExitForADynamicBodyPassingThrough) {
  GameObject* zone = staticBox("zone", {0, 0}, {2, 2}, 0, true);
  // The ball touches the zone from x = -1.25 to x = 1.25. It covers the first 1.75 units in about
  // 70 steps and leaves near step 170, so the limit of 300 leaves ample room.
  GameObject* ball = object("ball", {-3, 0});
  auto& rbody = body(ball, BodyType::Dynamic, 0.0f);
  circle(ball, 0.25f);
  auto& rz = recorder(zone);
  auto& rball = recorder(ball);
  rbody.setVelocity({6, 0});  // 6 units per second: crosses the 2.5-unit overlap in ~100 steps

  // -1 means not seen yet. The recorder's counts never go down, so enteredAt needs its guard to
  // keep the first step, while exitedAt ends the loop as soon as it is set.
  int enteredAt = -1, exitedAt = -1;
  for (int i = 0; i < 300 && exitedAt < 0; ++i) {
    scene.runFrame();
    if (enteredAt < 0 && rball.count("trigger enter")) enteredAt = i;
    if (rball.count("trigger exit")) exitedAt = i;
  }
  ASSERT_GE(enteredAt, 0);
  ASSERT_GT(exitedAt, enteredAt);
  EXPECT_EQ(rball.count("trigger enter", "zone"), 1);
  EXPECT_EQ(rz.count("trigger enter", "ball"), 1);
  // The entering and the leaving step each bring their own event instead of a stay. Entering at
  // step 70 and leaving at 170 would give 99 stays.
  EXPECT_EQ(rball.count("trigger stay"), exitedAt - enteredAt - 1);
  EXPECT_EQ(rz.count("trigger stay"), exitedAt - enteredAt - 1);
  EXPECT_EQ(rz.count("trigger exit", "ball"), 1);
  EXPECT_EQ(rball.count("collision enter"), 0);
  EXPECT_NEAR(rbody.velocity().x, 6.0f, 1e-5f);  // a trigger does not push
}

TEST_F(PhysicsTest, ACapsuleCountsAsOneColliderAndARebuildMakesNoEvents) {
  GameObject* ground = staticBox("ground", {0, 0}, {10, 1});
  // The capsule is 2 high, so its bottom starts at 0.6, just above the ground's top at 0.5.
  GameObject* hero = object("hero", {0, 1.6f});
  body(hero);
  auto& cap = capsule(hero, {1.0f, 2.0f}, {0.3f, 0});
  EXPECT_EQ(cap.fixtures().size(), 3u);
  auto& rh = recorder(hero);
  auto& rg = recorder(ground);
  frames(240);
  ASSERT_EQ(rh.count("collision enter"), 1);
  EXPECT_EQ(rg.count("collision enter"), 1);
  EXPECT_EQ(rh.count("collision exit"), 0);

  // A mirror flip (the offset moves) and a resize rebuild the fixtures while resting.
  size_t before = rh.events.size();
  // Half a turn about y mirrors the capsule's offset from 0.3 to -0.3. The next step picks this up
  // from the transform, whereas the size change below needs refresh().
  hero->transform().setLocalEulerAngles({0, 180, 0});
  frames(1);
  cap.size = {0.9f, 2.0f};
  cap.refresh();
  frames(2);
  for (size_t i = before; i < rh.events.size(); ++i) EXPECT_EQ(rh.events[i].kind, "collision stay");
  // One frame after the flip and two after the resize give exactly three stays. The resize keeps
  // the height at 2, so the capsule never lifts off the ground.
  EXPECT_EQ(rh.events.size() - before, 3u);
}

TEST_F(PhysicsTest, RemovedAndDeactivatedObjectsLeaveWithoutExitEvents) {
  GameObject* zone = staticBox("zone", {0, 0}, {4, 4}, 0, true);
  auto& rz = recorder(zone);
  // Both boxes lie inside the zone but 1.5 units from each other, so the zone hears two enters and
  // each box only one. Without gravity they stay put.
  GameObject* a = dynamicBox("a", {-1, 0}, {0.5f, 0.5f}, 0, 0.0f);
  GameObject* b = dynamicBox("b", {1, 0}, {0.5f, 0.5f}, 0, 0.0f);
  auto& ra = recorder(a);
  frames(2);
  ASSERT_EQ(rz.count("trigger enter"), 2);
  ASSERT_EQ(ra.count("trigger enter"), 1);

  auto& rba = *a->getComponent<Rigidbody2D>();
  // The velocity is set just before the body goes away. It has to survive in the component,
  // because the Box2D body that would hold it is destroyed by setActive(false).
  rba.setVelocity({0.5f, 0});
  a->setActive(false);
  EXPECT_EQ(rba.body(), nullptr);
  // Deactivation reaches the probes at once, with no step in between: at the spot where the box
  // was, only the zone is left to find.
  EXPECT_EQ(physics().overlapCircle({-1, 0}, 0.1f, LayerMask::all()), zone->getComponent<Collider2D>());
  scene.destroy(b);
  frames(3);
  EXPECT_EQ(rz.count("trigger exit"), 0);
  EXPECT_EQ(ra.count("trigger exit"), 0);
  EXPECT_EQ(rz.count("trigger stay", "a"), 1);  // the step before it went
  EXPECT_EQ(physics().activeBodyCount(), 1);  // only the zone's
  EXPECT_EQ(physics().world().GetBodyCount(), 1);  // inactive or removed: no Box2D body at all

  // Back on: the overlap begins anew.
  a->setActive(true);
  frames(1);
  EXPECT_FLOAT_EQ(rba.velocity().x, 0.5f);  // kept while inactive
  EXPECT_EQ(ra.count("trigger enter"), 2);
  EXPECT_EQ(rz.count("trigger enter", "a"), 2);
}

TEST_F(PhysicsTest, AnObjectDeactivatedByAContactCallbackHearsNothingMore) {
  GameObject* mouth = staticBox("mouth", {0, 0}, {2, 2}, 0, true);
  auto& swallower = mouth->addComponent<PhysicsSwallower>();
  auto& rm = recorder(mouth);
  // The coin lies in the mouth from the start, so the first step already delivers the enter event
  // that deactivates it.
  GameObject* coin = dynamicBox("coin", {0, 0}, {0.5f, 0.5f}, 0, 0.0f);
  auto& rc = recorder(coin);
  frames(3);
  EXPECT_EQ(swallower.swallowed, 1);
  EXPECT_EQ(rm.events.size(), 0u);  // the recorder comes after the swallower on the same object
  // This also fixes the order of delivery: if the coin's side were told before the mouth's, its
  // recorder would hold one event by now.
  EXPECT_EQ(rc.events.size(), 0u);
  EXPECT_FALSE(coin->activeSelf());
  // The pair is forgotten along with the coin, so no later step can report a stay or an exit for
  // it.
  EXPECT_EQ(physics().touchingPairCount(), 0);
}

// ---- layers and switches ----

struct SwitchCase {
  // The name becomes part of the test's name, where googletest accepts only letters, digits and
  // underscores.
  const char* name;
  bool trigger;
};
class PhysicsSwitchTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PhysicsSwitchTest, ASwitchEndsTheContactAtOnceAndSwitchingBackBeginsItAgain) {
  const bool trigger = GetParam().trigger;
  GameObject* ground = staticBox("ground", {0, 0}, {10, 1}, 8, trigger);
  // The box's bottom starts at 0.5, level with the ground's top, so contact begins without a fall.
  // The trigger case turns gravity off because a trigger would not hold the box up.
  GameObject* box = dynamicBox("box", {0, 1.0f}, {1, 1}, 9, trigger ? 0.0f : 1.0f);
  auto& rb = recorder(box);
  auto& rg = recorder(ground);
  const std::string kind = trigger ? "trigger" : "collision";
  frames(200);  // long enough to fall asleep: the switch must wake it
  ASSERT_EQ(rb.count(kind + " enter"), 1);
  if (!trigger) {
    // Box2D puts a body to sleep after half a second at rest, about 120 of the 200 steps. The
    // assertion makes sure the switch below really meets a sleeping body.
    ASSERT_FALSE(box->getComponent<Rigidbody2D>()->body()->IsAwake());
  }

  // The layers are given as 9, 8 here, read as 8, 9 on the next line and switched back as 8, 9
  // later: a switch holds for the pair in either order.
  physics().ignoreLayerCollision(9, 8);
  EXPECT_TRUE(physics().getIgnoreLayerCollision(8, 9));
  frames(1);
  EXPECT_EQ(rb.count(kind + " exit"), 1);
  EXPECT_EQ(rg.count(kind + " exit"), 1);
  size_t quiet = rb.events.size();
  frames(30);
  EXPECT_EQ(rb.events.size(), quiet);  // nothing while switched off
  if (!trigger) {
    // Some 30 steps of free fall lower the box by about 0.08, from 1.0 to roughly 0.92.
    EXPECT_LT(box->transform().position().y, 0.95f);  // falls into the ground
  }

  // Only the solid box has sunk while switched off, so only it goes back to its starting height
  // before the contact begins again.
  if (!trigger) box->transform().setPosition({0, 1.0f, 0});
  physics().ignoreLayerCollision(8, 9, false);
  frames(1);
  EXPECT_EQ(rb.count(kind + " enter"), 2);
  EXPECT_EQ(rg.count(kind + " enter"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsSwitchTest,
                         ::testing::Values(SwitchCase{"solid", false}, SwitchCase{"trigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ALayerChangeTakesEffectOnTheNextStep) {
  GameObject* water = staticBox("water", {0, 0}, {4, 4}, 22, true);
  GameObject* hero = dynamicBox("hero", {0, 0}, {1, 1}, 9, 0.0f);
  auto& rh = recorder(hero);
  auto& rw = recorder(water);
  // The switch is set before the first step but concerns layer 20, and the hero starts on layer 9.
  // The first enter therefore still comes through.
  physics().ignoreLayerCollision(20, 22);
  frames(1);
  ASSERT_EQ(rh.count("trigger enter", "water"), 1);

  // Changing the layer moves nothing, so the exit on both sides comes purely from the new layer
  // pair being ignored.
  hero->setLayer(20);
  frames(1);
  EXPECT_EQ(rh.count("trigger exit", "water"), 1);
  EXPECT_EQ(rw.count("trigger exit", "hero"), 1);
  // Probes ignore the switches.
  EXPECT_NE(physics().overlapCircle({0, 0}, 0.1f, LayerMask::of(22)), nullptr);

  hero->setLayer(9);
  frames(1);
  EXPECT_EQ(rh.count("trigger enter", "water"), 2);
}

TEST_F(PhysicsTest, BadLayersAreReportedNotUsed) {
  ::testing::internal::CaptureStderr();
  physics().ignoreLayerCollision(3, 40);
  // Fetching the text also ends the capture, so only the output of the bad call is examined.
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("layers must be 0 to 31"), std::string::npos) << err;
  // Asking about a layer out of range must answer false, and the rejected call must not have
  // marked any pair as ignored.
  EXPECT_FALSE(physics().getIgnoreLayerCollision(3, 40));
}

// ---- probes ----

TEST_F(PhysicsTest, ProbesSeeTriggersAndOwnCollidersAndRespectTheMask) {
  GameObject* coin = staticBox("coin", {0, 0}, {1, 1}, 5, true);
  GameObject* hero = object("hero", {3, 0}, 9);
  body(hero, BodyType::Dynamic, 0);
  auto& cap = capsule(hero, {1, 2});
  physics().ignoreLayerCollision(5, 9);

  struct Case {
    Vec2 at;
    float r;
    LayerMask mask;
    GameObject* expect;
  };
  // The coin's edge is at x = 0.5: a probe at 0.6 with radius 0.2 reaches 0.4 and hits, one at
  // 0.75 reaches only 0.55 and misses. The capsule's upper end is a circle of radius 0.5 around
  // (3, 0.5). The point (3.55, 0.95) is about 0.71 from that centre, more than 0.5 + 0.05.
  const Case cases[] = {
      {{0.6f, 0}, 0.2f, LayerMask::of(5), coin},           // a trigger, switched off against the hero's layer
      {{0.75f, 0}, 0.2f, LayerMask::of(5), nullptr},       // just beyond the box's edge (no skin)
      {{0.6f, 0}, 0.2f, LayerMask::of(9), nullptr},        // wrong layer
      {{3, 0.9f}, 0.05f, LayerMask::of(9), hero},          // the asker's own capsule end
      {{3.55f, 0.95f}, 0.05f, LayerMask::of(9), nullptr},  // outside the rounded corner
      {{1.5f, 0}, 2.0f, LayerMask::of(5).with(9), nullptr},  // both: checked with overlapCircleAll below
  };
  for (const auto& c : cases) {
    // With both objects in reach the first-hit probe may return either one, so the row's expected
    // value is not used.
    if (c.r == 2.0f) continue;
    Collider2D* hit = physics().overlapCircle(c.at, c.r, c.mask);
    EXPECT_EQ(hit ? &hit->gameObject() : nullptr, c.expect) << c.at.x << "," << c.at.y;
  }
  auto all = physics().overlapCircleAll({1.5f, 0}, 2.0f, LayerMask::all());
  ASSERT_EQ(all.size(), 2u);  // the capsule's three shapes count once
  EXPECT_NE(std::find(all.begin(), all.end(), coin->getComponent<Collider2D>()), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), &cap), all.end());

  // The gap between the coin's right edge at 0.5 and the capsule's left edge at 2.5 holds the
  // first box entirely. The second, centred at 2.4, reaches over the capsule's edge.
  EXPECT_EQ(physics().overlapBox({1.6f, 0}, {0.4f, 0.4f}, LayerMask::all()), nullptr);
  EXPECT_EQ(physics().overlapBox({2.4f, 0}, {0.4f, 0.4f}, LayerMask::all()), &cap);

  hero->setActive(false);
  EXPECT_EQ(physics().overlapCircle({3, 0}, 0.1f, LayerMask::all()), nullptr);
}

// ---- kinematic and static triggers ----

// A layer with few colliders is probed without the broadphase, one with many through it: the
// answers stay right as colliders come, go, move and change layers, and as a layer grows past
// the few and shrinks back.
TEST_F(PhysicsTest, ProbesStayRightAsLayersGrowShrinkAndChange) {
  const LayerMask layer3 = LayerMask::of(3), layer4 = LayerMask::of(4);
  // Returning a name, or "-" for no hit, makes a failed check print which object was found.
  auto at = [&](Vec2 p, LayerMask m) {
    Collider2D* c = physics().overlapCircle(p, 0.2f, m);
    return c ? c->gameObject().name() : std::string("-");
  };
  GameObject* mover = object("mover", {0, 0}, 3);
  body(mover, BodyType::Kinematic, 0);
  circle(mover, 0.5f);
  EXPECT_EQ(at({0, 0}, layer3), "mover");
  mover->transform().setPosition({5, 0, 0});
  // A moved transform reaches the collider with the next step, so the probes are asked only after
  // a frame.
  frames(1);
  EXPECT_EQ(at({0, 0}, layer3), "-") << "it moved";
  EXPECT_EQ(at({5.4f, 0}, layer3), "mover");
  // No frame runs before the next two probes: a layer change shows in probes at once, although
  // contacts take it up only on the next step.
  mover->setLayer(4);
  EXPECT_EQ(at({5, 0}, layer3), "-");
  EXPECT_EQ(at({5, 0}, layer4), "mover");

  // Layer 4 grows to forty colliders, then loses them again.
  std::vector<GameObject*> crowd;
  // The boxes are one unit wide and two apart, from x = 20 to x = 98. At x = 21 the probe spans
  // 20.8 to 21.2, inside the gap between edges 20.5 and 21.5, and finds nothing.
  for (int i = 0; i < 40; ++i) crowd.push_back(staticBox("c" + std::to_string(i), {20.0f + 2 * i, 0}, {1, 1}, 4));
  for (int i : {0, 17, 39}) EXPECT_EQ(at({20.0f + 2 * i, 0.4f}, layer4), "c" + std::to_string(i));
  EXPECT_EQ(at({21, 0}, layer4), "-");
  // A mask of two layers, one crowded and one now empty, must still find the mover.
  EXPECT_EQ(at({5, 0}, layer4.with(3)), "mover");
  for (int i = 0; i < 40; ++i) scene.destroy(crowd[i]);
  frames(1);
  EXPECT_EQ(at({20, 0}, layer4), "-");
  EXPECT_EQ(at({5, 0}, layer4), "mover");
  // Switching off and on again both show without a step, also after the layer has shrunk.
  mover->setActive(false);
  EXPECT_EQ(at({5, 0}, layer4), "-");
  mover->setActive(true);
  EXPECT_EQ(at({5, 0}, layer4), "mover");
}

TEST_F(PhysicsTest, AKinematicBodyEntersAndLeavesAStaticTriggerArea) {
  GameObject* pipe = staticBox("pipe", {0, 0}, {2, 2}, 0, true);
  GameObject* hero = object("hero", {-3, 0});
  // Box2D makes no contacts between a kinematic and a static body, so these events have to come
  // from pairs the engine finds itself.
  auto& rb = body(hero, BodyType::Kinematic);
  box(hero, {0.5f, 0.5f});
  auto& rh = recorder(hero);
  auto& rp = recorder(pipe);
  rb.setVelocity({4, 0});

  // The front edge has 1.75 units to go at 4 units per second, about 105 steps. The back edge
  // leaves at x = 1 after 4.25 units, about 255 steps, within the limit of 400.
  int enteredAt = -1, exitedAt = -1;
  for (int i = 0; i < 400 && exitedAt < 0; ++i) {
    scene.runFrame();
    if (enteredAt < 0 && rh.count("trigger enter")) enteredAt = i;
    if (rh.count("trigger exit")) exitedAt = i;
  }
  ASSERT_GE(enteredAt, 0);
  ASSERT_GT(exitedAt, enteredAt);
  EXPECT_EQ(rp.count("trigger enter", "hero"), 1);
  EXPECT_EQ(rp.count("trigger exit", "hero"), 1);
  EXPECT_EQ(rh.count("trigger stay"), exitedAt - enteredAt - 1);
  EXPECT_EQ(rp.count("trigger stay"), exitedAt - enteredAt - 1);
  // Entered when its leading edge crossed x = -1: from -3 + 0.25, at 4 units/s.
  EXPECT_NEAR((enteredAt + 1) * kDt * 4.0f, 1.75f, 4.0f * kDt + 0.02f);
}

TEST_F(PhysicsTest, BecomingKinematicInsideATriggerKeepsTheOverlapAndLeavingEndsIt) {
  staticBox("pipe", {0, 0}, {2, 4}, 0, true);
  GameObject* hero = dynamicBox("hero", {0, 0}, {0.5f, 0.5f}, 9, 0.0f);
  auto& rb = *hero->getComponent<Rigidbody2D>();
  auto& rh = recorder(hero);
  frames(2);
  ASSERT_EQ(rh.count("trigger enter", "pipe"), 1);

  // While dynamic, the body has its overlap from a Box2D contact; once kinematic, Box2D no longer
  // pairs it with the static pipe. The overlap must carry over without an exit or a second enter.
  rb.setBodyType(BodyType::Kinematic);
  hero->getComponent<Collider2D>()->setTrigger(true);
  rb.setVelocity({0, -6});
  frames(30);
  EXPECT_EQ(rh.count("trigger enter"), 1);
  EXPECT_EQ(rh.count("trigger exit"), 0);
  // The second of the first two frames gives one stay and the next thirty give one each. At 6
  // units per second the hero has sunk only 0.75 by then, still well inside the pipe.
  EXPECT_EQ(rh.count("trigger stay"), 31);
  frames(90);  // slides out of the bottom: its top passes y = -2 after ~90 steps
  EXPECT_LT(hero->transform().position().y, -2.25f);
  EXPECT_EQ(rh.count("trigger exit", "pipe"), 1);

  // Back to dynamic while outside: nothing new.
  rb.setBodyType(BodyType::Dynamic);
  // The body is about 3 units down and still moving away, so the change of type has no overlap to
  // pick up.
  frames(2);
  EXPECT_EQ(rh.count("trigger enter"), 1);
}

TEST_F(PhysicsTest, TwoKinematicBodiesMeetThroughATriggerOnce) {
  GameObject* a = object("a", {0, 0});
  body(a, BodyType::Kinematic);
  circle(a, 0.5f, true);
  // The centres are 0.5 apart and the radii add up to 1, so the two overlap from the start. Both
  // objects are on layer 0, which is why the switch below sets that layer against itself.
  GameObject* b = object("b", {0.5f, 0});
  body(b, BodyType::Kinematic);
  circle(b, 0.5f);
  auto& ra = recorder(a);
  auto& rbr = recorder(b);
  frames(3);
  EXPECT_EQ(ra.count("trigger enter", "b"), 1);
  EXPECT_EQ(rbr.count("trigger enter", "a"), 1);
  EXPECT_EQ(ra.count("trigger stay"), 2);
  // A switch applies to our own pairs as well.
  physics().ignoreLayerCollision(0, 0);
  frames(1);
  EXPECT_EQ(rbr.count("trigger exit", "a"), 1);
}

// A kinematic body that stays where it is keeps its trigger pairs from one step to the next
// without looking again; whatever reaches it or leaves it, by any road, is still heard at once.
// The cases share one scene, so every earlier guard stands by, still, while later ones change.
TEST_F(PhysicsTest, AStillKinematicBodyHearsEveryWayAPartnerComesAndGoes) {
  // The partner `p` stays null until setUp or come creates it. Its name is fixed beforehand, so
  // the guard's events can be counted for a partner that does not exist yet.
  struct Ctx {
    GameObject* guard;
    Vec2 at;
    std::string name;
    GameObject* p = nullptr;
  };
  // setUp must leave the partner unheard: out of reach, ignored, inactive or not yet made. come
  // then starts the overlap and go ends it, each by one kind of change.
  struct Case {
    const char* what;
    std::function<void(Ctx&)> setUp, come, go;
  };
  auto slide = [&](GameObject* o, Vec2 by) {
    auto* rb = o->getComponent<Rigidbody2D>();
    // Moving by `by` in ten steps takes this speed: -2.4 units in 10/240 of a second is -57.6
    // units per second, or 0.24 a step. The velocity is cleared afterwards so the partner rests
    // where it arrived.
    rb->setVelocity(by / (10 * kDt));
    frames(10);
    rb->setVelocity({0, 0});
  };
  const std::vector<Case> cases = {
      {"a static trigger placed on it, then moved off", [](Ctx&) {},
       [&](Ctx& c) { c.p = staticBox(c.name, c.at, {1, 1}, 2, true); },
       [](Ctx& c) { c.p->transform().setPosition({c.at.x + 6, c.at.y, 0}); }},
      {"a later kinematic body teleported on and off",
       [&](Ctx& c) {
         c.p = object(c.name, {c.at.x + 6, c.at.y}, 2);
         body(c.p, BodyType::Kinematic, 0);
         circle(c.p, 0.3f);
       },
       [](Ctx& c) { c.p->transform().setPosition({c.at.x + 0.6f, c.at.y, 0}); },
       [](Ctx& c) { c.p->transform().setPosition({c.at.x + 6, c.at.y, 0}); }},
      {"a later kinematic body sliding in and out on its velocity",
       [&](Ctx& c) {
         // The radii add up to 0.8. The partner starts 3 units away, out of reach, and sliding 2.4
         // inwards leaves it at 0.6, inside.
         c.p = object(c.name, {c.at.x + 3, c.at.y}, 2);
         body(c.p, BodyType::Kinematic, 0);
         circle(c.p, 0.3f);
       },
       [&](Ctx& c) { slide(c.p, {-2.4f, 0}); }, [&](Ctx& c) { slide(c.p, {2.4f, 0}); }},
      {"an ignored layer left for a seen one and back",
       [&](Ctx& c) {
         // The partner lies on the guard all along, and only the ignored pair of layers keeps it
         // silent. Switches last for the whole scene, so each case that sets one uses a layer of
         // its own.
         physics().ignoreLayerCollision(1, 7);
         c.p = staticBox(c.name, c.at, {1, 1}, 7, true);
       },
       [](Ctx& c) { c.p->setLayer(2); }, [](Ctx& c) { c.p->setLayer(7); }},
      {"the switch between the two layers",
       [&](Ctx& c) {
         physics().ignoreLayerCollision(1, 8);
         c.p = staticBox(c.name, c.at, {1, 1}, 8, true);
       },
       [&](Ctx&) { physics().ignoreLayerCollision(1, 8, false); },
       [&](Ctx&) { physics().ignoreLayerCollision(1, 8, true); }},
      {"the guard's own layer",
       [&](Ctx& c) {
         // Here the still body itself changes: layer 11 is not switched off against layer 10, and
         // going back to layer 1 silences the pair again.
         physics().ignoreLayerCollision(1, 10);
         c.p = staticBox(c.name, c.at, {1, 1}, 10, true);
       },
       [](Ctx& c) { c.guard->setLayer(11); }, [](Ctx& c) { c.guard->setLayer(1); }},
      {"a static trigger grown over it and shrunk back",
       [&](Ctx& c) { c.p = staticBox(c.name, {c.at.x + 2, c.at.y}, {1, 1}, 2, true); },
       [](Ctx& c) {
         auto* b = c.p->getComponent<BoxCollider2D>();
         // Centred 2 units to the right, the box's near edge moves from 1.5 to 0, past the guard's
         // edge at 0.5. Its position never changes, so the refreshed shape is the only sign of its
         // arrival.
         b->size = {4, 1};
         b->refresh();
       },
       [](Ctx& c) {
         auto* b = c.p->getComponent<BoxCollider2D>();
         b->size = {1, 1};
         b->refresh();
       }},
      {"a partner switched on where it lies",
       [&](Ctx& c) {
         c.p = staticBox(c.name, c.at, {1, 1}, 2, true);
         // Switched off, the partner lies on the guard unheard. go has to move it away rather than
         // switch it off again, because a deactivated object leaves without an exit event.
         c.p->setActive(false);
       },
       [](Ctx& c) { c.p->setActive(true); },
       [](Ctx& c) { c.p->transform().setPosition({c.at.x, c.at.y + 6, 0}); }},
      {"one among a crowd of new colliders elsewhere", [](Ctx&) {},
       [&](Ctx& c) {
         // The crowd is 20 units above the guard and comes before the partner, which is thus the
         // last of 81 new colliders. The crowd's longer names do not match c.name, so they would
         // not be counted.
         for (int i = 0; i < 80; ++i) staticBox(c.name + " far " + std::to_string(i), {c.at.x + i, 20}, {1, 1}, 2, true);
         c.p = staticBox(c.name, c.at, {1, 1}, 2, true);
       },
       [](Ctx& c) { c.p->transform().setPosition({c.at.x - 6, c.at.y, 0}); }},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // Guards stand 40 units apart and partners move at most 6 units from theirs, so a partner can
    // meet only its own guard.
    Ctx c{object("guard " + std::to_string(i), {40.0f * i, 0}, 1), {40.0f * i, 0}, "partner " + std::to_string(i)};
    body(c.guard, BodyType::Kinematic, 0);
    circle(c.guard, 0.5f, true);
    auto& heard = recorder(c.guard);
    cases[i].setUp(c);
    // These steps let the guard settle with no partner, so whatever comes next has to break into
    // pairs it is already keeping.
    frames(4);
    EXPECT_EQ(heard.count("trigger enter", c.name), 0) << "out of reach at first";
    cases[i].come(c);
    frames(2);
    EXPECT_EQ(heard.count("trigger enter", c.name), 1);
    // The sliding partner enters partway through its ten frames and has gathered stays by now. The
    // check therefore measures growth from here, not a fixed total.
    const int stays = heard.count("trigger stay", c.name);
    frames(5);
    EXPECT_EQ(heard.count("trigger stay", c.name), stays + 5) << "a kept pair stays";
    EXPECT_EQ(heard.count("trigger exit", c.name), 0);
    cases[i].go(c);
    frames(2);
    EXPECT_EQ(heard.count("trigger exit", c.name), 1);
    // Stays may also have come in while the partner was leaving, so the count is read again once
    // the exit has been heard.
    const int staysAtExit = heard.count("trigger stay", c.name);
    frames(3);
    EXPECT_EQ(heard.count("trigger stay", c.name), staysAtExit);
    EXPECT_EQ(heard.count("trigger enter", c.name), 1);
  }
}

// ---- bodies ----

TEST_F(PhysicsTest, AuthoredMassSurvivesFixtureChanges) {
  GameObject* o = object("o", {0, 0});
  auto& rb = body(o, BodyType::Dynamic, 0);
  // The mass is set before there are any fixtures. Box2D works out the mass anew from its fixtures
  // when they or the body's type change, so the set value has to be put back each time.
  rb.setMass(2.0f);
  auto& b = box(o, {3, 3});
  EXPECT_FLOAT_EQ(rb.body()->GetMass(), 2.0f);
  rb.addImpulse({5, 0});
  // An impulse changes the velocity by impulse over mass: 5 / 2 = 2.5.
  EXPECT_FLOAT_EQ(rb.velocity().x, 2.5f);

  b.setTrigger(true);
  circle(o, 2.0f);
  EXPECT_FLOAT_EQ(rb.body()->GetMass(), 2.0f);
  // A kinematic body has no mass in Box2D, so the 2.0 must come from the component when the body
  // turns dynamic again.
  rb.setBodyType(BodyType::Kinematic);
  rb.setBodyType(BodyType::Dynamic);
  EXPECT_FLOAT_EQ(rb.body()->GetMass(), 2.0f);
  rb.setVelocity({0, 0});
  rb.addImpulse({0, 5});
  EXPECT_FLOAT_EQ(rb.velocity().y, 2.5f);
}

TEST_F(PhysicsTest, LinearDragAndGravityScaleFollowTheirFormulas) {
  GameObject* dragged = object("dragged", {0, 0});
  auto& rd = body(dragged, BodyType::Dynamic, 0);
  rd.setLinearDrag(3.0f);
  rd.setVelocity({10, 0});
  GameObject* light = object("light", {5, 0});
  auto& rl = body(light, BodyType::Dynamic, 0.5f);
  GameObject* floating = object("floating", {10, 0});
  auto& rf = body(floating, BodyType::Dynamic, 0.0f);

  frames(10);
  // Box2D divides the velocity by 1 + dt * drag in each step. With drag 3 and steps of 1/240
  // second that is 1.0125, so ten steps bring 10 down to about 8.83.
  EXPECT_NEAR(rd.velocity().x, 10.0f / std::pow(1.0f + kDt * 3.0f, 10.0f), 1e-4f);
  EXPECT_NEAR(rl.velocity().y, -9.81f * 0.5f * kDt * 10, 1e-4f);
  EXPECT_EQ(rf.velocity().y, 0.0f);
  EXPECT_EQ(floating->transform().position().y, 0.0f);
  // Written back to the transform.
  EXPECT_NEAR(dragged->transform().position().x, rd.position().x, 1e-6f);
  EXPECT_GT(dragged->transform().position().x, 0.3f);
}

TEST_F(PhysicsTest, MovingATransformTeleportsItsBodyAndKeepsTheVelocity) {
  GameObject* platform = object("platform", {0, 0});
  auto& rp = body(platform, BodyType::Kinematic);
  box(platform, {3, 0.5f});
  // The hero's bottom is at 0.5 and the platform's top at 0.25, so they do not touch. Whatever
  // carries the hero along comes from the parent link, not from friction.
  GameObject* hero = object("hero", {0, 1}, 0, platform);
  auto& rh = body(hero, BodyType::Dynamic, 0);
  box(hero, {1, 1});
  rh.setVelocity({0, 1});

  // The parent moved by a script: the child's body moves along, velocity kept.
  platform->transform().setPosition({3, 0, 0});
  frames(1);
  EXPECT_NEAR(rh.position().x, 3.0f, 1e-5f);
  // The hero's own velocity still acts in the step that teleports it, adding one step's travel to
  // the height of 1.
  EXPECT_NEAR(rh.position().y, 1.0f + kDt, 1e-5f);
  EXPECT_NEAR(rh.velocity().y, 1.0f, 1e-6f);

  // The parent moved by its own velocity: the child rides along as well.
  rh.setVelocity({0, 0});
  rp.setVelocity({2, 0});
  // 120 steps are half a second, so the platform moves 1 unit, from 3 to 4. The tolerance of 0.02
  // for the child is wider than the platform's travel of about 0.008 in one step.
  frames(120);
  EXPECT_NEAR(platform->transform().position().x, 3.0f + 2.0f * 120 * kDt, 1e-3f);
  EXPECT_NEAR(hero->transform().position().x - platform->transform().position().x, 0.0f, 0.02f);
  EXPECT_NEAR(hero->transform().localPosition().x, 0.0f, 0.02f);
}

TEST_F(PhysicsTest, CollidersFollowMirrorAndScale) {
  GameObject* o = object("o", {0, 0});
  auto& b = box(o, {1, 1}, false, {1, 0.5f});
  EXPECT_NEAR(b.boundsMin().x, 0.5f, 1e-5f);

  // Half a turn about y negates the offset's x, so the box's span from 0.5 to 1.5 becomes -1.5 to
  // -0.5, while y is untouched.
  o->transform().setLocalEulerAngles({0, 180, 0});
  frames(1);
  EXPECT_NEAR(b.boundsMin().x, -1.5f, 1e-5f);
  EXPECT_NEAR(b.boundsMax().x, -0.5f, 1e-5f);
  EXPECT_NEAR(b.boundsMin().y, 0.0f, 1e-5f);
  EXPECT_EQ(physics().overlapCircle({1, 0.5f}, 0.1f, LayerMask::all()), nullptr);
  EXPECT_EQ(physics().overlapCircle({-1, 0.5f}, 0.1f, LayerMask::all()), &b);

  o->transform().setLocalEulerAngles({0, 0, 0});
  o->transform().setLocalScale({2, 3, 1});
  frames(1);
  EXPECT_NEAR(b.boundsMin().x, 1.0f, 1e-5f);   // offset 1*2 - size 1*2/2
  EXPECT_NEAR(b.boundsMax().y, 3.0f, 1e-5f);   // offset 0.5*3 + 1*3/2
}

TEST_F(PhysicsTest, RotatingBodiesWriteTheirAngleBack) {
  GameObject* wheel = object("wheel", {0, 0});
  auto& rb = body(wheel, BodyType::Dynamic, 0);
  rb.setFixedRotation(false);
  circle(wheel, 0.5f);
  // The spin is set last, since Box2D zeroes the angular velocity when fixed rotation is changed.
  // Sixty steps are a quarter of a second, so half a turn per second gives 45 degrees.
  rb.body()->SetAngularVelocity(3.14159265f);  // half a turn per second
  frames(60);
  EXPECT_NEAR(wheel->transform().eulerAngles().z, 45.0f, 0.05f);
  EXPECT_FLOAT_EQ(rb.body()->GetMass(), 1.0f);

  // A script turning it teleports the body's angle.
  wheel->transform().setLocalEulerAngles({0, 0, 90});
  // Left spinning, the body would turn another 0.75 degrees in the coming step and miss the
  // expected right angle.
  rb.body()->SetAngularVelocity(0);
  frames(1);
  EXPECT_NEAR(rb.body()->GetAngle(), 3.14159265f / 2, 1e-5f);
}

TEST_F(PhysicsTest, BadShapeSizesAreReportedWithTheObjectPath) {
  // The parent is there so that the message has to name the whole path, not just the object.
  GameObject* parent = object("Level", {0, 0});
  GameObject* o = object("Spike", {0, 0}, 0, parent);
  ::testing::internal::CaptureStderr();
  // The helper assigns the size and then refreshes, so the report appears inside this call and the
  // capture has to surround it.
  auto& b = box(o, {-1, 1});
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("BoxCollider2D on \"Level/Spike\": size.x must be positive"), std::string::npos) << err;
  // The bad size does not leave the object without a shape: the collider still has its one
  // fixture.
  EXPECT_EQ(b.fixtures().size(), 1u);
}

}  // namespace
}  // namespace bh
