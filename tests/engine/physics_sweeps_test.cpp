// Continuous collision with the clear sweeps left out: every scene plays the same, to the bit,
// as with Box2D sweeping every contact, while resting and walking bodies skip their sweeps and
// fast ones still do not pass through thin walls.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

// Notes every contact event its object hears, with the frame it came in.
class SweepEventLog : public Component {
  BH_COMPONENT(SweepEventLog)
 public:
  std::vector<std::string>* log = nullptr;
  int* frame = nullptr;
  void onCollisionEnter(const Collision2D& c) override { note("enter", c); }
  void onCollisionStay(const Collision2D& c) override { note("stay", c); }
  void onCollisionExit(const Collision2D& c) override { note("exit", c); }

 private:
  void note(const char* kind, const Collision2D& c) {
    log->push_back(std::to_string(*frame) + " " + gameObject().name() + " " + kind + " " + c.gameObject->name());
  }
};
void SweepEventLog::describe(ClassBuilder<SweepEventLog>&) {}
BH_REGISTER_COMPONENT(SweepEventLog)

namespace {

// One scene of a case, built and driven the same way with the sweeps skipped or not.
struct SweepScene {
  Engine engine;
  Scene scene{engine, "sweeps"};
  std::vector<Rigidbody2D*> bodies;
  std::vector<std::string> events;
  int frame = 0;
  int leftOut = 0;  // contacts kept out of the sweeps, over the whole run

  explicit SweepScene(bool skip) { scene.physics().setSkipClearSweeps(skip); }

