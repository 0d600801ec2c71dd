// The frame contract the game logic relies on: hook order, start before the first active
// frame, scheduled operations and removals in scaled time, single-instance lookup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {
namespace {

std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

class Tracer : public Component {
  BH_COMPONENT(Tracer)
 public:
  std::string tag = "t";
  int ticks = 0;
  void awake() override { trace(tag + ".awake"); }
  void start() override { trace(tag + ".start"); }
  void fixedUpdate() override { trace(tag + ".fixed"); }
  void update() override {
    ++ticks;
    trace(tag + ".update");
  }
  void onDestroy() override { trace(tag + ".destroy"); }
  void onTriggerEnter(Collider2D&) override { trace(tag + ".trigger"); }
  void ping() { trace(tag + ".ping@" + std::to_string(scene().frameIndex())); }
  void loop() {
    trace(tag + ".loop@" + std::to_string(scene().frameIndex()));
    invoke("loop", 0.1f);
  }
};
void Tracer::describe(ClassBuilder<Tracer>& c) {
  c.field("tag", &Tracer::tag).field("ticks", &Tracer::ticks).op("ping", &Tracer::ping).op("loop", &Tracer::loop);
}
BH_REGISTER_COMPONENT(Tracer)

// Creates another object from its update, and one from its start.
class Spawner : public Component {
  BH_COMPONENT(Spawner)
 public:
  void update() override {
    if (done) return;
    done = true;
    auto* o = scene().createObject("spawned");
    o->addComponent<Tracer>().tag = "late";
  }
  bool done = false;
};
void Spawner::describe(ClassBuilder<Spawner>&) {}
BH_REGISTER_COMPONENT(Spawner)

// Leaves something behind when it goes: debris objects, and one more component on itself.
class Leaver : public Component {
  BH_COMPONENT(Leaver)
 public:
  int debris = 40;  // enough to make the scene's object list grow
  void onDestroy() override {
    for (int i = 0; i < debris; ++i) scene().createObject("debris")->addComponent<Tracer>().tag = "debris";
    gameObject().addComponent<Tracer>().tag = "late";
  }
};
void Leaver::describe(ClassBuilder<Leaver>&) {}
BH_REGISTER_COMPONENT(Leaver)

// Two operations due in the same frame; the first calls the second off.
class Canceller : public Component {
  BH_COMPONENT(Canceller)
 public:
  int first = 0, second = 0;
  void callOff() {
    ++first;
    cancelInvoke("other");
  }
  void other() { ++second; }
};
void Canceller::describe(ClassBuilder<Canceller>& c) { c.op("callOff", &Canceller::callOff).op("other", &Canceller::other); }
BH_REGISTER_COMPONENT(Canceller)

// Operations that write "tag.op@frame"; `again` schedules itself and `a` with no delay.
class Clock : public Component {
  BH_COMPONENT(Clock)
 public:
  std::string tag = "c";
  void a() { note("a"); }
  void b() { note("b"); }
  void c() { note("c"); }
  void again() {
    note("again");
    invoke("again", 0);
    invoke("a", 0);
  }

