// The enemies that fly, swim and shoot, in the power arena from the real templates: the bomb
// walker's fuse, bounce, shell and bumped block; the torpedo launcher's reach and cool-down and
// the torpedo's rise, run, sink and burst; the cannon's volleys and shots; the fish; the
// swooping and the path flyer.
#include <cmath>
#include <string>

#include "enemies/Enemy10.h"
#include "enemies/Enemy5.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy8.h"
#include "enemies/Enemy8Spawner.h"
#include "enemies/EnemySpawner.h"
#include "support/EnemySupport.h"
#include "engine/Scene.h"
#include "level/ScoreSign.h"
#include "presentation/CameraFollow.h"

namespace bh::testing {
namespace {

struct FlyerArena : EnemyArena {
  template <class C>
  static C& of(GameObject* o) {
    EXPECT_NE(o, nullptr);
    C* c = o ? o->getComponent<C>() : nullptr;
    EXPECT_NE(c, nullptr) << C::kClassName;
    return *c;
  }
  // The hero held still at `at` (see heroHeld).
  void heroAt(Vec3 at) { heroHeld(at, {0, 0}); }
  bool hurt() const { return skins->damaged || hero->unkillable || hero->deadlyDamage; }
};

// ---- the bomb walker

TEST_F(FlyerArena, TheBombsFuseBurnsOnlyWhileTheHeroStaysNearAndRestartsFromZero) {
  heroAway();
  Enemy6& bomb = enemyOf<Enemy6>("enemy_bomb", {0, kStand, 0});
  bomb.speed = 0.0001f;  // it stays where the hero is put (alive: speed is not 0)
  bomb.timeP = 1.5f;
  frames(2);
  EXPECT_EQ(spriteOf(bomb).rfind("enemy/bombwalker_", 0), 0u);
  // In range for 1.4 s, out, then in again: the fuse starts from 0.
  heroAt({bomb.transform().position().x - 2, 1.5f, 0});
  seconds(1.4f);
  EXPECT_TRUE(state<bool>(bomb, "isFuseLit"));
  EXPECT_GT(state<float>(bomb, "fuseTime"), 1.3f);
  EXPECT_EQ(audio().playCount("fuse"), 1);
  EXPECT_EQ(spriteOf(bomb).rfind("enemy/bombwalker_fuse_", 0), 0u) << "the fuse frames show while it burns";
  heroAt({-20, 1.5f, 0});
  frames(1);
  EXPECT_FALSE(state<bool>(bomb, "isFuseLit"));
  EXPECT_EQ(state<float>(bomb, "fuseTime"), 0.0f);
  heroAt({bomb.transform().position().x - 2, 1.5f, 0});
  int steps = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        ++steps;
        return bomb.gameObject().isDestroyed();
      },
      600));
  // 1.5 s at 240 steps a second, and the step after the count passes 1.5 (float sums).
  EXPECT_NEAR(steps, 1.5f * 240 + 2, 2);
  EXPECT_EQ(live("Explosion"), 1) << "its explosion is left in its place";
  EXPECT_EQ(earned(), 0) << "an explosion scores nothing";
}

TEST_F(FlyerArena, ASlidingShellSetsTheBombOffAtOnce) {
  heroAway();
  Enemy6& bomb = enemyOf<Enemy6>("enemy_bomb", {4, kStand, 0}, false);
  frames(1);
  slidingShell(1, +1);
  ASSERT_TRUE(runUntil([&] { return bomb.gameObject().isDestroyed(); }, 240));
  EXPECT_EQ(live("Explosion"), 1);
}

TEST_F(FlyerArena, LandingOnTheBombBouncesTheHeroHighAndTheBombWalksOn) {
  heroAway();
  Enemy6& bomb = enemyOf<Enemy6>("enemy_bomb", {0, kStand, 0});
  bomb.minDistance = 0;  // no fuse: only the bounce
  frames(2);
  const Vec3 at = bomb.transform().position();
  hero->transform().setPosition({at.x, at.y + 2.5f, 0});  // falling onto it
  body->setVelocity({0, 0});
  ASSERT_TRUE(runUntil([&] { return spawned("HitEffect") != nullptr; }, 240));
  EXPECT_FLOAT_EQ(body->velocity().y, 13.0f) << "vertical velocity zeroed, then the impulse of 13 on a mass of 1";
  GameObject* spark = spawned("HitEffect");
  EXPECT_NEAR(spark->transform().position().y, at.y + 0.4f, 0.05f);
  EXPECT_FALSE(hurt());
  EXPECT_FALSE(state<bool>(bomb, "isDying"));
  EXPECT_NE(bomb.speed, 0.0f) << "it keeps walking";
}

