// The shelled walker in the power arena, from the real template: the stomp that puts it in its
// shell, the shake and the walk on, the kick (either way, by walking or falling into it), the
// slide that turns only at walls and knocks off enemies, the safe time after each kick or stomp,
// and how its deaths go.
#include <cmath>

#include "support/EnemySupport.h"
#include "world/BrickBlock.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {


struct ShellArena : EnemyArena {
  // A walking shell at x (facing right unless told), the hero out of its way.
  Enemy2& walkingShell(float x, bool faceRight = true) {
    heroAway();
    Enemy2& s = enemyOf<Enemy2>("enemy_shell", {x, kStand, 0}, faceRight);
    frames(2);
    return s;
  }
  // The hero held over the shell, falling at `vy`, for the two frames it takes to be seen and
  // acted on; then let go (a dynamic body again, on the ground's layer rules).
  void dropOn(const Enemy2& s, float vy) {
    heroHeld({xOf(s), kStand + 0.9f, 0}, {0, vy});
    frames(2);
  }
  // The hero lifted clear of everything for a frame (so that no probe still sees it), then set
  // down far left as a dynamic body again.
  void heroClear() {
    heroHeld({hero->transform().position().x, 12, 0}, {0, 0});
    frames(1);
    body->setBodyType(BodyType::Dynamic);
    heroAway();
  }
  bool hurt() const { return skins->damaged || hero->unkillable || hero->deadlyDamage; }
};

TEST_F(ShellArena, AStompPutsItInItsShellThenItShakesAndWalksOnAsBefore) {
  Enemy2& s = walkingShell(0);
  const float speed = s.speed;
  heroHeld({xOf(s), kStand + 0.9f, 0}, {0, -3.5f});
  frames(2);
  EXPECT_TRUE(s.inShell);
  EXPECT_TRUE(s.safe);
  EXPECT_EQ(s.speed, 0.0f);
  EXPECT_EQ(s.lastSpeed, speed);
  EXPECT_EQ(spriteOf(s), "enemy/shell_spin_0");
  EXPECT_EQ(body->velocity().y, 0.0f) << "the bounce zeroes the fall (the held hero takes no impulse)";
  EXPECT_EQ(earned(), 0) << "no points for a stomp";
  EXPECT_EQ(live("HitEffect"), 1);
  EXPECT_EQ(audio().playCount("stomp"), 1);
  heroClear();
  const Vec3 rest = s.transform().position();
  // Still for a second, then a shake of half a second around where it lies.
  seconds(0.95f);
  EXPECT_NEAR(s.transform().position().x, rest.x, 1e-4f);
  float maxShake = 0;
  uint64_t shakeFrom = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        const float d = std::fabs(s.transform().position().x - rest.x);
        maxShake = std::max(maxShake, d);
        if (d > 1e-4f && !shakeFrom) shakeFrom = engine->time().frameCount;
        return !s.inShell;
      },
      240));
  EXPECT_GT(maxShake, 0.01f);
  EXPECT_LT(maxShake, 0.6f);
  EXPECT_NEAR((engine->time().frameCount - shakeFrom) * kDt, 0.5f, 3 * kDt) << "it shakes for half a second";
  EXPECT_EQ(s.speed, speed) << "its old speed and direction";
  EXPECT_FALSE(s.safe);
  EXPECT_EQ(s.gameObject().layer(), layer::enemy);
  seconds(0.5f);
  EXPECT_GT(xOf(s), rest.x + 0.3f) << "walking on";
  EXPECT_NE(spriteOf(s), "enemy/shell_spin_0");
}

TEST_F(ShellArena, LandingTooSlowlyIsNoStompAndTheWalkingShellHurts) {
  Enemy2& s = walkingShell(0);
  hero->powers.unlimitedPower = true;
  dropOn(s, -2.5f);
  EXPECT_FALSE(s.inShell);
  EXPECT_TRUE(hurt());
}