 private:
  void note(const char* op) { trace(tag + "." + op + "@" + std::to_string(scene().frameIndex())); }
};
void Clock::describe(ClassBuilder<Clock>& c) {
  c.field("tag", &Clock::tag).op("a", &Clock::a).op("b", &Clock::b).op("c", &Clock::c).op("again", &Clock::again);
}
BH_REGISTER_COMPONENT(Clock)

// Writes "f:tag" and "u:tag" from its hooks: the order the scene calls them in.
class Ticker : public Component {
  BH_COMPONENT(Ticker)
 public:
  std::string tag = "t";
  void fixedUpdate() override { trace("f:" + tag); }
  void update() override { trace("u:" + tag); }
};
void Ticker::describe(ClassBuilder<Ticker>& c) { c.field("tag", &Ticker::tag); }
BH_REGISTER_COMPONENT(Ticker)

struct SceneTest : ::testing::Test {
  std::vector<std::string> events;
  Engine engine;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(engine, "test");
  void SetUp() override { gTrace = &events; }
  void TearDown() override {
    scene.reset();
    gTrace = nullptr;
  }
  Tracer& tracer(const std::string& name, GameObject* parent = nullptr) {
    auto* o = scene->createObject(name, parent);
    auto& t = o->addComponent<Tracer>();
    t.tag = name;
    return t;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.time().time += engine.time().deltaTime();
      engine.time().frameCount++;
      scene->runFrame();
    }
  }
  int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

TEST_F(SceneTest, HooksRunInFrameOrderAndStartOnce) {
  // A trigger pair so the contact phase shows up between the physics step and update.
  auto& a = tracer("a");
  a.gameObject().addComponent<Rigidbody2D>().setGravityScale(0);
  a.gameObject().addComponent<CircleCollider2D>().setTrigger(true);
  auto& b = tracer("b");
  b.gameObject().addComponent<BoxCollider2D>();
  events.clear();  // awake ran at creation (the tag was set after it)
  frames(3);
  std::vector<std::string> frame1 = {"a.start", "b.start", "a.fixed", "b.fixed"};
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4), frame1);
  EXPECT_EQ(count("a.start"), 1);
  // The contact shows up between the physics step and update, on both objects.
  auto at = std::find(events.begin(), events.end(), "a.trigger");
  ASSERT_NE(at, events.end());
  std::vector<std::string> around(at - 2, at + 4);
  std::vector<std::string> expected = {"a.fixed", "b.fixed", "a.trigger", "b.trigger", "a.update", "b.update"};
  EXPECT_EQ(around, expected);
}

TEST_F(SceneTest, StartWaitsForTheFirstFrameInWhichTheObjectIsActive) {
  auto* parent = scene->createObject("zone");
  parent->setActive(false);
  auto& child = tracer("content", parent);
  frames(3);
  EXPECT_EQ(count("content.awake"), 0) << "awake waits for activation too";
  EXPECT_EQ(child.ticks, 0);

  parent->setActive(true);  // e.g. the hero entered the zone during a frame
  EXPECT_EQ(count("content.awake"), 1);
  EXPECT_EQ(count("content.start"), 0);
  frames(1);
  EXPECT_EQ(count("content.start"), 1);
  EXPECT_EQ(child.ticks, 1);

  parent->setActive(false);
  frames(2);
  parent->setActive(true);
  frames(1);
  EXPECT_EQ(count("content.start"), 1) << "start runs once per component";
  EXPECT_EQ(count("content.awake"), 1);
  EXPECT_EQ(child.ticks, 2) << "no updates while inactive";
}

TEST_F(SceneTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  scene->createObject("spawner")->addComponent<Spawner>();
  frames(1);
  EXPECT_EQ(count("late.start"), 0);
  auto* late = scene->find("spawned")->getComponent<Tracer>();
  EXPECT_EQ(late->ticks, 0);
  frames(1);
  EXPECT_EQ(count("late.start"), 1);
  EXPECT_EQ(late->ticks, 1);
}

TEST_F(SceneTest, ScheduledOperationsRunAfterTheirDelayInScaledTime) {
  auto& t = tracer("t");
  frames(1);
  auto pings = [&] {
    return std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("t.ping", 0) == 0; });
  };
  t.invoke("ping", 0.4f);  // 96 frames at 240 per second
  frames(95);
  EXPECT_EQ(pings(), 0);
  frames(1);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "t.update") << "scheduled operations come after update";
  EXPECT_EQ(events.back(), "t.ping@97");

  // At half speed the same delay takes twice the frames; at time scale 0 nothing is due.
  engine.time().timeScale = 0.5f;
  t.invoke("ping", 0.1f);
  frames(47);
  engine.time().timeScale = 0.0f;
  frames(100);
  EXPECT_EQ(pings(), 1);
  engine.time().timeScale = 0.5f;
  frames(1);
  EXPECT_EQ(count("t.ping@245"), 1);
}

TEST_F(SceneTest, ZeroDelayRunsNextFrameAndSelfSchedulingLoops) {
  auto& t = tracer("t");
  frames(1);
  t.invoke("ping", 0.0f);
  frames(1);
  EXPECT_EQ(count("t.ping@2"), 1);
  t.loop();  // frame 2, outside a frame: then every 0.1 s = 24 frames
  frames(50);
  EXPECT_EQ(count("t.loop@26"), 1);
  EXPECT_EQ(count("t.loop@50"), 1);
  t.cancelInvoke("loop");
  frames(30);
  EXPECT_EQ(count("t.loop@74"), 0);
}

