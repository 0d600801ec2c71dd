// The component registry: every registered class builds and reads back every field, shared
// base-class fields reach the right member of every subclass, and a class or field name given
// twice is refused instead of replacing the first.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ComponentReference.h"
#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "support/GameTest.h"

namespace bh {

// A class of its own for the reference and duplicate checks (never registered globally).
class RegistrySample : public Component {
  BH_COMPONENT(RegistrySample)
 public:
  float speed = 0.1f;
  int hits = 0;
  void reset() { hits = 0; }

 private:
  bool seen_ = false;
};
void RegistrySample::describe(ClassBuilder<RegistrySample>& c) {
  c.summary("A sample class.")
      .field("speed", &RegistrySample::speed, "units/s")
      .state("seen", &RegistrySample::seen_, "the sample was seen")
      .shownState("pace", [](const RegistrySample& r) { return Vec2(r.speed, 0); }, "`speed` along x")
      .field("hits", &RegistrySample::hits)
      .op("reset", &RegistrySample::reset, "clears `hits` | to 0");
}
// Deliberately no BH_REGISTER_COMPONENT: the tests add it to a Registry of their own.
const ClassInfo& RegistrySample::classInfo() const { return Registry::get<RegistrySample>(); }

namespace {

// Resolves what the data names at once, in the scene the test built.
class ImmediateContext final : public LoadContext {
 public:
  explicit ImmediateContext(Engine& e) : engine_(e) {}
  void resolveObject(const std::string& ref, std::function<std::string(GameObject*)> assign) override {
    GameObject* o = engine_.scene()->findPath(ref);
    if (!o) fail("no object " + ref);
    if (std::string err = assign(o); !err.empty()) fail(err);
  }
  const Template* templ(const std::string& name) override {
    std::string err;
    const Template* t = loadTemplate(engine_, name, &err);
    if (!t) fail(err);
    return t;
  }
  Sprite sprite(const std::string& id) override {
    std::string err;
    const SpriteAsset* a = engine_.assets().sprite(id, &err);
    if (!a) fail(err);
    return Sprite{a};
  }
  AudioClip audioClip(const std::string& id) override {
    std::string err;
    const AudioClipAsset* a = engine_.assets().audioClip(id, &err);
    if (!a) fail(err);
    return AudioClip{a};
  }
  [[noreturn]] void fail(const std::string& message) override { throw LoadError(message); }

 private:
  Engine& engine_;
};

using RegistryTest = testing::GameTest;

TEST_F(RegistryTest, EveryClassBuildsAndReadsBackEveryField) {
  Scene& s = newScene();
  std::vector<Component*> made;
  for (const ClassInfo* info : Registry::instance().classes()) {
    ASSERT_TRUE(info->create) << info->name;
    made.push_back(&s.createObject(info->name)->addComponent(*info));
  }
  frames(3);  // awake, start and a few updates of each class on its own
  ASSERT_EQ(engine->sceneError(), "");

  ImmediateContext ctx(*engine);
  for (Component* c : made) {
    const ClassInfo& info = c->classInfo();
    std::set<std::string> names;
    for (const FieldInfo& f : info.fields) {
      SCOPED_TRACE(info.name + "." + f.name);
      EXPECT_TRUE(names.insert(f.name).second);
      EXPECT_FALSE(f.typeName.empty());
      Json value = f.write(c);
      // What a field writes, it reads back as the same value: replays print it, data holds it.
      if (!f.readOnly) {
        EXPECT_NO_THROW(f.read(c, value, ctx)) << value.dump();
        EXPECT_EQ(f.write(c), value);
      }
    }
    for (const OpInfo& o : info.ops) EXPECT_TRUE(o.call) << info.name << "." << o.name;
  }
}

TEST_F(RegistryTest, SharedBaseFieldsReachTheMemberOfEverySubclass) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Shapes");
  ImmediateContext ctx(*engine);
  for (const char* cls : {"BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D"}) {
    SCOPED_TRACE(cls);
    const ClassInfo* info = Registry::instance().find(cls);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->base ? info->base->name : "", "Collider2D");
    const FieldInfo* offset = info->field("offset");
    const FieldInfo* trigger = info->field("isTrigger");
    ASSERT_TRUE(offset && trigger);
    EXPECT_EQ(offset->declaredBy, "Collider2D");
    auto& c = static_cast<Collider2D&>(o->addComponent(*info));
    offset->read(&c, Json::array({1.5, -2}), ctx);
    trigger->read(&c, true, ctx);
    EXPECT_EQ(c.offset, Vec2(1.5f, -2));
    EXPECT_TRUE(c.isTrigger);
    EXPECT_EQ(offset->write(&c), Json::array({1.5, -2.0}));
  }
  // Declared once: every collider's copy runs the same reader as the base's own.
  EXPECT_EQ(Registry::base<Collider2D>().fields.size(), 2u);
}