TEST_F(ShellArena, WalkingIntoARestingShellKicksItTheWayTheHeroFacesSafeForPointThreeFiveSeconds) {
  for (bool heroFacesRight : {true, false}) {
    SCOPED_TRACE(heroFacesRight ? "hero facing right" : "hero facing left");
    SetUp();
    Enemy2& s = walkingShell(0);
    dropOn(s, -3.5f);
    heroClear();
    ASSERT_TRUE(s.inShell);
    ASSERT_FALSE(s.inShellMove);
    // The hero walks into it from the side it faces away from: it still goes the hero's way.
    hero->powers.unlimitedPower = true;
    const int kicks = audio().playCount("kick");
    const float side = heroFacesRight ? -1.5f : 1.5f;
    place(xOf(s) + side);
    keyDown(heroFacesRight ? Key::D : Key::A);
    ASSERT_TRUE(runUntil([&] { return s.inShellMove; }, 240));
    keyUp(heroFacesRight ? Key::D : Key::A);
    EXPECT_EQ(s.speed, heroFacesRight ? 8.0f : -8.0f);
    EXPECT_EQ(s.faceRight, heroFacesRight);
    EXPECT_EQ(s.probes.wallOffset.x, heroFacesRight ? 0.6f : -0.6f);
    EXPECT_EQ(s.gameObject().layer(), layer::slidingShell);
    EXPECT_EQ(audio().playCount("kick") - kicks, 1);
    EXPECT_TRUE(s.safe);
    // Touching it within 0.35 s of the kick: no harm; after that, harm.
    heroHeld({xOf(s), kStand + 0.2f, 0}, {0, 0});
    frames(static_cast<int>(0.3f / kDt));
    heroHeld({xOf(s), kStand + 0.2f, 0}, {0, 0});
    frames(1);
    EXPECT_FALSE(hurt()) << "safe after the kick";
    frames(static_cast<int>(0.06f / kDt));
    heroHeld({xOf(s), kStand + 0.2f, 0}, {0, 0});
    frames(2);
    EXPECT_FALSE(s.safe);
    EXPECT_TRUE(hurt()) << "a sliding shell hurts like a walker";
  }
}

TEST_F(ShellArena, FallingOntoARestingShellKicksItAndBouncesTheHero) {
  Enemy2& s = walkingShell(0);
  dropOn(s, -3.5f);
  ASSERT_TRUE(s.inShell);
  heroClear();
  frames(10);
  ASSERT_FALSE(s.inShellMove);
  // Back on top of it, falling fast: the resting shell is safe, so this is a kick, not a stomp.
  hero->motion.facingRight = false;
  heroHeld({xOf(s) + 0.1f, kStand + 0.9f, 0}, {0, -3.5f});
  frames(2);
  EXPECT_TRUE(s.inShellMove);
  EXPECT_EQ(s.speed, -8.0f) << "the way the hero faces";
  EXPECT_EQ(body->velocity().y, 0.0f) << "bounced";
  EXPECT_FALSE(hurt());
}

TEST_F(ShellArena, LandingOnASlidingShellBouncesTheHeroAndGivesItAMomentsSafety) {
  Enemy2& s = slidingShell(-10, 1);
  heroAway();
  frames(20);
  hero->powers.unlimitedPower = true;
  dropOn(s, -4);
  EXPECT_EQ(body->velocity().y, 0.0f) << "bounced";
  EXPECT_TRUE(s.safe);
  EXPECT_EQ(s.speed, 8.0f) << "it slides on";
  EXPECT_FALSE(hurt());
  frames(static_cast<int>(0.36f / kDt));
  EXPECT_FALSE(s.safe);
}

TEST_F(ShellArena, ASlidingShellKnocksOffWalkersSlidesOffLedgesTurnsOnlyAtWallsAndBreaksBricks) {
  heroAway();
  // Along the ground: a walker, a brick, then a ledge down into a ditch, and the arena's wall.
  Enemy1& walker = enemyOf<Enemy1>("enemy_mushroom", {-8, kStand, 0}, false);
  GameObject* brick = spawn("brick_block", {-2, kStand, 0});
  box("Step", {6, 0.5f}, {6, 1}, layer::solid);  // a step up at x 3..9, with a ledge at its end
  frames(2);
  Enemy2& s = slidingShell(-14, 1);
  ASSERT_TRUE(runUntil([&] { return walker.walk.isKnockedOff; }, 240));
  EXPECT_EQ(s.speed, 8.0f) << "it keeps its speed through the walker";
  ASSERT_TRUE(runUntil([&] { return brick->isDestroyed(); }, 240));
  EXPECT_EQ(s.speed, 8.0f) << "a brick breaks; the shell does not turn";
  EXPECT_EQ(earned(), 150 + 100);
  // The step is a wall: it turns there, and only there.
  ASSERT_TRUE(runUntil([&] { return s.speed < 0; }, 480));
  EXPECT_LT(xOf(s), 3.0f);
  EXPECT_GT(xOf(s), 2.0f);
  // Back the other way it slides along and turns at the arena's left wall.
  ASSERT_TRUE(runUntil([&] { return s.speed > 0; }, 10 * 240));
  EXPECT_LT(xOf(s), -28.5f);

  // Off a ledge: on the step, it slides over the edge instead of turning.
  SetUp();
  heroAway();
  box("Step", {0, 0.5f}, {6, 1}, layer::solid);  // top at 1 from x -3 to 3
  Enemy2& t = enemyOf<Enemy2>("enemy_shell", {-2, 1 + kStand, 0});
  frames(1);
  t.inShell = t.inShellMove = true;
  t.speed = 8;
  t.probes.setFront(0.6f);
  t.gameObject().setLayer(layer::slidingShell);
  ASSERT_TRUE(runUntil([&] { return t.transform().position().y < 0.8f; }, 240));
  EXPECT_EQ(t.speed, 8.0f);
  EXPECT_GT(xOf(t), 3.0f);
}