TEST_F(FlyerArena, ABlockBumpedUnderTheBombScoresAndPushesItStraightUpAndItNeverExplodes) {
  heroAway();
  // A block whose top is at y 1, the bomb on it.
  box("Block", {0, 0.5f}, {1, 1}, layer::solid);
  Enemy6& bomb = enemyOf<Enemy6>("enemy_bomb", {0, 1 + kStand, 0});
  bomb.speed = 0.0001f;
  frames(30);
  scene().find("Block")->setLayer(layer::bumpedBlock);
  frames(2);
  EXPECT_TRUE(state<bool>(bomb, "isDying"));
  EXPECT_EQ(earned(), 150);
  EXPECT_EQ(spawned("ScoreSign")->getComponent<ScoreSign>()->i, 2);
  EXPECT_NEAR(velocityOf(bomb).x, 0, 1e-4f) << "straight up, no spin";
  EXPECT_GT(velocityOf(bomb).y, 4);
  // The hero comes close: a dying bomb lights no fuse.
  heroAt({bomb.transform().position().x - 1, 3, 0});
  ASSERT_TRUE(runUntil([&] { return bomb.gameObject().isDestroyed(); }, 2 * 240 + 2));
  EXPECT_EQ(live("Explosion"), 0);
}

// ---- fireballs against the enemies that shrug them off or die of them