TEST(RegistryNames, ADuplicateClassOrMemberIsRefusedWithTheReason) {
  Registry r;
  const ClassInfo& sample = Registry::get<RegistrySample>();
  EXPECT_EQ(r.add(&sample), "");
  EXPECT_EQ(r.add(&sample), "") << "the same class registered from two places is one class";
  ClassInfo impostor;
  impostor.name = "RegistrySample";
  std::string why = r.add(&impostor);
  EXPECT_NE(why.find("two component classes are named \"RegistrySample\""), std::string::npos) << why;
  EXPECT_EQ(r.find("RegistrySample"), &sample) << "the first registration stays";

  struct Case {
    const char* what;
    void (*describe)(ClassBuilder<RegistrySample>&);
    const char* expected;
  };
  const Case cases[] = {
      {"field twice",
       [](ClassBuilder<RegistrySample>& c) { c.field("speed", &RegistrySample::speed).field("speed", &RegistrySample::hits); },
       "field \"speed\" is declared twice"},
      {"field and state of one name",
       [](ClassBuilder<RegistrySample>& c) { c.field("hits", &RegistrySample::hits).state("hits", &RegistrySample::speed); },
       "field \"hits\" is declared twice"},
      {"operation twice",
       [](ClassBuilder<RegistrySample>& c) { c.op("reset", &RegistrySample::reset).op("reset", &RegistrySample::reset); },
       "operation \"reset\" is declared twice"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClassInfo info;
    info.name = "Twice";
    ClassBuilder<RegistrySample> b(info);
    k.describe(b);
    ASSERT_EQ(info.problems.size(), 1u);
    EXPECT_EQ(info.problems[0], k.expected);
    std::string refused = r.add(&info);
    EXPECT_NE(refused.find("Twice is described wrongly: " + std::string(k.expected)), std::string::npos) << refused;
    EXPECT_EQ(r.find("Twice"), nullptr);
  }

  // A subclass may not declare again what its base declares for it.
  ClassInfo box;
  box.name = "Box";
  ClassBuilder<BoxCollider2D>(box).base<Collider2D>().field("offset", &BoxCollider2D::size);
  EXPECT_EQ(box.problems, std::vector<std::string>{"field \"offset\" is declared twice (Collider2D declares it already)"});
}

TEST(RegistryShownState, PrintsWhatTheMembersHoldNow) {
  RegistrySample sample;
  const FieldInfo* pace = Registry::get<RegistrySample>().field("pace");
  ASSERT_NE(pace, nullptr);
  EXPECT_TRUE(pace->readOnly);
  sample.speed = -6;
  EXPECT_EQ(pace->write(static_cast<const Component*>(&sample)), Json::array({-6.0f, 0.0f}));
  sample.speed = 2.5f;
  EXPECT_EQ(pace->write(static_cast<const Component*>(&sample)), Json::array({2.5f, 0.0f})) << "worked out, not kept";
}

TEST(RegistryNamesDeathTest, ARefusedRegistrationStopsTheProgramAtStartUp) {
  ClassInfo second;
  second.name = "Player";  // the game's own class of that name is registered already
  EXPECT_EXIT(registerOrExit(second), ::testing::ExitedWithCode(EXIT_FAILURE),
              "component registry: two component classes are named \"Player\"");
}

TEST(ComponentReference, ListsKindsDefaultsAndMeaningsAndNamesWhatIsMissing) {
  Registry r;
  ASSERT_EQ(r.add(&Registry::get<RegistrySample>()), "");
  std::vector<std::string> problems;
  std::string doc = componentReference(r, &problems);
  for (const char* line : {
           "## RegistrySample\n\nA sample class.\n",
           "| `speed` | float | `0.1` | authored | units/s |",  // as authors write it, not 0.10000000149
           "| `seen` | bool | `false` | read-only | the sample was seen |",
           "| `pace` | vec2 | `[0.1, 0]` | read-only | `speed` along x |",
           "| `reset` | clears `hits` \\| to 0 |",  // a bar would end the cell
       })
    EXPECT_NE(doc.find(line), std::string::npos) << "missing " << line << " in\n" << doc;
  EXPECT_EQ(problems, std::vector<std::string>{"RegistrySample.hits has no meaning: give it one in RegistrySample::describe()"});
}

}  // namespace
}  // namespace bh