  GameObject* solid(const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = scene.createObject(name, nullptr, false);
    o->transform().setPosition({pos.x, pos.y, 0});
    o->addComponent<BoxCollider2D>().size = size;
    scene.finishConstruction(o);
    return o;
  }
  // A body whose shape `shape` adds; it logs what it touches.
  Rigidbody2D& body(const std::string& name, Vec2 pos, BodyType type, const std::function<void(GameObject&)>& shape,
                    bool fixedRotation = true) {
    GameObject* o = scene.createObject(name, nullptr, false);
    o->transform().setPosition({pos.x, pos.y, 0});
    shape(*o);
    auto& rb = o->addComponent<Rigidbody2D>();
    rb.bodyType = type;
    rb.fixedRotation = fixedRotation;
    rb.gravityScale = type == BodyType::Dynamic ? 2.5f : 0.0f;
    auto& log = o->addComponent<SweepEventLog>();
    log.log = &events;
    log.frame = &frame;
    scene.finishConstruction(o);
    bodies.push_back(&rb);
    return rb;
  }
  void run(int frames, const std::function<void(SweepScene&)>& drive) {
    for (int i = 0; i < frames; ++i, ++frame) {
      drive(*this);
      scene.runFrame();
      leftOut += scene.physics().sweepsLeftOut();
      trace.push_back(snapshot());
    }
  }
  // Every body's placement and velocity after a frame, as raw bits.
  std::vector<uint32_t> snapshot() const {
    std::vector<uint32_t> out;
    auto put = [&](float f) {
      uint32_t u;
      std::memcpy(&u, &f, sizeof u);
      out.push_back(u);
    };
    for (Rigidbody2D* rb : bodies) {
      Vec3 p = rb->transform().position();
      put(p.x), put(p.y), put(rb->transform().eulerAngles().z);
      put(rb->velocity().x), put(rb->velocity().y);
    }
    return out;
  }
  std::vector<std::vector<uint32_t>> trace;
};

void circle(GameObject& o, float r) { o.addComponent<CircleCollider2D>().radius = r; }

struct SweepCase {
  const char* name;
  int frames;
  std::function<void(SweepScene&)> build;
  std::function<void(SweepScene&)> drive;
  bool someLeftOut;  // resting or slow bodies: their sweeps are skipped
  std::function<void(SweepScene&)> check;  // what must hold in both (may be empty)
};

// Walkers pace a floor of several boxes (seams between them) and turn at its walls.
void walkerFloor(SweepScene& s) {
  for (int i = 0; i < 4; ++i) s.solid("floor" + std::to_string(i), {2.5f + 5.0f * i, -0.5f}, {5, 1});
  s.solid("left wall", {-0.5f, 1}, {1, 2});
  s.solid("right wall", {20.5f, 1}, {1, 2});
  for (int i = 0; i < 6; ++i) s.body("walker" + std::to_string(i), {1.5f + 3.0f * i, 0.5f}, BodyType::Dynamic, [](GameObject& o) { circle(o, 0.45f); });
}
void paceWalkers(SweepScene& s) {
  for (Rigidbody2D* rb : s.bodies) {
    const float x = rb->position().x;
    const float dir = rb->velocity().x < 0 ? (x < 0.6f ? 1.0f : -1.0f) : (x > 19.4f ? -1.0f : 1.0f);
    rb->setVelocity({dir * 1.5f, rb->velocity().y});
  }
}

const SweepCase kSweepCases[] = {
    {"walkers on a seamed floor", 600, walkerFloor, paceWalkers, true, {}},
    {"capsules drop from many heights, land, run into a wall and jump", 480,
     [](SweepScene& s) {
       s.solid("floor", {0, -0.5f}, {40, 1});
       s.solid("wall", {16.5f, 1.5f}, {1, 3});
       for (int i = 0; i < 12; ++i)
         s.body("hero" + std::to_string(i), {-15.0f + 2.5f * i, 0.6f + 0.37f * i * i}, BodyType::Dynamic, [](GameObject& o) {
           auto& c = o.addComponent<CapsuleCollider2D>();
           c.size = {0.8f, 0.9f};
           c.offset = {0, -0.05f};
         });
     },
     [](SweepScene& s) {
       for (size_t i = 0; i < s.bodies.size(); ++i) {
         Rigidbody2D& hero = *s.bodies[i];
         // Faster and faster into the wall: the fast ones reach it mid-step, and their sweeps
         // find the impact.
         if (s.frame > 100 + 10 * static_cast<int>(i)) hero.setVelocity({6.0f + 1.5f * i, hero.velocity().y});
         if (s.frame == 300 + 7 * static_cast<int>(i)) hero.addImpulse({0, 12});
       }
     },
     true, {}},
    {"a fast ball is stopped by a thin wall", 120,
     [](SweepScene& s) {
       s.solid("thin wall", {5, 0}, {0.05f, 4});
       s.body("ball", {0, 0}, BodyType::Dynamic, [](GameObject& o) { circle(o, 0.2f); }).gravityScale = 0;
     },
     [](SweepScene& s) {
       if (s.frame == 0) s.bodies[0]->setVelocity({150, 0});  // 0.6 units a step, through 0.05 units of wall
     },
     false, [](SweepScene& s) { EXPECT_LT(s.bodies[0]->position().x, 5.0f); }},
    {"a box rides a platform that moves sideways and up", 480,
     [](SweepScene& s) {
       s.solid("floor", {0, -3.5f}, {30, 1});
       s.body("platform", {0, 0}, BodyType::Kinematic, [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {4, 0.5f}; });
       s.body("crate", {0, 1}, BodyType::Dynamic, [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {1, 1}; });
     },
     [](SweepScene& s) {
       const float t = static_cast<float>(s.frame) / 240.0f;
       s.bodies[0]->setVelocity({t < 1 ? 2.0f : -2.0f, t < 1.5f ? 0.0f : 1.0f});
     },
     true, [](SweepScene& s) { EXPECT_GT(s.bodies[1]->position().y, s.bodies[0]->position().y); }},
    {"a thin kinematic paddle crosses a resting crate within one step", 120,
     [](SweepScene& s) {
       s.solid("floor", {0, -0.5f}, {20, 1});
       s.body("crate", {0, 0.5f}, BodyType::Dynamic, [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {1, 1}; });
       s.body("paddle", {-0.65f, 0.5f}, BodyType::Kinematic, [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {0.2f, 0.6f}; });
     },
     [](SweepScene& s) {
       // From just left of the crate to past its right side in one step: only the sweep meets it.
       s.bodies[1]->setVelocity({s.frame == 60 ? 400.0f : 0.0f, 0});
     },
     true, [](SweepScene& s) { EXPECT_GT(s.bodies[0]->position().x, 0.1f); }},
    {"a paddle from afar strikes resting crates downwards within one step", 120,
     [](SweepScene& s) {
       s.solid("floor", {0, -0.5f}, {40, 1});
       for (int i = 0; i < 6; ++i)
         s.body("crate" + std::to_string(i), {-5.0f + 2.0f * i, 0.5f}, BodyType::Dynamic,
                [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {1, 1}; });
       for (int i = 0; i < 6; ++i)
         s.body("paddle" + std::to_string(i), {-7.5f + 2.0f * i + 0.1f * i, 3.0f}, BodyType::Kinematic,
                [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {0.3f, 0.3f}; });
     },
     [](SweepScene& s) {
       // No contact with its crate when the step begins: Box2D pairs them after the discrete
       // solve, and the sweep then meets the crate and drives it into the floor.
       for (size_t i = 6; i < s.bodies.size(); ++i) s.bodies[i]->setVelocity(s.frame == 60 ? Vec2{600, -640} : Vec2{0, 0});
     },
     true, {}},
    {"a turning box tumbles off a step", 480,
     [](SweepScene& s) {
       s.solid("step", {0, -0.5f}, {4, 1});
       s.solid("floor", {5, -2.5f}, {10, 1});
       s.body("box", {1.8f, 0.6f}, BodyType::Dynamic, [](GameObject& o) { o.addComponent<BoxCollider2D>().size = {1, 1}; },
              false);
     },
     [](SweepScene& s) {
       if (s.frame == 0) s.bodies[0]->setVelocity({1.5f, 0});
     },
     false, [](SweepScene& s) { EXPECT_NE(s.bodies[0]->transform().eulerAngles().z, 0.0f); }},
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSweepsTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(PhysicsSweepsTest, SkippingClearSweepsChangesNothing) {
  const SweepCase& c = GetParam();
  SweepScene swept(false), skipped(true);
  for (SweepScene* s : {&swept, &skipped}) {
    c.build(*s);
    s->run(c.frames, c.drive);
    if (c.check) c.check(*s);
  }
  EXPECT_EQ(swept.leftOut, 0);
  if (c.someLeftOut) EXPECT_GT(skipped.leftOut, c.frames / 2);  // most steps skip some sweeps
  ASSERT_EQ(swept.trace.size(), skipped.trace.size());
  for (size_t f = 0; f < swept.trace.size(); ++f) ASSERT_EQ(swept.trace[f], skipped.trace[f]) << "frame " << f;
  EXPECT_EQ(swept.events, skipped.events);
  EXPECT_FALSE(skipped.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsSweepsTest, ::testing::ValuesIn(kSweepCases),
                         [](const ::testing::TestParamInfo<SweepCase>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
}  // namespace bh
