// Removed objects are freed at the end of the frame that removed them, after contact delivery,
// and nothing the scene keeps (update lists, the index by class, timers, routines, contact
// pairs) points into them afterwards: a scene that keeps making and removing objects stays the
// same size however long it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {
namespace {

int gAlive = 0;           // Churner components not yet freed
std::vector<std::string> gHeard;

// Counts its own instances, listens to everything the scene can call on it, and keeps its
// hooks busy: an update, a timer far in the future and a routine that never ends.
class Churner : public Component {
  BH_COMPONENT(Churner)
 public:
  Churner() { ++gAlive; }
  ~Churner() override { --gAlive; }
  std::string tag = "c";
  bool removeOnTouch = false;
  void start() override {
    invoke("late", 5.0f);
    startRoutine([this] {
      gHeard.push_back(tag + ".routine");
      return false;
    });
  }
  void update() override { gHeard.push_back(tag + ".update"); }
  void late() { gHeard.push_back(tag + ".late"); }
  void onTriggerEnter(Collider2D&) override {
    gHeard.push_back(tag + ".enter");
    if (removeOnTouch) destroy(&gameObject());
  }
  void onTriggerStay(Collider2D&) override { gHeard.push_back(tag + ".stay"); }
  void onTriggerExit(Collider2D&) override { gHeard.push_back(tag + ".exit"); }
};
void Churner::describe(ClassBuilder<Churner>& c) { c.field("tag", &Churner::tag).op("late", &Churner::late); }
BH_REGISTER_COMPONENT(Churner)

// Holds another object the way game code does, as a registered state.
class Holder : public Component {
  BH_COMPONENT(Holder)
 public:
  ObjectRef held;
  std::vector<ObjectRef> all;
};
void Holder::describe(ClassBuilder<Holder>& c) { c.state("held", &Holder::held).state("all", &Holder::all); }
BH_REGISTER_COMPONENT(Holder)

struct SceneMemoryTest : ::testing::Test {
  Engine engine;
  std::unique_ptr<Scene> scene;
  void SetUp() override {
    Scene::keepRemovedObjects(false);  // the rest of the test program keeps them for inspection
    scene = std::make_unique<Scene>(engine, "test");
    gAlive = 0;
    gHeard.clear();
  }
  void TearDown() override {
    scene.reset();
    Scene::keepRemovedObjects(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.time().time += engine.time().deltaTime();
      engine.time().frameCount++;
      scene->runFrame();
    }
  }
  // `trigger`: with a trigger box, on a floating body when `moving`, else on the static body.
  Churner& churner(const std::string& tag, Vec2 at = {}, bool trigger = false, bool moving = false) {
    GameObject* o = scene->createObject(tag);
    o->transform().setPosition({at.x, at.y, 0});
    auto& c = o->addComponent<Churner>();
    c.tag = tag;
    if (moving) o->addComponent<Rigidbody2D>().setGravityScale(0);
    if (trigger) {
      auto& box = o->addComponent<BoxCollider2D>();
      box.isTrigger = true;
      box.refresh();  // a shape set after awake takes effect through refresh
    }
    return c;
  }
  int heard(const std::string& what) const { return int(std::count(gHeard.begin(), gHeard.end(), what)); }
};

TEST_F(SceneMemoryTest, ObjectsMadeAndRemovedEveryFrameAreFreedAtTheEndOfThatFrame) {
  auto& holder = scene->createObject("holder")->addComponent<Holder>();
  churner("keeper");
  for (int f = 0; f < 300; ++f) {
    // Ten a frame, with a child each; every one removed three frames after it was made.
    for (int i = 0; i < 10; ++i) {
      Churner& c = churner("spawn");
      churner("part").gameObject().transform().setParent(&c.gameObject().transform());
      scene->destroy(&c.gameObject(), 2.5f / 240);
      holder.all.push_back(&c.gameObject());
    }
    holder.held = &scene->objects().back()->transform().parent()->gameObject();
    frames(1);
    // Once the first are due, as many go each frame as come.
    if (f < 2) continue;
    ASSERT_EQ(gAlive, 1 + 2 * 20) << "frame " << f << ": the keeper and two frames' worth of spawns";
    ASSERT_EQ(scene->objects().size(), 2u + 2 * 20);
  }
  frames(3);
  EXPECT_EQ(gAlive, 1) << "only the keeper is left";
  EXPECT_EQ(scene->objects().size(), 2u);
  EXPECT_EQ(scene->objectsCreated(), 2u + 300 * 20);
  EXPECT_EQ(holder.held.get(), nullptr) << "a hold on a freed object reads null";
  for (const ObjectRef& r : holder.all) ASSERT_EQ(r.get(), nullptr);
  const ClassInfo* info = Registry::instance().find("Holder");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->field("held")->write(&holder), Json(nullptr)) << "and writes as no object";
  EXPECT_EQ(scene->findObjectOfType<Churner>(), scene->find("keeper")->getComponent<Churner>());
  EXPECT_EQ(scene->findObjectsOfType<Churner>().size(), 1u);

  // Their timers and routines went with them: only the keeper's run.
  gHeard.clear();
  frames(5 * 240);
  EXPECT_EQ(heard("spawn.late") + heard("part.late"), 0);
  EXPECT_EQ(heard("keeper.late"), 1);
  EXPECT_EQ(heard("spawn.routine") + heard("spawn.update"), 0);
  EXPECT_EQ(heard("keeper.routine"), 5 * 240);
}

TEST_F(SceneMemoryTest, RemovalsDuringContactDeliveryAreFreedAfterItAndLeaveNoPairBehind) {
  // Two triggers meet; one removes itself when it hears the touch, in the middle of delivery.
  Churner& a = churner("a", {0, 0}, true, true);
  Churner& b = churner("b", {0.5f, 0}, true);
  a.removeOnTouch = true;
  ObjectRef ra = &a.gameObject();
  frames(1);
  frames(1);
  EXPECT_EQ(heard("a.enter"), 1);
  EXPECT_EQ(heard("b.enter"), 1) << "the partner still hears the touch that removed the other";
  EXPECT_EQ(ra.get(), nullptr) << "freed at the end of that frame";
  EXPECT_EQ(gAlive, 1);

  // The survivor hears nothing more from the freed one, and new partners work as before.
  gHeard.clear();
  frames(10);
  EXPECT_EQ(heard("b.stay") + heard("b.exit") + heard("b.enter"), 0);
  churner("c", {0.25f, 0}, true, true);
  frames(2);
  EXPECT_EQ(heard("b.enter"), 1);
  EXPECT_EQ(heard("c.enter"), 1);
  EXPECT_EQ(&b.gameObject(), scene->find("b"));
}

}  // namespace
}  // namespace bh