TEST_F(SceneTest, RemovalsHappenAtTheEndOfTheFrameAndTheEarliestDelayWins) {
  auto& a = tracer("a");
  auto& b = tracer("b");
  tracer("child", &a.gameObject());
  frames(1);
  scene->destroy(&a.gameObject());
  EXPECT_FALSE(a.gameObject().isDestroyed()) << "removal waits for the end of the frame";
  frames(1);
  EXPECT_TRUE(a.gameObject().isDestroyed());
  EXPECT_EQ(count("child.destroy"), 1) << "children go with their parent";
  EXPECT_EQ(scene->find("a"), nullptr);

  b.invoke("ping", 0.5f);
  scene->destroy(&b.gameObject(), 3.0f);
  frames(24);
  scene->destroy(&b.gameObject(), 3.0f);  // a later request does not postpone the first
  frames(720 - 24 - 1);
  EXPECT_FALSE(b.gameObject().isDestroyed());
  frames(1);
  EXPECT_TRUE(b.gameObject().isDestroyed());
  EXPECT_EQ(count("b.destroy"), 1);

  // Pending operations of removed objects never run; frozen time freezes removals too.
  auto& c = tracer("c");
  c.invoke("ping", 0.05f);
  scene->destroy(&c.gameObject(), 0.01f);
  engine.time().timeScale = 0;
  frames(50);
  EXPECT_FALSE(c.gameObject().isDestroyed());
  engine.time().timeScale = 1;
  frames(20);
  EXPECT_TRUE(c.gameObject().isDestroyed());
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("c.ping", 0) == 0; }), 0);
}

TEST_F(SceneTest, WhatOnDestroyLeavesBehindEndsWithTheObjectOrTheScene) {
  // A removal during the game: the components after the one that adds more still end.
  auto* o = scene->createObject("crate");
  o->addComponent<Leaver>().debris = 0;
  o->addComponent<Tracer>().tag = "crate";
  scene->destroy(o);
  frames(1);
  EXPECT_EQ(count("crate.destroy"), 1);
  EXPECT_EQ(count("late.destroy"), 0) << "a component added to a removed object never woke";

  // The scene ends: objects made by onDestroy during the teardown end with it.
  scene->createObject("a")->addComponent<Leaver>();
  scene->createObject("b")->addComponent<Leaver>();
  events.clear();
  scene.reset();
  EXPECT_EQ(count("debris.destroy"), 80);
}

TEST_F(SceneTest, AnOperationCancelledByAnotherDueInTheSameFrameDoesNotRun) {
  auto& c = scene->createObject("c")->addComponent<Canceller>();
  c.invoke("callOff", 0.1f);
  c.invoke("other", 0.1f);
  frames(30);
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.second, 0);
  EXPECT_FALSE(c.isInvoking("other"));
}

TEST_F(SceneTest, SingleInstanceLookupSeesOnlyLiveObjects) {
  auto& hidden = tracer("hidden");
  hidden.gameObject().setActive(false);
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), nullptr);
  auto& shown = tracer("shown");
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), &shown);
  EXPECT_EQ(scene->find("hidden"), &hidden.gameObject()) << "lookup by name finds inactive objects";
  scene->destroy(&shown.gameObject());
  frames(1);
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), nullptr);
}

// A component class described by hand, outside the registry's numbering.
class HandDescribed : public Component {
 public:
  const ClassInfo& classInfo() const override {
    static const ClassInfo info = [] {
      ClassInfo i;
      i.name = "HandDescribed";
      return i;
    }();
    return info;
  }
};