TEST_F(ShellArena, FireballsClangOffItInAnyStateAndABlastKnocksItOff) {
  Enemy2& s = walkingShell(0, false);
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state == 0 ? "walking" : state == 1 ? "resting" : "sliding");
    if (state == 1) {
      s.inShell = true;
      s.speed = 0;
    }
    if (state == 2) {
      s.inShellMove = true;
      s.speed = 8;
      s.gameObject().setLayer(layer::slidingShell);
    }
    GameObject* ball = fireballFrom(s.transform().position() + Vec3(1.5f, 0, 0), -1);
    ASSERT_TRUE(runUntil([&] { return ball->isDestroyed(); }, 60));
    EXPECT_FALSE(field(s, "isDying").get<bool>());
  }
  EXPECT_EQ(earned(), 0);
  spawn("bomb_blast", s.transform().position());
  ASSERT_TRUE(runUntil([&] { return field(s, "isDying").get<bool>(); }, 10));
  EXPECT_EQ(field(s, "knockUpForce"), 6);
  EXPECT_EQ(std::abs(field(s, "knockDirection").get<int>()), 1);
  EXPECT_NEAR(std::fabs(velocityOf(s).x), 5, 0.1f) << "the push to a side";
  EXPECT_EQ(earned(), 150);
  for (auto* c : s.gameObject().getComponents<Collider2D>()) EXPECT_TRUE(c->isTrigger);
  const float angle = s.transform().eulerAngles().z;
  frames(24);
  EXPECT_LT(s.transform().eulerAngles().z, angle - 20) << "spinning";
  seconds(1.6f);
  EXPECT_FALSE(s.gameObject().isDestroyed());
  seconds(0.11f);
  EXPECT_TRUE(s.gameObject().isDestroyed()) << "removed 1.8 s after its death";
}

TEST_F(ShellArena, ItsDeathZoneProbeKillsItWithoutPushOrSpin) {
  Enemy2& s = walkingShell(0);
  box("Zone", {xOf(s), kStand}, {0.4f, 0.4f}, layer::deadlyZone, true);
  ASSERT_TRUE(runUntil([&] { return field(s, "isDying").get<bool>(); }, 10));
  EXPECT_TRUE(field(s, "diedInDeathZone").get<bool>());
  frames(24);
  EXPECT_EQ(s.transform().eulerAngles().z, 0.0f);
  EXPECT_LE(velocityOf(s).y, 0.0f) << "no push up";
  EXPECT_EQ(earned(), 150);
  seconds(1.8f);
  EXPECT_TRUE(s.gameObject().isDestroyed());
}

TEST_F(ShellArena, ABlockBumpedUnderItKillsItWalkingOrRestingButNotSliding) {
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state == 0 ? "walking" : state == 1 ? "resting" : "sliding");
    SetUp();
    heroAway();
    for (float x : {-1.0f, 0.0f, 1.0f}) spawn("question_block", {x, 3.5f, 0});
    Enemy2& s = enemyOf<Enemy2>("enemy_shell", {0, 4.5f, 0});
    frames(30);
    if (state == 1) s.inShell = true, s.speed = 0;
    if (state == 2) s.inShellMove = s.inShell = true, s.speed = 0.01f;
    headUnder({0, 3.5f, 0});
    frames(6);
    EXPECT_EQ(field(s, "isDying").get<bool>(), state != 2);
    if (state != 2) {
      EXPECT_EQ(field(s, "knockDirection"), 0);
      EXPECT_EQ(velocityOf(s).x, 0.0f) << "straight up";
      EXPECT_EQ(earned(), 150 + 10);
    }
  }
}

}  // namespace
}  // namespace bh::testing
