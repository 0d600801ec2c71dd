// The walking enemies (mushroom, spike walker, knight, ghost) and the contract they keep with
// the hero and the hero's weapons, in the power arena, from the real templates: facing at
// creation, turns at walls, ledges and each other, the stomp thresholds, the death with its
// points and sign, the knock-off by each weapon, the variants' own rules, and inert enemies.
#include <cmath>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "support/EnemySupport.h"
#include "level/ScoreSign.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {


// Each walker class through its probe set and walker part, whatever the class.
struct WalkerView {
  const char* templ;
  std::function<Walker&(GameObject&)> walk;
  std::function<EnemyProbes&(GameObject&)> probes;
};
template <class E>
WalkerView viewOf(const char* templ) {
  return {templ, [](GameObject& o) -> Walker& { return o.getComponent<E>()->walk; },
          [](GameObject& o) -> EnemyProbes& { return o.getComponent<E>()->probes; }};
}
const WalkerView kWalkers[] = {viewOf<Enemy1>("enemy_mushroom"), viewOf<Enemy3>("enemy_spike"),
                               viewOf<Enemy9>("enemy_knight"), viewOf<Enemy11>("enemy_ghost")};

TEST_F(EnemyArena, AnEnemyCreatedFacingLeftStartsMirroredAndWalksLeft) {
  for (const WalkerView& v : kWalkers) {
    SCOPED_TRACE(v.templ);
    SetUp();
    heroAway();
    GameObject* o = enemy(v.templ, {0, kStand, 0}, /*faceRight=*/false);
    const EnemyProbes authored = v.probes(*o);
    const float speed = v.walk(*o).speed;
    ASSERT_GT(speed, 0) << "templates describe the right-facing walker";
    frames(1);
    const Walker& w = v.walk(*o);
    const EnemyProbes& p = v.probes(*o);
    EXPECT_FALSE(w.faceRight);
    EXPECT_EQ(w.speed, -speed);
    EXPECT_EQ(p.wallOffset.x, -authored.wallOffset.x);
    EXPECT_EQ(p.groundOffset.x, -authored.groundOffset.x);
    EXPECT_EQ(p.checkOffset.x, -authored.checkOffset.x);
    EXPECT_EQ(p.checkBlockOffset, authored.checkBlockOffset) << "the centred probes keep their place";
    EXPECT_EQ(p.checkPlayerOffset, authored.checkPlayerOffset);
    EXPECT_EQ(p.checkDeathZoneOffset, authored.checkDeathZoneOffset);
    EXPECT_EQ(o->transform().eulerAngles(), Vec3(0, 180, 0));
    seconds(1);
    EXPECT_NEAR(o->transform().position().x, speed * -1, 0.05f) << "it walks left from the first step";
    EXPECT_FALSE(v.walk(*o).faceRight);
  }
  // The shell turns the same way at its start.
  SetUp();
  heroAway();
  Enemy2& shell = enemyOf<Enemy2>("enemy_shell", {0, kStand, 0}, false);
  const float speed = shell.speed;
  frames(1);
  EXPECT_FALSE(shell.faceRight);
  EXPECT_EQ(shell.speed, -speed);
  EXPECT_LT(shell.probes.wallOffset.x, 0);
  EXPECT_EQ(shell.transform().eulerAngles(), Vec3(0, 180, 0));

  // The fish and the bomb walker keep their forward probes as their own fields: those, and
  // only those, go to the other side.
  SetUp();
  heroAway();
  Enemy4& fish = enemyOf<Enemy4>("enemy_fish", {0, 4, 0}, false);
  const struct {
    float speed;
    Vec2 wallOffset, checkOffset, checkDeathZoneOffset;
  } fishAuthored{fish.speed, fish.wallOffset, fish.checkOffset, fish.checkDeathZoneOffset};
  Enemy6& bomb = enemyOf<Enemy6>("enemy_bomb", {6, kStand, 0}, false);
  const Vec2 bombWall = bomb.wallOffset, bombGround = bomb.groundOffset, bombCentre = bomb.offset;
  const float bombSpeed = bomb.speed;
  ASSERT_GT(fishAuthored.speed, 0);
  ASSERT_GT(bombSpeed, 0);
  frames(1);
  EXPECT_FALSE(fish.faceRight);
  EXPECT_EQ(fish.speed, -fishAuthored.speed);
  EXPECT_EQ(fish.wallOffset.x, -fishAuthored.wallOffset.x);
  EXPECT_EQ(fish.checkOffset, fishAuthored.checkOffset);
  EXPECT_EQ(fish.checkDeathZoneOffset, fishAuthored.checkDeathZoneOffset);
  EXPECT_EQ(fish.transform().eulerAngles(), Vec3(0, 180, 0));
  EXPECT_FALSE(bomb.faceRight);
  EXPECT_EQ(bomb.speed, -bombSpeed);
  EXPECT_EQ(bomb.wallOffset.x, -bombWall.x);
  EXPECT_EQ(bomb.groundOffset.x, -bombGround.x);
  EXPECT_EQ(bomb.offset, bombCentre) << "the hero, shell and block probe stays centred";
  EXPECT_EQ(bomb.transform().eulerAngles(), Vec3(0, 180, 0));
}

