// The camera rig: following the hero between bounds (and within a band in water), the shake,
// and the constant view width.
#include <string>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "player/Player.h"
#include "presentation/CameraConstant.h"
#include "presentation/CameraFollow.h"
#include "presentation/CameraShake.h"
#include "support/GameTest.h"

namespace bh {
namespace {

struct CameraTest : testing::GameTest {
  GameObject* camera = nullptr;
  CameraFollow* follow = nullptr;
  CameraShake* shaker = nullptr;
  GameObject* hero = nullptr;
  Player* player = nullptr;

  // "Main Camera" with the follow step and then the shake step; a hero without a body, moved
  // by hand (its controller has nothing to drive).
  void build(Vec3 start = {1, -18, -10}) {
    newScene();
    camera = scene().createObject("Main Camera");
    camera->addComponent<Camera>();
    follow = &camera->addComponent<CameraFollow>();
    follow->minX = -5;
    follow->maxX = 5;
    follow->y = -18;
    follow->minY = -3;
    follow->maxY = 3;
    follow->offset = {0, 1, -10};
    follow->newCoord = {start.x, start.y, 0};
    shaker = &camera->addComponent<CameraShake>();
    shaker->power = 0.5f;
    shaker->duration = 0.125f;
    hero = scene().createObject("Hero");
    hero->setLayer(9);
    player = &hero->addComponent<Player>();
    hero->transform().setPosition({start.x, start.y, 0});
    frames(1);
  }
  Vec3 cam() const { return camera->transform().position(); }
};

TEST_F(CameraTest, FollowsTheHerosXOnlyStrictlyBetweenTheBounds) {
  struct Case {
    float heroX, cameraX;
  };
  for (Case c : {Case{3, 3}, Case{-4.99f, -4.99f}, Case{-5, 1}, Case{5, 1}, Case{9, 1}, Case{-20, 1}}) {
    SCOPED_TRACE("hero x " + std::to_string(c.heroX));
    build();
    EXPECT_EQ(cam(), Vec3(1, -18, -10)) << "depth from the offset";
    hero->transform().setPosition({c.heroX, -18, 0});
    frames(1);
    EXPECT_FLOAT_EQ(cam().x, c.cameraX);
  }
  // Outside the bounds the camera keeps its last followed x.
  build();
  hero->transform().setPosition({4, -18, 0});
  frames(1);
  hero->transform().setPosition({6, -18, 0});
  frames(1);
  EXPECT_FLOAT_EQ(cam().x, 4);
}

TEST_F(CameraTest, FollowsTheHerosYOnlyInWaterAndWithinTheBand) {
  struct Case {
    bool water;
    float heroY, cameraY;
  };
  // The band is (-21, -15) around the base -18; the camera sits 1 above the hero.
  for (Case c : {Case{false, -17, -18}, Case{false, -30, -18}, Case{true, -17, -16}, Case{true, -20.9f, -19.9f},
                 Case{true, -21, -18}, Case{true, -15, -18}, Case{true, -10, -18}}) {
    SCOPED_TRACE(std::string(c.water ? "water" : "land") + ", hero y " + std::to_string(c.heroY));
    build();
    follow->water = c.water;
    hero->transform().setPosition({1, c.heroY, 0});
    frames(1);
    EXPECT_NEAR(cam().y, c.cameraY, 1e-4f);
  }
}

TEST_F(CameraTest, HoldsStillOnceTheHeroIsDead) {
  build();
  follow->water = true;
  hero->transform().setPosition({2, -17, 0});
  frames(1);
  player->deadlyDamage = true;
  follow->newCoord.x = 4;  // not even a steer from outside moves it
  hero->transform().setPosition({3, -16, 0});
  frames(3);
  EXPECT_EQ(cam(), Vec3(2, -16, -10));
}

TEST_F(CameraTest, ShakeJoltsTheFollowedCameraUntilItsDurationRunsOut) {
  build({0, 0, 0});
  hero->transform().setPosition({0, 0, 0});
  const Vec3 rest = cam();
  shaker->shake = true;
  int jolts = 0, visible = 0;
  while (shaker->shake && jolts < 1000) {
    frames(1);
    if (!shaker->shake) break;
    ++jolts;
    const float d = (cam() - rest).length();
    EXPECT_LE(d, 0.5f + 1e-5f);
    if (d > 0) ++visible;
    if (jolts == 10) shaker->shake = true;  // asking again does not lengthen the shake
  }
  // 0.125 s of jolts at 240 frames per second, then one frame that ends it.
  EXPECT_NEAR(jolts, 30, 1);
  EXPECT_GT(visible, jolts / 2) << "the follow step must not wipe out the jolt";
  EXPECT_FLOAT_EQ(shaker->duration, 0.125f);
  frames(1);
  EXPECT_EQ(cam(), rest) << "the follow step puts the camera back";

  // Ready for the next request, with the slow-down halving it.
  shaker->slowDownAmount = 2;
  shaker->shake = true;
  int second = 0;
  while (second < 1000) {
    frames(1);
    if (!shaker->shake) break;
    ++second;
  }
  EXPECT_NEAR(second, 15, 1);
}

TEST_F(CameraTest, ShakeRequestedWithNoDurationLeftEndsInTheNextFrame) {
  for (float left : {0.0f, -0.5f}) {
    SCOPED_TRACE(left);
    build({0, 0, 0});
    const Vec3 rest = cam();
    shaker->duration = left;
    shaker->shake = true;
    frames(1);
    EXPECT_FALSE(shaker->shake);
    EXPECT_FLOAT_EQ(shaker->duration, 0.125f) << "the authored duration comes back";
    EXPECT_EQ(cam(), rest);
  }
}

TEST_F(CameraTest, ConstantKeepsTheStartingWidthWhenTheAspectChanges) {
  struct Case {
    float widthOrHeight;
    Vec2 screen;
    float size;
  };
  const float wide = 5.0f * (1280.0f / 720.0f);  // same width on a square screen
  for (Case c : {Case{0, {1280, 720}, 5}, Case{0, {720, 720}, wide}, Case{1, {720, 720}, 5},
                 Case{0.5f, {720, 720}, (wide + 5) / 2}, Case{2, {720, 720}, 5}, Case{-1, {720, 720}, wide},
                 Case{0, {2560, 720}, 2.5f}}) {
    SCOPED_TRACE(std::to_string(c.widthOrHeight) + " at " + std::to_string(c.screen.x));
    newScene();
    engine->setScreenSize({1280, 720});
    GameObject* o = scene().createObject("Main Camera");
    o->addComponent<Camera>().orthographicSize = 5;
    auto& constant = o->addComponent<CameraConstant>();
    constant.defaultResolution = {640, 480};
    constant.WidthOfHeigh = c.widthOrHeight;
    frames(2);
    EXPECT_EQ(constant.defaultResolution, Vec2(1280, 720));
    EXPECT_FLOAT_EQ(o->getComponent<Camera>()->orthographicSize, 5);
    engine->setScreenSize(c.screen);
    frames(1);
    EXPECT_NEAR(o->getComponent<Camera>()->orthographicSize, c.size, 1e-4f);
  }
}

}  // namespace
}  // namespace bh