TEST_F(FlyerArena, AFireballIsUsedUpByEachOfThemAndHarmsOnlyTheFish) {
  struct Case {
    const char* templ;
    bool dies;
  };
  const Case cases[] = {{"enemy_bomb", false}, {"torpedo", false}, {"enemy_fish", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    SetUp();
    heroAt({-3, 6, 0});  // the camera on them: a torpedo out of view is removed
    GameObject* e = enemy(c.templ, {0, kStand, 0}, false);
    if (auto* b = e->getComponent<Enemy6>()) b->speed = 0.0001f;  // it stays put
    frames(1);
    if (auto* t = e->getComponent<Enemy8>()) t->move = false;  // held where it was launched
    GameObject* f = fireballFrom(e->transform().position() - Vec3(1.5f, 0, 0), +1);
    ASSERT_TRUE(runUntil([&] { return f->isDestroyed(); }, 240));
    EXPECT_EQ(earned(), c.dies ? 50 : 0);
    if (!c.dies) {
      EXPECT_EQ(live("HitEffect"), 1) << "a spark where it struck";
      EXPECT_FALSE(e->isDestroyed());
    }
  }
}

// ---- the fish

TEST_F(FlyerArena, AFireballKillsTheFishFor50PointsBellyUpAndASecondScoresNothing) {
  heroAway();
  Enemy4& fish = enemyOf<Enemy4>("enemy_fish", {0, 1, 0}, false);
  frames(1);
  GameObject* f = fireballFrom({-1.5f, 1, 0}, +1);
  ASSERT_TRUE(runUntil([&] { return f->isDestroyed(); }, 240));
  EXPECT_EQ(earned(), 50);
  GameObject* sign = spawned("ScoreSign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->getComponent<ScoreSign>()->i, 0);
  EXPECT_NEAR(sign->transform().position().y, fish.transform().position().y + 2, 0.05f);
  EXPECT_EQ(fish.transform().eulerAngles().z, -180.0f) << "upside down";
  EXPECT_EQ(fish.transform().eulerAngles().y, 180.0f) << "keeping its facing";
  EXPECT_EQ(fish.speed, 0.0f);
  EXPECT_EQ(audio().playCount("splash"), 1);
  // A second fireball touching the dying fish is used up and scores nothing.
  GameObject* g = fireballFrom(fish.transform().position() + Vec3(-0.6f, 0, 0), +1);
  ASSERT_TRUE(runUntil([&] { return g->isDestroyed(); }, 60));
  EXPECT_EQ(earned(), 50);
  // Touching it now is harmless.
  heroAt(fish.transform().position());
  frames(3);
  EXPECT_FALSE(hurt());
  EXPECT_TRUE(runUntil([&] { return fish.gameObject().isDestroyed(); }, 2 * 240));
}

TEST_F(FlyerArena, TheFishTurnsOnlyAtWallsAndHurtsTheHeroItTouches) {
  heroAway();
  box("Wall", {6.5f, 1.5f}, {1, 3}, layer::solid);
  Enemy4& fish = enemyOf<Enemy4>("enemy_fish", {0, 2.5f, 0});
  enemyOf<Enemy1>("enemy_mushroom", {3, 2.5f, 0});  // falls past: the fish does not turn for it
  frames(1);
  ASSERT_TRUE(runUntil([&] { return !fish.faceRight; }, 6 * 240));
  EXPECT_GT(xOf(fish), 5.3f) << "turned at the wall, not at the walker";
  EXPECT_EQ(fish.transform().eulerAngles().y, 180.0f);
  EXPECT_NEAR(fish.transform().position().y, 2.5f, 0.01f) << "it swims level";
  hero->powers.unlimitedPower = true;
  heroAt(fish.transform().position());
  frames(2);
  EXPECT_TRUE(skins->damaged || hero->unkillable);
}

// ---- the torpedo launcher and the torpedo

struct LauncherArena : FlyerArena {
  Enemy8Spawner* launcher = nullptr;
  // A launcher at (0, 1), the hero held `dx` to its side and `dy` above it.
  void launcherWithHeroAt(bool up, float dx, float dy, float cooldown = 3) {
    heroAway();
    launcher = &of<Enemy8Spawner>(spawn("torpedo_launcher", {0, 1, 0}));
    launcher->upDown = up;
    launcher->time = cooldown;
    heroAt({dx, 1 + dy, 0});
    frames(1);
  }
  int torpedoes() const { return live("Torpedo"); }
  void clearTorpedoes() {
    for (auto* o : scene().objects())
      if (o->name() == "Torpedo") scene().destroy(o);
    frames(1);
  }
};

TEST_F(LauncherArena, ItLaunchesOnlyAtAHeroWithinSevenToTheSideAndStrictlyUnder2Point8AboveOrBelow) {
  struct Case {
    const char* what;
    bool up;
    float dx, dy;
    bool launches;
  };
  const Case cases[] = {
      {"7.5 to the side", true, -7.5f, 1, false},
      {"6.9 to the side, 1 above", true, -6.9f, 1, true},
      {"6.9 to the other side", true, 6.9f, 1, true},
      {"exactly 2.8 above", true, 0.5f, 2.8f, false},
      {"below an upward launcher", true, 0.5f, -1, false},
      {"below a downward one", false, 0.5f, -1, true},
      {"above a downward one", false, 0.5f, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    launcherWithHeroAt(c.up, c.dx, c.dy);
    frames(1);
    EXPECT_EQ(torpedoes(), c.launches ? 1 : 0);
  }
}

TEST_F(LauncherArena, TheNextLaunchWaitsMoreThanItsCoolDownAndNoneWhileTheHeroIsGameOver) {
  launcherWithHeroAt(true, -5, 1, /*cooldown=*/3);
  frames(1);
  ASSERT_EQ(torpedoes(), 1);
  EXPECT_FALSE(launcher->canSpawn);
  clearTorpedoes();
  int steps = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        ++steps;
        return torpedoes() == 1;
      },
      5 * 240));
  EXPECT_NEAR(steps, 3 * 240 + 2, 2) << "the first step after more than 3 s of counting";
  // Game over: the launcher waits.
  clearTorpedoes();
  hero->gameover = true;
  seconds(4);
  EXPECT_EQ(torpedoes(), 0);
}

TEST_F(LauncherArena, OffScreenItDoesNotLaunch) {
  launcherWithHeroAt(true, -5, 1);
  frames(1);
  ASSERT_EQ(torpedoes(), 1);
  // The camera far away: the launcher is off screen.
  clearTorpedoes();
  Camera* cam = mainCamera(scene());
  cam->gameObject().getComponent<CameraFollow>()->setEnabled(false);
  cam->transform().setPosition({40, 2, -10});
  seconds(4);
  EXPECT_EQ(torpedoes(), 0);
}