TEST_F(EnemyArena, AWalkerTurnsAtAWallAndAtALedgeOnlyWhileStanding) {
  heroAway();
  // A ledge: a platform from x 2 to 8 with its top at y 3, and a wall beyond the arena's middle.
  box("Platform", {5, 2.5f}, {6, 1}, layer::solid);
  box("Wall", {-8.5f, 1.5f}, {1, 3}, layer::solid);
  Enemy1& onLedge = enemyOf<Enemy1>("enemy_mushroom", {6, 3 + kStand, 0});
  Enemy1& atWall = enemyOf<Enemy1>("enemy_mushroom", {-5, kStand, 0}, false);
  frames(1);
  int ledgeTurns = 0, wallTurns = 0;
  bool ledgeFacing = true, wallFacing = false;
  float minX = 100, maxX = -100, wallMin = 100;
  for (int f = 0; f < 10 * 240; ++f) {
    frames(1);
    ASSERT_EQ(velocityOf(atWall).y, 0.0f) << "resting on the ground, its vertical velocity is exactly 0";
    if (onLedge.walk.faceRight != ledgeFacing) ++ledgeTurns, ledgeFacing = onLedge.walk.faceRight;
    if (atWall.walk.faceRight != wallFacing) ++wallTurns, wallFacing = atWall.walk.faceRight;
    minX = std::min(minX, xOf(onLedge));
    maxX = std::max(maxX, xOf(onLedge));
    wallMin = std::min(wallMin, xOf(atWall));
  }
  EXPECT_GE(ledgeTurns, 3) << "back and forth on the platform";
  EXPECT_GT(minX, 2.0f);
  EXPECT_LT(maxX, 8.0f);
  EXPECT_NEAR(onLedge.transform().position().y, 3 + kStand, 0.02f) << "it never walked off";
  EXPECT_EQ(wallTurns, 1) << "turned once at the wall, then walked off to the right";
  EXPECT_GT(wallMin, -8.0f + 0.45f - 0.01f) << "it turns as its body reaches the wall";

  // Falling, with no ground ahead and a vertical velocity that is not 0, it keeps its way.
  Enemy1& faller = enemyOf<Enemy1>("enemy_mushroom", {-15, 6, 0});
  frames(2);
  int fallFrames = 0;
  while (velocityOf(faller).y < 0 || fallFrames == 0) {
    EXPECT_FALSE(faller.probes.groundAhead && fallFrames > 10 && faller.transform().position().y > 2);
    EXPECT_TRUE(faller.walk.faceRight) << "no turn while falling, frame " << fallFrames;
    frames(1);
    if (++fallFrames > 480) break;
  }
  EXPECT_GT(fallFrames, 60);
  EXPECT_TRUE(faller.walk.faceRight);
  EXPECT_NEAR(faller.transform().position().y, kStand, 0.02f);
}