TEST_F(SceneTest, LookupByTypeFindsTheClassAndItsSubclassesWhateverWasAskedBefore) {
  GameObject* circle = scene->createObject("circle");
  auto& round = circle->addComponent<CircleCollider2D>();
  auto& circleTracer = circle->addComponent<Tracer>();
  GameObject* box = scene->createObject("box");
  auto& square = box->addComponent<BoxCollider2D>();
  GameObject* plain = scene->createObject("plain");
  auto& plainTracer = plain->addComponent<Tracer>();
  auto& hand = plain->addComponent<HandDescribed>();
  GameObject* both = scene->createObject("both");
  auto& first = both->addComponent<BoxCollider2D>();
  auto& second = both->addComponent<CircleCollider2D>();

  // In this order, each answer is the first one of its class and type: a wrong answer learnt
  // from one class would show on the next.
  struct Case {
    const char* what;
    const void* found;
    const void* expected;
  };
  const Case cases[] = {
      {"a base on a subclass", circle->getComponent<Collider2D>(), &round},
      {"a base on an unrelated class", plain->getComponent<Collider2D>(), nullptr},
      {"a base on another subclass", box->getComponent<Collider2D>(), &square},
      {"a sibling class", circle->getComponent<BoxCollider2D>(), nullptr},
      {"the class itself", box->getComponent<BoxCollider2D>(), &square},
      {"past a component of another class", circle->getComponent<Tracer>(), &circleTracer},
      {"the first of several", both->getComponent<Collider2D>(), &first},
      {"a const type", plain->getComponent<const Tracer>(), &plainTracer},
      {"a class outside the registry", plain->getComponent<HandDescribed>(), &hand},
      {"a registered class on one outside it", plain->getComponent<Tracer>(), &plainTracer},
      {"Component itself", box->getComponent<Component>(), &square},
      {"again, from the table", circle->getComponent<Collider2D>(), &round},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
  EXPECT_EQ(both->getComponents<Collider2D>(), (std::vector<Collider2D*>{&first, &second}));
  EXPECT_TRUE(plain->getComponents<Collider2D>().empty());
}

TEST_F(SceneTest, RoutinesStepOncePerFrameUntilDone) {
  auto& t = tracer("t");
  int steps = 0;
  t.startRoutine([&] { return ++steps == 3; });
  frames(5);
  EXPECT_EQ(steps, 3);
  // State kept inside the routine itself survives from frame to frame.
  int seen = 0;
  t.startRoutine([n = 0, &seen]() mutable {
    seen = ++n;
    return n == 4;
  });
  frames(6);
  EXPECT_EQ(seen, 4);
  int orphan = 0;
  auto& u = tracer("u");
  u.startRoutine([&] { ++orphan; return false; });
  frames(2);
  scene->destroy(&u.gameObject());
  frames(3);
  EXPECT_EQ(orphan, 3) << "a routine ends with its object";
}

TEST_F(SceneTest, DueOperationsRunInDueOrderAndEqualTimesInScheduleOrder) {
  auto& x = scene->createObject("x")->addComponent<Clock>();
  auto& y = scene->createObject("y")->addComponent<Clock>();
  x.tag = "x";
  y.tag = "y";
  frames(1);
  // 0.05 s = 12 frames, 0.1 s = 24, 0.2 s = 48 (after frame 1).
  x.invoke("a", 0.1f);
  y.invoke("a", 0.05f);
  x.invoke("b", 0.1f);
  y.invoke("b", 0.1f);
  x.invoke("c", 0.2f);
  y.invoke("nope", 0.1f);  // no such operation: reported when due, the others still run
  ::testing::internal::CaptureStderr();
  frames(60);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(events, (std::vector<std::string>{"y.a@13", "x.a@25", "x.b@25", "y.b@25", "x.c@49"}));
  EXPECT_NE(err.find("scheduled operation \"nope\" is not an operation of Clock (object \"y\")"), std::string::npos)
      << err;
  EXPECT_FALSE(y.isInvoking(""));
}

TEST_F(SceneTest, AnOperationScheduledWhileOperationsRunWaitsForTheNextFrame) {
  auto& c = scene->createObject("c")->addComponent<Clock>();
  frames(1);
  c.invoke("again", 0);
  frames(3);
  // Once per frame, not over and over within one: what it schedules is due at once but waits.
  EXPECT_EQ(events, (std::vector<std::string>{"c.again@2", "c.again@3", "c.a@3", "c.again@4", "c.a@4"}));
}

TEST_F(SceneTest, CancelTakesExactlyWhatItNames) {
  auto& x = scene->createObject("x")->addComponent<Clock>();
  auto& y = scene->createObject("y")->addComponent<Clock>();
  x.tag = "x";
  y.tag = "y";
  frames(1);
  for (float d : {0.1f, 0.2f}) {
    x.invoke("a", d);
    x.invoke("b", d);
    y.invoke("a", d);
  }
  x.cancelInvoke("a");  // both of x's "a", nothing of y's, nothing else of x's
  EXPECT_FALSE(x.isInvoking("a"));
  EXPECT_TRUE(x.isInvoking("b"));
  EXPECT_TRUE(y.isInvoking("a"));
  // Names that are no operation are told apart too.
  x.invoke("nope", 0.1f);
  x.invoke("nada", 0.1f);
  x.cancelInvoke("nope");
  EXPECT_FALSE(x.isInvoking("nope"));
  EXPECT_TRUE(x.isInvoking("nada"));
  x.cancelInvoke("nada");
  EXPECT_FALSE(x.isInvoking("nada"));
  x.invoke("a", 0.3f);  // scheduling again after a cancel works
  frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"x.b@25", "y.a@25"}));
  y.cancelInvoke();  // everything of y
  EXPECT_FALSE(y.isInvoking(""));
  EXPECT_TRUE(x.isInvoking("a"));
  frames(50);
  EXPECT_EQ(events, (std::vector<std::string>{"x.b@25", "y.a@25", "x.b@49", "x.a@73"}));
}