// The launcher's torpedo from launch to its end, the hero held off to the right.
TEST_F(LauncherArena, ATorpedoRisesTwoShakesRunsEightSecondsAtTheHeroThenSinksOutOfView) {
  launcherWithHeroAt(true, 6.5f, 1.5f);
  frames(1);
  GameObject* t = spawned("Torpedo");
  ASSERT_NE(t, nullptr);
  Enemy8& torpedo = of<Enemy8>(t);
  torpedo.speed = -0.5f;  // slow enough to stay in view for its whole run
  frames(1);
  EXPECT_EQ(t->transform().eulerAngles().y, 0.0f) << "left of the hero: rotation 0";
  EXPECT_TRUE(torpedo.upDown);
  heroAt({6.5f, 7, 0});  // in view, out of its way
  ASSERT_TRUE(runUntil([&] { return torpedo.shake; }, 2 * 240));
  EXPECT_NEAR(t->transform().position().y, 3, 0.05f) << "stops just above 2 units up";
  ASSERT_TRUE(runUntil([&] { return torpedo.running; }, 2 * 240));
  EXPECT_TRUE(torpedo.bubble && torpedo.bubble->activeSelf());
  const float runFrom = t->transform().position().x;
  int runSteps = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        ++runSteps;
        return state<bool>(torpedo, "isSinking");
      },
      10 * 240));
  EXPECT_NEAR(runSteps, 8 * 240, 2) << "sink comes 8 s after the run starts";
  EXPECT_NEAR(t->transform().position().x, runFrom + 8 * 0.5f, 0.3f) << "to the world right, at its speed";
  EXPECT_EQ(torpedo.bubble, nullptr) << "its bubble goes as it sinks";
  ASSERT_TRUE(runUntil([&] { return torpedo.move; }, 2 * 240)) << "the second shake, then down";
  const float y0 = t->transform().position().y;
  frames(240);
  EXPECT_NEAR(t->transform().position().y, y0 - 2.5f, 0.05f) << "sinking at 2.5 units/s";
  EXPECT_TRUE(runUntil([&] { return t->isDestroyed(); }, 20 * 240)) << "gone once out of the view";
}

TEST_F(LauncherArena, ATorpedoRightOfTheHeroRunsLeftAndOneTouchingItBursts) {
  heroAt({0, 6, 0});  // in view, above its way
  GameObject* right = spawn("torpedo", {5, 3, 0});
  frames(2);
  EXPECT_EQ(right->transform().eulerAngles().y, -180.0f);
  Enemy8& r = of<Enemy8>(right);
  r.move = false;
  r.running = true;  // straight into its run
  const float x0 = right->transform().position().x;
  frames(240);
  EXPECT_NEAR(right->transform().position().x, x0 - 4, 0.05f) << "to the world left";
  // One touching the hero while it rises bursts at once: the hero standing on a ledge (top at
  // y 3), the torpedo rising through it from below.
  scene().destroy(right);
  hero->powers.unlimitedPower = true;
  box("Ledge", {0, 2.5f}, {2, 1}, layer::solid);
  hero->transform().setPosition({0, 3.5f, 0});
  body->setBodyType(BodyType::Dynamic);
  body->setVelocity({0, 0});
  frames(10);
  GameObject* t = spawn("torpedo", {0, 1.2f, 0});
  of<Enemy8>(t).upDown = true;  // as an upward launcher sets it
  ASSERT_TRUE(runUntil([&] { return t->isDestroyed(); }, 240));
  EXPECT_EQ(live("TorpedoBurst"), 1);
  frames(2);
  EXPECT_TRUE(skins->damaged || hero->unkillable) << "the burst hurts";
}

// ---- the cannon

struct CannonArena : FlyerArena {
  Enemy10* cannon = nullptr;
  void cannonAt(Vec3 at) {
    cannon = &of<Enemy10>(spawn("cannon", at));
    cannon->fireTime = 2;
  }
};

