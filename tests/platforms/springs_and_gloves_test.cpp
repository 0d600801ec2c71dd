// Scenario tests of the trampoline and the boxing glove: what their push leaves of the hero's
// speed in each direction, how they turn to face it, and their one-shot animations.
#include <cmath>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "hazards/BoxingGlove.h"
#include "platforms/Trampoline.h"
#include "support/MoverScene.h"

namespace bh::testing {
namespace {

struct PushTest : MoverTest {
  // A body standing in for the hero: the hero's layer and collider, no gravity, its Player
  // switched off so that nothing but the push changes its velocity.
  Rigidbody2D& standIn(Vec2 at, float mass = 1) {
    GameObject* o = scene().createObject("Hero", nullptr, false);
    o->setLayer(9);
    o->transform().setPosition({at.x, at.y, 0});
    body = &o->addComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->mass = mass;
    o->addComponent<CapsuleCollider2D>().size = {0.8f, 0.9f};
    hero = &o->addComponent<Player>();
    hero->rb = body;
    hero->setEnabled(false);
    scene().finishConstruction(o);
    return *body;
  }
  int frameIndex(const Component& c) { return state<int>(c, "frameIndex"); }
};

TEST_F(PushTest, TrampolineCancelsTheVerticalSpeedBeforeItsImpulseOf18) {
  struct Case {
    TrampolineDirection dir;
    float turnedZ;
    Vec2 after;  // from a velocity of (2, -9)
  } cases[] = {
      {TrampolineDirection::up, 0, {2, 18}},
      {TrampolineDirection::left, 90, {2 - 18, 0}},
      {TrampolineDirection::right, 270, {2 + 18, 0}},
  };
  for (const Case& k : cases) {
    newScene();
    auto& spring = placed<Trampoline>("trampoline", {0, 0, 0});
    spring.dir = k.dir;
    Rigidbody2D& rb = standIn({-3, 0});
    frames(1);
    EXPECT_FLOAT_EQ(spring.transform().localEulerAngles().z, k.turnedZ);
    rb.setVelocity({2, -9});
    hero->transform().setPosition({0, 0, 0});  // into the spring's zone
    frames(1);
    EXPECT_NEAR(rb.velocity().x, k.after.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, k.after.y, 1e-4f);
  }
}

TEST_F(PushTest, HeroThrownByAnUpSpringLeavesAsFastWhateverItsFall) {
  float leaving[2] = {};
  const float drops[2] = {0.6f, 6.0f};  // stepping on, and falling from high up
  for (int i = 0; i < 2; ++i) {
    newScene();
    ground(-5, 5);
    auto& spring = placed<Trampoline>("trampoline", {0, 0.5f, 0});
    spawnHero({0, drops[i]});
    ASSERT_LT(until([&] { return frameIndex(spring) != 0; }, 960), 960);
    leaving[i] = body->velocity().y;
  }
  EXPECT_FLOAT_EQ(leaving[0], 18.0f);
  EXPECT_FLOAT_EQ(leaving[1], 18.0f);
  EXPECT_GT(audio().playCount("spring"), 0);
}

TEST_F(PushTest, SpringAnimationPlaysOnceAndAPushMidwayStartsItAgain) {
  auto& spring = placed<Trampoline>("trampoline", {0, 0, 0});
  standIn({-3, 0});
  frames(1);
  auto pushNow = [&] {
    hero->transform().setPosition({-3, 0, 0});
    frames(1);
    hero->transform().setPosition({0, 0, 0});
    body->setVelocity({0, 0});
    frames(1);
  };
  pushNow();
  EXPECT_EQ(frameIndex(spring), 1);
  frames(12);
  EXPECT_EQ(frameIndex(spring), 2);
  frames(12);
  EXPECT_EQ(frameIndex(spring), 3);
  frames(12);
  EXPECT_EQ(frameIndex(spring), 0) << "back at rest after the last frame";
  frames(60);
  EXPECT_EQ(frameIndex(spring), 0) << "and stays there";

  pushNow();
  frames(12);  // frame 2 shows
  pushNow();   // a second push: from frame 0 again, and the steps already scheduled run on too
  EXPECT_EQ(frameIndex(spring), 1);
  frames(12);
  EXPECT_EQ(frameIndex(spring), 3) << "two chains of steps advance it";

  spring.anim.resize(1);  // a single frame never schedules a step
  frames(60);
  pushNow();
  EXPECT_EQ(frameIndex(spring), 0);
  EXPECT_FALSE(spring.isInvoking("bounceFrame"));
}

TEST_F(PushTest, GloveTurnsToItsDirectionAndPunchesAlongTheWorldsAxes) {
  struct Case {
    GloveDirection direction;
    float turnedZ;
    Vec2 hero;   // where the stand-in waits, in the probe's reach
    Vec2 after;  // from a velocity of (3, 4), jumpForce 10
  } cases[] = {
      {GloveDirection::up, 0, {0, 0.6f}, {3, 10}},
      {GloveDirection::down, 180, {0, -0.6f}, {3, -5}},
      {GloveDirection::left, 90, {-0.6f, 0}, {-10, 4}},
      {GloveDirection::right, -90, {0.6f, 0}, {10, 4}},
  };
  for (const Case& k : cases) {
    newScene();
    auto& glove = placed<BoxingGlove>("boxing_glove", {0, 0, 0});
    glove.direction = k.direction;
    glove.jumpForce = 10;
    Rigidbody2D& rb = standIn({20, 0});
    frames(1);
    EXPECT_FLOAT_EQ(glove.transform().eulerAngles().z, k.turnedZ);
    rb.setVelocity({3, 4});
    hero->transform().setPosition({k.hero.x, k.hero.y, 0});
    frames(1);  // the probe runs in the physics step of the next frame
    EXPECT_EQ(frameIndex(glove), 0);
    frames(1);
    EXPECT_EQ(frameIndex(glove), 1) << "punched";
    EXPECT_NEAR(rb.velocity().x, k.after.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, k.after.y, 1e-4f);
  }
}

TEST_F(PushTest, GloveMidPunchDoesNotPunchAgainButDoesOnceReady) {
  auto& glove = placed<BoxingGlove>("boxing_glove", {0, 0, 0});
  glove.speed = 0.05f;  // four sprites: ready again 0.15 s (36 frames) after a punch
  standIn({0, 0.6f}, 1e6f);  // heavy enough to stay in reach
  int punches = 0, lastIndex = 0, secondAt = -1;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    int now = frameIndex(glove);
    if (now == 1 && lastIndex == 0) {
      ++punches;
      if (punches == 2) secondAt = i;
    }
    lastIndex = now;
  }
  EXPECT_EQ(punches, 2) << "one punch, then the next only after its animation";
  EXPECT_GE(secondAt, 36);
  EXPECT_LE(secondAt, 38);
  EXPECT_EQ(audio().playCount("punch"), 2);

  glove.sprites.resize(1);  // never in a punching state: it punches in every step
  frames(60);
  const int before = audio().playCount("punch");
  frames(60);
  EXPECT_EQ(audio().playCount("punch") - before, 60);
}

}  // namespace
}  // namespace bh::testing