TEST_F(SceneTest, SingleInstanceLookupIsTheFirstLiveOneInCreationOrder) {
  auto* older = scene->createObject("older");
  auto& newer = tracer("newer");
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), &newer);
  auto& late = older->addComponent<Tracer>();  // added later, but to the older object
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), &late);
  EXPECT_EQ(scene->findObjectOfType("Tracer"), &late) << "by name, the same";
  EXPECT_EQ(scene->findObjectsOfType<Tracer>(), (std::vector<Tracer*>{&late, &newer}));
  older->setSleeping(true);
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), &newer) << "a sleeping object is not live";
  older->setSleeping(false);
  EXPECT_EQ(scene->findObjectOfType("NoSuchClass"), nullptr);

  // Many come and go (the index drops the removed ones in batches): lookups stay right.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 600; ++i) crowd.push_back(&tracer("crowd").gameObject());
  scene->destroy(older);
  for (int i = 0; i < 599; ++i) scene->destroy(crowd[i]);
  frames(1);
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), &newer);
  scene->destroy(&newer.gameObject());
  frames(1);
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), crowd.back()->getComponent<Tracer>());
  EXPECT_EQ(scene->findObjectsOfType<Tracer>().size(), 1u);
}

TEST_F(SceneTest, SleepingObjectsAreOutOfPlayUntilTheyWake) {
  auto* o = scene->createObject("o", nullptr, false);
  o->addComponent<Rigidbody2D>().setGravityScale(0);
  o->addComponent<CircleCollider2D>();
  o->addComponent<Tracer>().tag = "o";
  tracer("child", o);
  o->setSleeping(true);
  scene->finishConstruction(o);
  frames(3);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(count("o.awake") + count("child.awake") + count("o.update") + count("child.update"), 0);
  EXPECT_EQ(o->getComponent<Rigidbody2D>()->body(), nullptr) << "no body while asleep";
  EXPECT_EQ(scene->physics().overlapCircle({0, 0}, 0.1f, LayerMask::all()), nullptr);
  EXPECT_EQ(scene->findObjectOfType<Tracer>(), nullptr);

  o->setSleeping(false);
  frames(1);
  EXPECT_EQ(count("o.start"), 1);
  EXPECT_EQ(count("child.update"), 1);
  EXPECT_NE(scene->physics().overlapCircle({0, 0}, 0.1f, LayerMask::all()), nullptr);

  // Its own active flag stays as it was; an object kept awake never sleeps.
  auto* off = scene->createObject("off");
  off->setActive(false);
  off->setSleeping(true);
  off->setSleeping(false);
  EXPECT_FALSE(off->activeInHierarchy());
  auto* spawner = scene->createObject("spawner");
  spawner->setKeepAwake(true);
  spawner->setSleeping(true);
  EXPECT_FALSE(spawner->sleeping());
  o->setSleeping(true);
  o->setKeepAwake(true);
  EXPECT_TRUE(o->activeInHierarchy()) << "keeping an object awake wakes it";
}