TEST_F(CannonArena, VolleysComeAfterEachTwoSecondsInRangeFromEveryMuzzleAndTheCountPausesOutOfRange) {
  heroAt({-3, 4, 0});
  cannonAt({0, 4, 0});
  int volleys = 0, frame = 0, firstAt = -1, secondAt = -1;
  int before = 0;
  while (frame < 5 * 240 && volleys < 2) {
    frames(1);
    ++frame;
    const int shots = live("CannonShot");
    if (shots > before) {
      ++volleys;
      EXPECT_EQ(shots - before, 4) << "one shot from each of its four muzzles";
      EXPECT_EQ(live("CannonSmoke"), 4) << "and a puff at each";
      (volleys == 1 ? firstAt : secondAt) = frame;
    }
    before = shots;
  }
  ASSERT_EQ(volleys, 2);
  EXPECT_NEAR(secondAt - firstAt, 2 * 240 + 1, 2) << "the first frame after more than 2 s of counting";
  EXPECT_EQ(audio().playCount("cannon"), 2);
  // The hero out of range: the count keeps its value.
  heroAt({-20, 4, 0});
  frames(1);
  const float kept = cannon->fireTimePointer;
  seconds(3);
  EXPECT_EQ(cannon->fireTimePointer, kept);
}

TEST_F(CannonArena, ShotsFlyAlongTheTurningMuzzlesAndAreGoneAfterFiveSeconds) {
  struct Case {
    bool rot;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.rot ? "fixed" : "turning");
    SetUp();
    heroAt({-4, 4, 0});
    cannonAt({0, 6, 0});
    cannon->rot = c.rot;
    cannon->fireTimePointer = 1;  // the first volley 1 s in
    ASSERT_TRUE(runUntil([&] { return live("CannonShot") == 4; }, 2 * 240));
    const float angle = cannon->transform().eulerAngles().z;
    EXPECT_NEAR(angle, c.rot ? 0 : 30 * (1 + 1 / 240.0f), 0.5f);
    frames(1);
    // Each shot goes away from the cannon along its muzzle's up direction, turned by the angle.
    for (GameObject* o : scene().objects()) {
      if (o->name() != "CannonShot" || o->isDestroyed()) continue;
      const Vec2 v = o->getComponent<Rigidbody2D>()->velocity();
      EXPECT_NEAR(std::hypot(v.x, v.y), 4, 0.05f);
      const Vec3 off = o->transform().position() - cannon->transform().position();
      EXPECT_GT(v.x * off.x + v.y * off.y, 0) << "outward";
      const float deg = std::atan2(v.y, v.x) * 180 / 3.14159265f - angle;
      const float snapped = std::fmod(std::fmod(deg, 90) + 90, 90);
      EXPECT_TRUE(snapped < 0.5f || snapped > 89.5f) << "along a barrel: " << deg;
    }
    heroAt({-40, 4, 0});  // out of range: no more volleys
    seconds(4.9f);
    EXPECT_EQ(live("CannonShot"), 4);
    seconds(0.2f);
    EXPECT_EQ(live("CannonShot"), 0) << "each gone 5 s after it was fired";
  }
}

TEST_F(CannonArena, AShotHurtsTheHeroOnEveryStepOfContact) {
  hero->powers.unlimitedPower = true;
  heroAt({0, 4, 0});
  GameObject* shot = spawn("cannon_shot", {0, 4, 0});
  frames(2);
  EXPECT_TRUE(skins->damaged || hero->unkillable) << "the powered hero takes the hit and blinks";
  ASSERT_FALSE(shot->isDestroyed()) << "the shot flies on";
  // The blink's end leaves the hero in its normal form: a shot still on it kills it.
  ASSERT_TRUE(runUntil([&] { return !hero->powers.unlimitedPower && !hero->unkillable; }, 4 * 240));
  heroAt({0, 4, 0});
  shot->transform().setPosition({0, 4, 0});
  frames(2);
  EXPECT_TRUE(hero->deadlyDamage || hero->gameover);
}

// ---- the flyers