TEST_F(EnemyArena, TwoWalkersMeetingBothTurnWithoutTouching) {
  heroAway();
  Enemy1& left = enemyOf<Enemy1>("enemy_mushroom", {-3, kStand, 0}, true);
  Enemy9& right = enemyOf<Enemy9>("enemy_knight", {3, kStand, 0}, false);
  float closest = 100;
  ASSERT_TRUE(runUntil(
      [&] {
        closest = std::min(closest, xOf(right) - xOf(left));
        return !left.walk.faceRight && right.walk.faceRight;
      },
      6 * 240));
  EXPECT_GT(closest, 0.9f) << "each sees the other in its enemy-ahead probe before they touch";
  EXPECT_LT(closest, 1.5f);
  seconds(1);
  EXPECT_LT(velocityOf(left).x, 0);
  EXPECT_GT(velocityOf(right).x, 0);
}

// The hero held at a height against the mushroom with a given fall: what its next steps make
// of it. "above" puts the hero 0.9 higher, "below" 0.5 lower; both touch its hero probe.
TEST_F(EnemyArena, StompNeedsTheHeroFallingFasterThanPointEightFromAbove) {
  struct Case {
    const char* what;
    float vy;
    bool above;
    bool stomps;
  };
  const Case cases[] = {
      {"drifting down at -0.5: hurt", -0.5f, true, false},
      {"exactly -0.8 is not below -0.8: hurt", -0.8f, true, false},
      {"-0.9 from above: stomp", -0.9f, true, true},
      {"-5 from below: hurt", -5.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hero->powers.unlimitedPower = true;  // a hurt shows as the blink's start, and the hero stays
    heroAway();
    Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", {0, kStand, 0});
    frames(1);
    const Vec3 at = m.transform().position();
    heroHeld({at.x, at.y + (c.above ? 0.9f : -0.5f), 0}, {0, c.vy});
    frames(2);  // one to see the hero, one to act on it
    EXPECT_EQ(m.walk.isDying, c.stomps);
    EXPECT_EQ(earned(), c.stomps ? 150 : 0);
    EXPECT_EQ(skins->damaged || hero->unkillable, !c.stomps);
  }
}

TEST_F(EnemyArena, AStompScoresOnceShowsTheSignBouncesTheHeroAndTheFlatEnemyIsHarmlessAndGone) {
  Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", {2, kStand, 0});
  frames(1);
  hero->transform().setPosition({2.3f, 3.5f, 0});
  body->setVelocity({0, 0});
  ASSERT_TRUE(runUntil([&] { return m.walk.isDying; }, 240));
  EXPECT_FLOAT_EQ(body->velocity().y, 10.0f) << "vertical velocity zeroed, then the impulse of 10 on a mass of 1";
  EXPECT_FALSE(hero->deadlyDamage);
  EXPECT_EQ(earned(), 150);
  EXPECT_EQ(m.walk.speed, 0.0f);
  GameObject* sign = spawned("ScoreSign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(live("ScoreSign"), 1);
  EXPECT_EQ(sign->getComponent<ScoreSign>()->i, 2);
  EXPECT_NEAR(sign->transform().position().y, m.transform().position().y + 2, 0.01f);
  EXPECT_NEAR(sign->transform().position().x, m.transform().position().x, 0.01f);
  EXPECT_TRUE(m.gameObject().getComponent<CircleCollider2D>()->isTrigger);
  EXPECT_EQ(audio().playCount("stomp"), 1);
  frames(1);
  EXPECT_EQ(spriteOf(m), "enemy/mushroom_flat");
  // The hero lands beside it and walks through it: nothing.
  ASSERT_TRUE(runUntil([&] { return hero->isGrounded; }, 480));
  hero->transform().setPosition({m.transform().position().x, kStand, 0});
  frames(30);
  EXPECT_FALSE(hero->deadlyDamage);
  EXPECT_EQ(earned(), 150);
  EXPECT_LT(alphaOf(m), 0.8f) << "it fades";
  ASSERT_TRUE(runUntil([&] { return m.gameObject().isDestroyed(); }, 480));
}

// Stomped while walking either way, the flat walker stays where it was stomped (it neither slides
// on at its walking speed nor sinks through the floor once its body is a trigger) until it is gone.
TEST_F(EnemyArena, AStompedWalkerStaysWhereItWasStompedWhileItFades) {
  for (const bool faceRight : {true, false}) {
    SCOPED_TRACE(faceRight ? "walking right" : "walking left");
    SetUp();
    heroAway();
    Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", {2, kStand, 0}, faceRight);
    frames(30);
    ASSERT_NE(velocityOf(m).x, 0.0f) << "walking before the stomp";
    const Vec3 at = m.transform().position();
    heroHeld({at.x, at.y + 0.9f, 0}, {0, -3});
    ASSERT_TRUE(runUntil([&] { return m.walk.isDying; }, 4));
    heroAway();
    const Vec3 stomped = m.transform().position();
    int steps = 0;
    while (!m.gameObject().isDestroyed() && steps < 480) {
      ASSERT_NEAR(m.transform().position().x, stomped.x, 0.01f) << "step " << steps;
      ASSERT_NEAR(m.transform().position().y, stomped.y, 0.01f) << "step " << steps;
      frames(1);
      ++steps;
    }
    EXPECT_GT(steps, 300) << "watched for the whole fade";
    EXPECT_TRUE(m.gameObject().isDestroyed());
  }
}

TEST_F(EnemyArena, SeveralKillersInOneFrameScoreOnce) {
  struct Case {
    const char* templ;
    int points;
    int sign;
    int jumpLines;  // the spike walker's knock-off says "jump"; the second killer finds it dead
  };
  const Case cases[] = {{"enemy_mushroom", 150, 2, 0}, {"enemy_spike", 250, 3, 1}, {"enemy_ghost", 150, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    SetUp();
    engine->log().beginCapture();
    heroAway();
    GameObject* o = enemy(c.templ, {4, kStand, 0});
    frames(2);
    const Vec3 at = o->transform().position();
    // A blast and a fireball arrive in the same physics step; the walker also enters the death
    // zone's probe reach.
    spawn("bomb_blast", at);
    GameObject* ball = fireballFrom(at + Vec3(0, 0.1f, 0), 1);
    frames(3);
    EXPECT_EQ(earned(), c.points);
    EXPECT_EQ(live("ScoreSign"), 1);
    if (GameObject* sign = spawned("ScoreSign")) {
      EXPECT_EQ(sign->getComponent<ScoreSign>()->i, c.sign);
    }
    EXPECT_EQ(engine->log().count("jump"), c.jumpLines);
    EXPECT_TRUE(ball->isDestroyed()) << "the fireball that met it alive is used up";
  }
}

TEST_F(EnemyArena, EachWeaponKnocksAWalkerOffSpinningWithAPush) {
  struct Case {
    const char* weapon;
    std::function<GameObject*(EnemyArena&, Vec3)> strike;  // returns the weapon object, if any
    bool weaponStays;
  };
  const Case cases[] = {
      {"fireball", [](EnemyArena& a, Vec3 at) { return a.fireballFrom(at - Vec3(1, 0, 0), 1); }, false},
      {"bomb blast", [](EnemyArena& a, Vec3 at) { return a.spawn("bomb_blast", at); }, true},
      {"bumped block", [](EnemyArena&, Vec3) { return static_cast<GameObject*>(nullptr); }, true},
      {"kicked shell", [](EnemyArena& a, Vec3 at) { return &a.slidingShell(at.x - 3, 1).gameObject(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    SetUp();
    heroAway();
    const bool onBlock = std::string(c.weapon) == "bumped block";
    const Vec3 start = onBlock ? Vec3(10, 3.5f + 1, 0) : Vec3(10, kStand, 0);
    if (onBlock)
      for (float x : {9.0f, 10.0f, 11.0f}) spawn("question_block", {x, 3.5f, 0});
    Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", start, false);
    frames(30);
    const int knocks = audio().playCount("knock");
    GameObject* weapon = onBlock ? headUnder({10, 3.5f, 0}) : c.strike(*this, m.transform().position());
    ASSERT_TRUE(runUntil([&] { return m.walk.isKnockedOff; }, 480));
    const Vec2 v = velocityOf(m);
    EXPECT_NEAR(std::fabs(v.x), 5, 0.2f) << "pushed to a side";
    EXPECT_EQ(m.walk.knockDirection, v.x > 0 ? 1 : -1);
    EXPECT_GT(v.y, 5.0f);
    EXPECT_EQ(earned(), onBlock ? 150 + 10 : 150) << "(the bumped block gives its coin's 10)";
    EXPECT_EQ(audio().playCount("knock") - knocks, 1);
    const float angle = m.transform().eulerAngles().z;
    frames(24);
    EXPECT_NEAR(m.transform().eulerAngles().z - angle, -270 * 24 * kDt, 0.5f) << "spins at -270 degrees a second";
    if (weapon && !onBlock) {
      EXPECT_EQ(!weapon->isDestroyed(), c.weaponStays);
    }
    seconds(1.6f);
    EXPECT_TRUE(m.gameObject().isDestroyed());
  }
}

TEST_F(EnemyArena, TheSpikeWalkerBouncesTheHeroAndHurtsItInTheSameStep) {
  hero->powers.unlimitedPower = true;
  heroAway();
  Enemy3& s = enemyOf<Enemy3>("enemy_spike", {0, kStand, 0});
  frames(1);
  heroHeld({xOf(s), kStand + 0.9f, 0}, {0, -3.5f});
  frames(2);
  EXPECT_EQ(body->velocity().y, 0.0f) << "the bounce zeroes the fall (a kinematic hero takes no impulse)";
  EXPECT_TRUE(skins->damaged || hero->unkillable) << "and the spikes hurt all the same";
  EXPECT_FALSE(s.walk.isDying);
  EXPECT_EQ(live("HitEffect"), 1);
  EXPECT_NEAR(spawned("HitEffect")->transform().position().y, kStand + 0.9f - 1, 0.05f) << "under the hero";
  // Falling at -2.5 is no bounce, only the hurt.
  SetUp();
  heroAway();
  Enemy3& s2 = enemyOf<Enemy3>("enemy_spike", {0, kStand, 0});
  frames(1);
  heroHeld({xOf(s2), kStand + 0.9f, 0}, {0, -2.5f});
  frames(2);
  EXPECT_TRUE(hero->deadlyDamage) << "the normal hero dies";
  EXPECT_EQ(live("HitEffect"), 0);
}

TEST_F(EnemyArena, TheSpikeWalkerIsKnockedAgainOnEveryStepABumpedBlockIsStillUnderIt) {
  heroAway();
  Enemy3& s = enemyOf<Enemy3>("enemy_spike", {0, 3.5f + 1, 0});
  for (float x : {-1.0f, 0.0f, 1.0f}) spawn("question_block", {x, 3.5f, 0});
  frames(30);
  headUnder({0, 3.5f, 0});
  ASSERT_TRUE(runUntil([&] { return s.walk.isKnockedOff; }, 60));
  frames(12);
  EXPECT_GE(engine->log().count("jump"), 2) << "knocked again while the block is still bumped under it";
  EXPECT_EQ(earned(), 250 + 10) << "but it dies once (the block's coin gives its 10)";
  EXPECT_EQ(live("ScoreSign"), 1);
}

TEST_F(EnemyArena, TheKnightGuardsForPointThreeFiveSecondsAfterABounce) {
  hero->powers.unlimitedPower = true;
  heroAway();
  Enemy9& k = enemyOf<Enemy9>("enemy_knight", {0, kStand, 0});
  frames(1);
  // Held on its helmet, falling at -1 again in every frame: it bounces once, then guards.
  std::vector<uint64_t> bounces;
  for (int f = 0; f < 240; ++f) {
    heroHeld({xOf(k), kStand + 0.9f, 0}, {0, -1});
    frames(1);
    if (body->velocity().y == 0.0f) bounces.push_back(engine->time().frameCount);
    ASSERT_FALSE(skins->damaged || hero->unkillable) << "no hurt from above, frame " << f;
  }
  ASSERT_GE(bounces.size(), 2u);
  EXPECT_NEAR((bounces[1] - bounces[0]) * kDt, 0.35f, 3 * kDt) << "the second bounce only after the guard";
  EXPECT_FALSE(k.walk.isDying) << "the knight takes no harm";
  EXPECT_EQ(earned(), 0);
  EXPECT_GE(audio().playCount("clang"), 1);
  // Standing beside it during the guard: no hurt; once the guard is over: hurt.
  SetUp();
  hero->powers.unlimitedPower = true;
  heroAway();
  Enemy9& k2 = enemyOf<Enemy9>("enemy_knight", {0, kStand, 0});
  frames(1);
  heroHeld({xOf(k2), kStand + 0.9f, 0}, {0, -1});
  frames(2);
  ASSERT_TRUE(field(k2, "isStompGuarded").get<bool>());
  heroHeld({xOf(k2) + 0.6f, kStand, 0}, {0, 0});
  frames(static_cast<int>(0.3f / kDt));
  EXPECT_FALSE(skins->damaged || hero->unkillable);
  frames(static_cast<int>(0.1f / kDt));
  EXPECT_TRUE(skins->damaged || hero->unkillable);
}

TEST_F(EnemyArena, TheKnightUsesUpEveryFireballAndShrugsOffBlasts) {
  heroAway();
  Enemy9& k = enemyOf<Enemy9>("enemy_knight", {6, kStand, 0}, false);
  frames(2);
  GameObject* ball = fireballFrom(k.transform().position() - Vec3(1.2f, 0, 0), 1);
  ASSERT_TRUE(runUntil([&] { return ball->isDestroyed(); }, 120));
  EXPECT_FALSE(k.walk.isDying);
  EXPECT_EQ(live("KnightSpark"), 1);
  spawn("bomb_blast", k.transform().position());
  frames(10);
  EXPECT_FALSE(k.walk.isDying);
  EXPECT_EQ(earned(), 0);
  // Dying (a bumped block, a shell...) it still uses them up.
  k.enemyDeath();
  frames(1);
  GameObject* late = fireballFrom(k.transform().position() - Vec3(1.2f, 0.3f, 0), 1);
  ASSERT_TRUE(runUntil([&] { return late->isDestroyed(); }, 60));
  EXPECT_TRUE(k.gameObject().getComponent<CapsuleCollider2D>()->isTrigger) << "the capsule is its trigger at death";
}

TEST_F(EnemyArena, AFireballTouchingADyingWalkerIsNotUsedUp) {
  heroAway();
  Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", {6, kStand, 0}, false);
  frames(2);
  m.enemyDeath();
  frames(1);
  m.gameObject().getComponent<Rigidbody2D>()->setGravityScale(0);  // keep it in the ball's way
  m.gameObject().getComponent<Rigidbody2D>()->setVelocity({0, 0});
  GameObject* ball = fireballFrom(m.transform().position() - Vec3(1.5f, 0, 0), 1);
  bool passed = false;
  ASSERT_TRUE(runUntil(
      [&] {
        passed = !ball->isDestroyed() && ball->transform().position().x > xOf(m) + 0.5f;
        return passed || ball->isDestroyed();
      },
      120));
  EXPECT_TRUE(passed) << "the ball flies on through it";
  EXPECT_EQ(earned(), 150) << "the death's own points only";
}

TEST_F(EnemyArena, TheGhostIsHarmlessOnceFadedToPointEightAndHarmfulAgainOnlyAtPointNine) {
  hero->powers.unlimitedPower = true;
  heroAway();
  Enemy11& g = enemyOf<Enemy11>("enemy_ghost", {0, kStand, 0});
  g.fadeOut = true;
  frames(1);
  ASSERT_TRUE(g.trigger);
  ASSERT_TRUE(runUntil([&] { return !g.trigger; }, 240));
  EXPECT_LE(alphaOf(g), 0.8f);
  EXPECT_GT(alphaOf(g), 0.78f) << "harmless the step its alpha reaches 0.8";
  // Fading in: still harmless between 0.8 and 0.9.
  ASSERT_TRUE(runUntil([&] { return alphaOf(g) < 0.2f; }, 5 * 240));
  call(g, "toggleFade");
  ASSERT_FALSE(g.fadeOut);
  float alphaWhenHarmful = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        if (alphaOf(g) > 0.8f && alphaOf(g) < 0.9f) {
          EXPECT_FALSE(g.trigger);
        }
        alphaWhenHarmful = alphaOf(g);
        return g.trigger;
      },
      5 * 240));
  EXPECT_GE(alphaWhenHarmful, 0.9f);
  EXPECT_LT(alphaWhenHarmful, 0.91f);

  // Touching it while harmless does nothing; while harmful it hurts. It cannot be stomped.
  SetUp();
  hero->powers.unlimitedPower = true;
  heroAway();
  Enemy11& g2 = enemyOf<Enemy11>("enemy_ghost", {0, kStand, 0});
  g2.fadeOut = true;
  g2.trigger = false;
  g2.gameObject().getComponent<SpriteRenderer>()->color.a = 0.3f;
  frames(1);
  heroHeld({xOf(g2), kStand + 0.85f, 0}, {0, -4});
  frames(3);
  EXPECT_FALSE(skins->damaged || hero->unkillable);
  EXPECT_FALSE(g2.walk.isDying) << "no stomp";
  g2.fadeOut = false;
  g2.gameObject().getComponent<SpriteRenderer>()->color.a = 1;
  frames(1);
  ASSERT_TRUE(g2.trigger);
  EXPECT_FALSE(skins->damaged || hero->unkillable) << "the contact test comes before the fade in its step";
  frames(1);
  EXPECT_TRUE(skins->damaged || hero->unkillable);
}

// Its two states differ in colour as well as alpha: its own look while it can hurt, a cool,
// washed-out blue once it cannot, and its own look again when it can hurt once more.
TEST_F(EnemyArena, TheHarmlessGhostTurnsACoolBlueAndTakesItsOwnLookBackWhenHarmful) {
  heroAway();
  Enemy11& g = enemyOf<Enemy11>("enemy_ghost", {0, kStand, 0});
  const Color& tint = g.gameObject().getComponent<SpriteRenderer>()->color;
  frames(1);
  ASSERT_TRUE(g.trigger);
  EXPECT_FLOAT_EQ(tint.r, 1.0f);
  EXPECT_FLOAT_EQ(tint.g, 1.0f);
  g.fadeOut = true;
  ASSERT_TRUE(runUntil([&] { return !g.trigger; }, 240));
  seconds(1);
  ASSERT_FALSE(g.trigger);
  EXPECT_LT(tint.r, 0.7f) << "harmless: blue, not only fainter";
  EXPECT_LT(tint.g, 0.85f);
  EXPECT_FLOAT_EQ(tint.b, 1.0f);
  g.fadeOut = false;
  ASSERT_TRUE(runUntil([&] { return g.trigger; }, 5 * 240));
  seconds(1);
  EXPECT_GT(tint.r, 0.95f) << "harmful again: its own colours";
  EXPECT_GT(tint.g, 0.95f);
}

TEST_F(EnemyArena, TheGhostFadesOutAndInFiveSecondsEachWayAndIsKnockedStraightUp) {
  heroAway();
  Enemy11& g = enemyOf<Enemy11>("enemy_ghost", {0, kStand, 0});
  frames(1);
  ASSERT_FALSE(g.fadeOut);
  seconds(4.9f);
  EXPECT_FALSE(g.fadeOut);
  seconds(0.2f);
  EXPECT_TRUE(g.fadeOut);
  seconds(5);
  EXPECT_FALSE(g.fadeOut);
  // Its step runs with the physics: at time scale 0 it holds still.
  const float x = xOf(g);
  engine->time().timeScale = 0;
  frames(30);
  EXPECT_EQ(xOf(g), x);
  engine->time().timeScale = 1;
  spawn("bomb_blast", g.transform().position());
  ASSERT_TRUE(runUntil([&] { return g.walk.isKnockedOff; }, 10));
  EXPECT_EQ(velocityOf(g).x, 0.0f) << "straight up";
  EXPECT_FLOAT_EQ(velocityOf(g).y, 6.0f);
  EXPECT_EQ(g.gameObject().getComponent<Rigidbody2D>()->getGravityScale(), 1.0f);
  EXPECT_FALSE(g.trigger);
  const bool facing = g.walk.faceRight;
  seconds(1);
  EXPECT_EQ(g.walk.faceRight, facing) << "no turns once knocked off";
}

TEST_F(EnemyArena, AnEnemyAuthoredWithSpeedZeroIsInertButForBlocksShellsAndItsDeathZoneProbe) {
  auto inert = [&](const char* templ, Vec3 at) -> Enemy1& {
    Enemy1& m = enemyOf<Enemy1>(templ, at);
    m.walk.speed = 0;
    return m;
  };
  hero->powers.unlimitedPower = true;
  heroAway();
  Enemy1& m = inert("enemy_mushroom", {0, kStand, 0});
  frames(1);
  const std::string look = spriteOf(m);
  // Touching and landing on it: nothing.
  heroHeld({xOf(m), kStand + 0.9f, 0}, {0, -3});
  frames(60);
  EXPECT_FALSE(m.walk.isDying) << "not stompable";
  EXPECT_FALSE(skins->damaged || hero->unkillable) << "no harm";
  EXPECT_EQ(m.walk.frameIndex, 0) << "no animation";
  EXPECT_EQ(spriteOf(m), look);
  heroAway();
  body->setBodyType(BodyType::Dynamic);
  // Fireballs pass through it (not used up); blasts do nothing.
  GameObject* ball = fireballFrom(m.transform().position() - Vec3(1.2f, 0, 0), 1);
  spawn("bomb_blast", m.transform().position());
  frames(20);
  EXPECT_FALSE(m.walk.isDying);
  EXPECT_FALSE(ball->isDestroyed() && ball->transform().position().x < xOf(m));
  EXPECT_EQ(earned(), 0);

  // But a bumped block, a sliding shell and its death-zone probe kill it.
  struct Killer {
    const char* what;
    std::function<void(EnemyArena&, Enemy1&)> kill;
  };
  const Killer killers[] = {
      {"bumped block", [](EnemyArena& a, Enemy1&) { a.headUnder({10, 3.5f, 0}); }},
      {"sliding shell", [](EnemyArena& a, Enemy1& e) { a.slidingShell(e.transform().position().x - 3, 1); }},
      {"death-zone probe",
       [](EnemyArena& a, Enemy1& e) {
         Vec3 p = e.transform().position();
         a.box("Zone", {p.x, p.y}, {0.4f, 0.4f}, layer::deadlyZone, true);
       }},
  };
  for (const Killer& k : killers) {
    SCOPED_TRACE(k.what);
    SetUp();
    heroAway();
    const bool onBlock = std::string(k.what) == "bumped block";
    Enemy1& e = inert("enemy_mushroom", onBlock ? Vec3(10, 4.5f, 0) : Vec3(10, kStand, 0));
    if (onBlock) spawn("question_block", {10, 3.5f, 0});
    frames(30);
    k.kill(*this, e);
    ASSERT_TRUE(runUntil([&] { return e.walk.isDying; }, 480));
    EXPECT_EQ(earned(), onBlock ? 150 + 10 : 150);
  }
}

TEST_F(EnemyArena, AWalkerTouchingTheDeadlyZoneGoesHalfASecondLaterWithoutPoints) {
  heroAway();
  Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", {0, kStand, 0});
  frames(2);
  // A strip of deadly zone under its feet, out of its death-zone probe's reach.
  box("Lava", {xOf(m), -0.49f}, {3, 1}, layer::deadlyZone, true);
  frames(1);
  seconds(0.45f);
  EXPECT_FALSE(m.gameObject().isDestroyed());
  seconds(0.1f);
  EXPECT_TRUE(m.gameObject().isDestroyed());
  EXPECT_EQ(earned(), 0);
}

}  // namespace
}  // namespace bh::testing
