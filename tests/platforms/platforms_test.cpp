// Scenario tests of the platforms: the real hero on one-way, carrying, circling, falling,
// rising and spawned platforms, driven by keys at the fixed frame rate.
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "game/Layers.h"
#include "engine/Scene.h"
#include "platforms/Platform.h"
#include "platforms/PlatformCircle.h"
#include "platforms/PlatformFalling.h"
#include "platforms/PlatformR.h"
#include "platforms/PlatformSpawner.h"
#include "support/MoverScene.h"
#include "world/BlockMove.h"

namespace bh::testing {
namespace {


struct PlatformTest : MoverTest {
  void jump() {
    keyDown(Key::W);
    frames(1);
    keyUp(Key::W);
  }
  bool standsOn(float top) const { return hero->isGrounded && std::fabs(heroAt().y - (top + 0.5f)) < 0.05f; }
};

TEST_F(PlatformTest, OneWayPlatformIsPassedFromBelowAndSolidFromAbove) {
  struct Case {
    const char* what;
    Vec2 feet;  // where the hero starts (ground at 0, the ledge's top at 3 over x -1.5..1.5)
    bool jumps;
    int driveRight;  // frames of D after the jump
  } cases[] = {
      {"jumping up through it from the ground", {0, 0}, true, 0},
      {"dropping onto it from above", {0, 6}, false, 0},
      // Still in its jump and falling fast: it must not enter the ledge's zone before landing.
      {"jumping off a high perch and coming down onto it", {-2, 7}, true, 80},
  };
  for (const Case& k : cases) {
    newScene();
    ground(-8, 5);
    box("Perch", {-3, 6.5f}, {4, 1});
    GameObject* ledge = spawn("platform_oneway", {0, 2.75f, 0});
    spawnHero(k.feet);
    frames(60);
    if (k.jumps) jump();
    keyDown(Key::D);
    frames(k.driveRight);
    keyUp(Key::D);
    frames(360);
    EXPECT_TRUE(standsOn(3.0f)) << k.what << ": hero at " << heroAt().y;
    EXPECT_EQ(ledge->layer(), layer::solid) << k.what;
    EXPECT_FALSE(scene().physics().getIgnoreLayerCollision(layer::oneWayOpen, layer::hero)) << k.what;
    if (k.jumps && k.feet.y == 0) {
      EXPECT_GT(engine->log().count("hokey"), 0) << k.what << ": through its zone";
    }
  }
}

// A ledge just above the jump's reach: the hero's head gets into it, then it falls back. The
// zone keeps the ledge passable until the hero is out, even while another one-way platform
// elsewhere (updated after it) turns solid: the pass-through switch is one for all of them.
TEST_F(PlatformTest, HeroInsideTheZoneKeepsItPassableUntilItHasLeft) {
  ground(-5, 30);
  GameObject* ledge = spawn("platform_oneway", {0, 4.35f, 0});  // bottom 4.1, top 4.6
  GameObject* other = spawn("platform_oneway", {20, 2.75f, 0});
  spawnHero({0, 0});
  frames(60);
  jump();
  float highestFeet = 0;
  int insideAndPassable = 0, inLedgeWithCollisions = 0;
  for (int i = 0; i < 480; ++i) {
    frames(1);
    highestFeet = std::max(highestFeet, heroAt().y - 0.5f);
    bool passable = ledge->layer() == layer::oneWayOpen;
    if (passable && body->velocity().y < 0.5f) ++insideAndPassable;
    if (passable && !scene().physics().getIgnoreLayerCollision(layer::oneWayOpen, layer::hero)) ++inLedgeWithCollisions;
  }
  EXPECT_LT(highestFeet, 4.6f) << "the hero cannot clear the ledge";
  EXPECT_GT(insideAndPassable, 0) << "the ledge stayed passable after the apex while the hero was inside";
  EXPECT_EQ(inLedgeWithCollisions, 0) << "the other platform switched collisions back on";
  EXPECT_TRUE(standsOn(0.0f)) << "back on the ground, not pushed onto or stuck in the ledge: y " << heroAt().y;
  EXPECT_EQ(ledge->layer(), layer::solid);
  EXPECT_EQ(other->layer(), layer::solid);
}

TEST_F(PlatformTest, CirclingPlatformCarriesTheHeroWhoKeepsItsOwnInput) {
  camera({0, 0, -10});
  spawnHero({-2, 1.6f});  // just above the plank's top (1.25) at the start point (-2, 1)
  auto& circle = placed<PlatformCircle>("platform_circle", {0, 3, 0});
  circle.rotateSpeed = 30;
  frames(1);
  GameObject* plank = scene().find("CarryPlatform");
  ASSERT_NE(plank, nullptr);
  ASSERT_GT(until([&] { return heroParent() != nullptr; }, 240), 0);
  EXPECT_EQ(heroParent(), &plank->transform());

  auto offset = [&] { return heroAt() - plank->transform().position(); };
  frames(30);
  const Vec3 rest = offset(), start = heroAt();
  for (int i = 0; i < 240; ++i) {
    frames(1);
    EXPECT_NEAR(offset().x, rest.x, 0.01f);
    EXPECT_NEAR(offset().y, rest.y, 0.01f);
  }
  EXPECT_GT((heroAt() - start).length(), 1.0f) << "the hero went round with the platform";

  keyDown(Key::D);
  frames(48);
  keyUp(Key::D);
  frames(1);
  EXPECT_GT(offset().x, rest.x + 0.5f) << "the hero walks on the platform while it carries it";
  EXPECT_EQ(heroParent(), &plank->transform());

  jump();
  until([&] { return heroParent() == nullptr; }, 240);
  EXPECT_EQ(heroParent(), nullptr) << "the jump ended the touch and the ride";
}

TEST_F(PlatformTest, CirclingPlatformStartsBottomLeftTurnsClockwiseAndHoldsWhilePaused) {
  auto& circle = placed<PlatformCircle>("platform_circle", {10, 5, 0});
  circle.radius = 2;
  circle.rotateSpeed = 90;
  circle.speed = 1;  // keeps up with its point
  frames(1);  // made at (8, 3), then a first step of 90 / 240 degrees
  GameObject* plank = scene().find("CarryPlatform");
  ASSERT_NE(plank, nullptr);
  for (int i = 0; i < 24; ++i) {
    Vec3 q = plank->transform().position() - Vec3(10, 5, 0);
    float turned = std::atan2(q.y, q.x) / kDegToRad + 360 - 225;  // from the bottom left, anticlockwise
    EXPECT_NEAR(q.length(), 2 * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(turned, -(i + 1) * 90.0f / 240, 1e-2f) << "clockwise at 90 degrees/s";
    frames(1);
  }

  engine->time().timeScale = 0;
  Vec3 held = plank->transform().position();
  frames(60);
  EXPECT_EQ(plank->transform().position(), held);
}

// A block of a moving chain carries the hero towards a wall it passes under: the hero is held
// at the wall while the block slides on, then drops off it.
TEST_F(PlatformTest, RidingIntoAWallHoldsTheHeroAtTheWallUntilItDropsOff) {
  auto& chain = placed<BlockMove>("block_chain", {2, 0, 0});
  chain.directs = {{12, 0, 0}};
  chain.speed = 0.03f;
  box("Wall", {6.5f, 3}, {1, 4.8f});  // from y 0.6 up: the block (top 0.5) passes under it
  ground(-5, 20, -6);
  spawnHero({2, 0.5f});
  frames(60);
  ASSERT_NE(heroParent(), nullptr) << "the hero stands on the chain's block";
  chain.move = true;
  float furthestRight = -1e9f;
  for (int i = 0; i < 720; ++i) {
    frames(1);
    ASSERT_TRUE(std::isfinite(heroAt().x) && std::isfinite(heroAt().y));
    furthestRight = std::max(furthestRight, heroAt().x + 0.4f);
  }
  EXPECT_LT(furthestRight, 6.1f) << "the hero never got through the wall";
  EXPECT_EQ(heroParent(), nullptr) << "the block slid out from under the hero";
  EXPECT_LT(heroAt().y, -4.0f) << "and the hero fell";
  EXPECT_FALSE(hero->gameObject().isDestroyed());
}

// The hero stands across two carrying platforms and walks off one of them onto the other: it
// rides the one it still stands on, whichever of the two it rode first.
TEST_F(PlatformTest, WalkingOffOneOfTwoCarriersRidesTheOneStillUnderfoot) {
  for (Key walk : {Key::D, Key::A}) {
    newScene();
    GameObject* left = spawn("platform_carry", {0, 0, 0});
    GameObject* right = spawn("platform_carry", {3, 0, 0});  // edge to edge at x 1.5
    spawnHero({1.5f, 0.3f});
    frames(60);
    ASSERT_NE(heroParent(), nullptr);
    GameObject* stays = walk == Key::D ? right : left;
    keyDown(walk);
    frames(36);
    keyUp(walk);
    int offIt = 0;
    for (int i = 0; i < 60; ++i) {
      frames(1);
      offIt += heroParent() != &stays->transform();
    }
    EXPECT_EQ(offIt, 0) << (walk == Key::D ? "walking right" : "walking left");
  }
}

TEST_F(PlatformTest, DyingWhileRidingDetachesTheHeroForGood) {
  camera({0, 0, -10});
  auto& sinking = placed<PlatformFalling>("platform_falling", {0, 0, 0});
  box("Pit", {0, -5}, {10, 2}, 14, true);  // the deadly zone below
  spawnHero({0, 0.3f});
  until([&] { return hero->deadlyDamage; }, 2400);
  ASSERT_TRUE(hero->deadlyDamage) << "the platform sank into the deadly zone";
  const float platformY = sinking.transform().position().y, heroY = heroAt().y;
  float highest = heroY;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    EXPECT_EQ(heroParent(), nullptr);
    highest = std::max(highest, heroAt().y);
  }
  EXPECT_GT(highest, heroY + 0.5f) << "the death hop goes up, on its own";
  EXPECT_LT(sinking.transform().position().y, platformY) << "while the platform sinks on";
}

TEST_F(PlatformTest, FallingAndRisingPlatformsMoveByTheFrameWithinTenUnits) {
  struct Case {
    const char* what;
    PlatformFallingType type;
    float speed, customSpeed;
    float carrying;  // units per frame while the hero stands on it (negative: down)
    float leaving;   // units per frame once it has left
  } cases[] = {
      {"falling", PlatformFallingType::falling, 0.03f, 0, -0.03f, 0.03f},
      {"rising, default lift", PlatformFallingType::rising, 0, 0, 0.05f, -0.015f},
      {"rising, custom lift", PlatformFallingType::rising, 0, 0.1f, 0.1f, -0.015f},
  };
  for (const Case& k : cases) {
    newScene();
    auto& p = placed<PlatformFalling>("platform_falling", {0, 0, 0});
    p.type = k.type;
    p.speed = k.speed;
    p.customSpeed = k.customSpeed;
    spawnHero({0, 0.3f});
    auto y = [&] { return p.transform().position().y; };
    until([&] { return heroParent() != nullptr; }, 240);
    ASSERT_EQ(heroParent(), &p.transform()) << k.what;
    frames(2);
    float y0 = y();
    frames(1);
    EXPECT_NEAR(y() - y0, k.carrying, 1e-4f) << k.what;

    frames(600);  // far more than ten units' worth
    EXPECT_NEAR(y(), k.carrying > 0 ? 10.0f : -10.0f, 1e-4f) << k.what << ": stops at the end of its range";

    engine->time().timeScale = 0;
    hero->transform().setPosition({40, 40, 0});  // the hero leaves it
    frames(30);
    EXPECT_NEAR(y(), k.carrying > 0 ? 10.0f : -10.0f, 1e-4f) << k.what << ": holds still while paused";
    engine->time().timeScale = 1;
    frames(2);
    y0 = y();
    frames(1);
    EXPECT_NEAR(y() - y0, k.leaving, 1e-4f) << k.what;
    frames(2400);
    EXPECT_EQ(y(), 0.0f) << k.what << ": back exactly at its place";
  }
}

TEST_F(PlatformTest, SpawnerTimesItsPlatformsAndRemovesThemHalfAViewPastTheEdge) {
  struct Case {
    SpawnDirection direct;
    float removalY;  // camera at 0, size 5: half a view past the edge
  } cases[] = {{SpawnDirection::up, 10.0f}, {SpawnDirection::down, -10.0f}};
  for (const Case& k : cases) {
    newScene();
    camera({0, 0, -10}, 5);
    auto& spawner = placed<PlatformSpawner>("platform_spawner", {0, 0, 0});
    spawner.direct = k.direct;
    spawner.speed = 4;
    spawner.delay = 2;
    spawner.delayBeforeStart = 1;
    // The start frame, 1 s, then the timer passing 2 s (481 frames) and the frame that creates.
    int firstAt = until([&] { return !spawner.platforms.empty(); }, 2400);
    EXPECT_GE(firstAt, 1 + 240 + 481);
    EXPECT_LE(firstAt, 1 + 240 + 482);
    // 2 s again, plus the frame that made the first (it does not count).
    int secondAt = until([&] { return spawner.platforms.size() == 2; }, 2400);
    EXPECT_GE(secondAt, 481);
    EXPECT_LE(secondAt, 482);

    GameObject* oldest = spawner.platforms.front();
    GameObject* next = spawner.platforms[1];
    const float sign = k.direct == SpawnDirection::up ? 1.0f : -1.0f;
    until([&] { return sign * (oldest->transform().position().y + sign * 4 / 240.0f) > sign * k.removalY; }, 2400);
    const float nextBefore = next->transform().position().y;
    frames(1);
    EXPECT_TRUE(oldest->isDestroyed());
    EXPECT_EQ(spawner.platforms.front(), next);
    EXPECT_NEAR(next->transform().position().y - nextBefore, sign * 4 / 240.0f, 1e-5f)
        << "the others still moved in the frame of a removal";
  }
}

// A set travel removes a platform that far from the spawner, well before the view's edge, and
// sets down the hero who stayed on it there (a lift in a band stacked under another level).
TEST_F(PlatformTest, SpawnerTravelEndsAPlatformsRiseAndSetsItsRiderDown) {
  camera({0, 0, -10}, 5);
  auto& spawner = placed<PlatformSpawner>("platform_spawner", {0, -3, 0});
  spawner.speed = 3;
  spawner.delay = 5;
  spawner.travel = 4;
  until([&] { return !spawner.platforms.empty(); }, 2400);
  GameObject* lift = spawner.platforms.front();
  spawnHero({0, -2.5f});
  until([&] { return heroParent() != nullptr; }, 240);
  ASSERT_EQ(heroParent(), &lift->transform());
  float highest = lift->transform().position().y;
  until([&] {
    if (!lift->isDestroyed()) highest = lift->transform().position().y;
    return lift->isDestroyed();
  }, 2400);
  ASSERT_TRUE(lift->isDestroyed());
  EXPECT_NEAR(highest, -3 + 4, 3 / 240.0f + 1e-4f) << "removed once 4 units up, not at the view's edge (y 10)";
  frames(1);
  EXPECT_EQ(heroParent(), nullptr);
  EXPECT_LT(hero->transform().position().y, 2.0f);
}

TEST_F(PlatformTest, SpawnerRemovingThePlatformTheHeroRidesLeavesTheHeroInTheLevel) {
  camera({0, 0, -10}, 5);
  auto& spawner = placed<PlatformSpawner>("platform_spawner", {0, 0, 0});
  spawner.speed = 3;
  spawner.delay = 0.5f;
  until([&] { return !spawner.platforms.empty(); }, 480);
  ASSERT_EQ(spawner.platforms.size(), 1u);
  GameObject* lift = spawner.platforms.front();
  spawnHero({0, 0.5f});
  until([&] { return heroParent() != nullptr; }, 240);
  ASSERT_EQ(heroParent(), &lift->transform());
  until([&] { return lift->isDestroyed(); }, 2400);
  ASSERT_TRUE(lift->isDestroyed());
  frames(1);
  EXPECT_FALSE(hero->gameObject().isDestroyed());
  EXPECT_TRUE(hero->gameObject().activeInHierarchy());
  EXPECT_EQ(heroParent(), nullptr);
}

}  // namespace
}  // namespace bh::testing