TEST_F(FlyerArena, TheSwoopingBatTakesOffWithinTriggerFromEitherSideAndOnlyThenHurts) {
  struct Case {
    const char* what;
    float heroDx;
    bool takesOff;
  };
  const Case cases[] = {{"3.1 to the left", -3.1f, false},
                        {"2.9 to the left", -2.9f, true},
                        {"2.9 to the right", 2.9f, true},
                        {"exactly 3 to the right", 3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    heroAway();
    Enemy5& bat = of<Enemy5>(spawn("enemy_bat", {0, 6, 0}));
    bat.trigger = 3;
    bat.trajectory = {-1, -1};
    bat.speed = 4;
    frames(1);
    heroAt({c.heroDx, 6, 0});
    frames(1);
    EXPECT_EQ(state<bool>(bat, "isFlying"), c.takesOff);
    auto* display = bat.gameObject().getComponent<SpriteRenderer>();
    EXPECT_EQ(display->flipY, !c.takesOff) << "it hangs upside down until it flies";
    if (!c.takesOff) continue;
    EXPECT_TRUE(display->flipX);
    const Vec3 p0 = bat.transform().position();
    frames(240);
    const Vec3 p1 = bat.transform().position();
    EXPECT_NEAR(p1.x - p0.x, -4, 0.05f) << "4 units a second left";
    EXPECT_NEAR(p1.y - p0.y, -4, 0.05f) << "and down";
  }
  // Waiting it is harmless; once flying it hurts.
  SetUp();
  hero->powers.unlimitedPower = true;
  Enemy5& bat = of<Enemy5>(spawn("enemy_bat", {10, 1.5f, 0}));
  bat.trigger = 0.1f;
  heroAt({10.4f, 1.5f, 0});
  frames(3);
  EXPECT_FALSE(hurt()) << "the hero is 0.4 from it, outside its trigger";
  heroAt({10.05f, 1.5f, 0});
  frames(2);
  EXPECT_TRUE(hurt());
}

TEST_F(FlyerArena, ThePathFlyerLoopsItsWaypointsFacingItsWay) {
  heroAway();
  GameObject* w[3] = {box("W0", {4, 4}, {0.1f, 0.1f}, 0, true), box("W1", {4, 7}, {0.1f, 0.1f}, 0, true),
                      box("W2", {-2, 7}, {0.1f, 0.1f}, 0, true)};
  GameObject* o = spawn("enemy_hawk", {0, 4, 0});
  Enemy7& hawk = of<Enemy7>(o);
  hawk.target = {w[0], w[1], w[2]};
  std::string visits;
  int last = -1;
  for (int f = 0; f < 16 * 240; ++f) {
    frames(1);
    if (hawk.i != last) visits += std::to_string(hawk.i), last = hawk.i;
    const float wx = hawk.target[hawk.i]->transform().position().x;
    const float x = o->transform().position().x;
    if (std::abs(wx - x) > 0.01f) {
      ASSERT_EQ(o->transform().eulerAngles().y, wx > x ? 180.0f : 0.0f) << "frame " << f;
    }
  }
  EXPECT_EQ(visits.rfind("0120120", 0), 0u) << visits;
  // Its loop animation shows entry 0 first.
  GameObject* fresh = spawn("enemy_hawk", {0, 4, 0});
  of<Enemy7>(fresh).target = {w[0]};
  frames(1);
  EXPECT_EQ(spriteOf(of<Enemy7>(fresh)), "enemy/hawk_1");
}

// ---- the spawner's kinds for them

TEST_F(FlyerArena, TheSpawnerSetsTheLaunchersDirectionAndMakesTheBatAsItIs) {
  struct Case {
    const char* kind;
    bool faceRight;
  };
  for (const Case c : {Case{"torpedo", true}, Case{"torpedo", false}, Case{"bat", true}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.faceRight ? " true" : " false"));
    SetUp();
    heroAway();
    GameObject* s = spawn("enemy_spawner", {-20, 1, 0});
    auto& sp = of<EnemySpawner>(s);
    sp.enemy = std::string(c.kind) == "bat" ? EnemyKind::bat : EnemyKind::torpedo;
    sp.faceRight = c.faceRight;
    frames(1);
    if (sp.enemy == EnemyKind::torpedo) {
      EXPECT_EQ(of<Enemy8Spawner>(spawned("EnemySpawner.TorpedoLauncher")).upDown, c.faceRight);
    } else {
      Enemy5& bat = of<Enemy5>(spawned("EnemySpawner.Bat"));
      EXPECT_TRUE(bat.gameObject().getComponent<SpriteRenderer>()->flipY) << "unconfigured: still hanging";
    }
  }
}

}  // namespace
}  // namespace bh::testing