// The update order stays the full walk of the hierarchy (roots in creation order, each depth
// first) whatever happens between frames, though the scene keeps its lists up to date instead
// of walking every object again.
TEST_F(SceneTest, UpdateOrderIsTheHierarchyOrderWhateverChanges) {
  std::vector<GameObject*> all;
  auto make = [&](GameObject* parent) {
    auto* o = scene->createObject("o", parent);
    o->addComponent<Ticker>().tag = std::to_string(all.size());
    all.push_back(o);
  };
  for (int i = 0; i < 60; ++i) make(i % 3 == 2 ? all[i - 1] : nullptr);
  std::function<void(GameObject*, std::vector<std::string>&)> walk = [&](GameObject* o, std::vector<std::string>& out) {
    if (!o->activeInHierarchy()) return;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<Ticker*>(c.get())) out.push_back(t->tag);
    for (Transform* ch : o->transform().children()) walk(&ch->gameObject(), out);
  };
  uint32_t seed = 7;
  auto pick = [&](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 8) % n);
  };
  for (int round = 0; round < 300; ++round) {
    GameObject* some = all[pick(all.size())];
    for (int change = 0; change < 4; ++change, some = all[pick(all.size())]) {
      if (some->isDestroyed()) continue;
      switch (pick(7)) {
        case 0: make(nullptr); break;
        case 1: make(some); break;
        case 2: scene->destroy(some); break;
        case 3: some->setActive(!some->activeSelf()); break;
        case 4: some->setSleeping(!some->sleeping()); break;
        case 5: {
          GameObject* other = all[pick(all.size())];
          some->transform().setParent(other->isDestroyed() || pick(3) == 0 ? nullptr : &other->transform());
          break;
        }
        case 6: some->addComponent<Ticker>().tag = std::to_string(all.size()) + "+"; break;
      }
    }
    // What is live now runs in the next frame (what was added starts first; what was removed
    // goes at the frame's end).
    std::vector<std::string> expected;
    for (GameObject* o : scene->roots()) walk(o, expected);
    events.clear();
    frames(1);
    std::vector<std::string> fixed, updated;
    for (const auto& e : events) (e[0] == 'f' ? fixed : updated).push_back(e.substr(2));
    ASSERT_EQ(updated, expected) << "round " << round;
    ASSERT_EQ(fixed, expected) << "round " << round;
  }
}

TEST(TransformTest, MirrorParentAndWorldPositions) {
  Engine engine;
  Scene scene(engine, "t");
  auto* parent = scene.createObject("parent");
  auto* child = scene.createObject("child", parent);
  child->transform().setLocalPosition({2, 1, 0});
  parent->transform().setPosition({10, 5, 0});
  EXPECT_EQ(child->transform().position(), Vec3(12, 6, 0));

  parent->transform().setLocalEulerAngles({0, 180, 0});  // facing left
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 8, 1e-5);
  EXPECT_NEAR(p.y, 6, 1e-5);
  EXPECT_TRUE(parent->transform().isMirrored());
  EXPECT_TRUE(child->transform().isMirrored());
  EXPECT_NEAR(parent->transform().right().x, -1, 1e-5);

  parent->transform().setLocalEulerAngles({0, 0, 180});  // a half turn is not a mirror
  EXPECT_FALSE(parent->transform().isMirrored());

  // Re-parenting keeps the world position; detaching too.
  parent->transform().setLocalEulerAngles({});
  parent->transform().setLocalScale({2, 2, 1});
  EXPECT_EQ(child->transform().position(), Vec3(14, 7, 0));
  child->transform().setParent(nullptr);
  EXPECT_EQ(child->transform().position(), Vec3(14, 7, 0));
  child->transform().setParent(&parent->transform());
  EXPECT_EQ(child->transform().position(), Vec3(14, 7, 0));
  EXPECT_EQ(child->transform().localPosition(), Vec3(2, 1, 0));
}

TEST(TransformTest, RotateTurnsAboutOwnZ) {
  Engine engine;
  Scene scene(engine, "t");
  auto* o = scene.createObject("o");
  o->transform().setLocalEulerAngles({0, 180, 0});
  o->transform().rotate({0, 0, 90});
  EXPECT_EQ(o->transform().localEulerAngles(), Vec3(0, 180, 90));
}

}  // namespace
}  // namespace bh
