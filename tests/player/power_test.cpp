// The hero's powers in the power arena: the hit rule and explosions, the fire and bomb buttons
// with their gauges, fireballs, bombs and blasts, and the coin magnet, all from the real
// templates and the level interface.
#include <cmath>
#include <string>

#include "engine/AudioSource.h"
#include "game/Layers.h"
#include "support/PowerSupport.h"
#include "player/Boomb.h"
#include "player/BoombBtn.h"
#include "player/Fireball.h"
#include "player/FireballBtn.h"
#include "player/HitRule.h"
#include "player/Magnet.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {


// ---- the hit rule ----

TEST_F(Arena, HitRuleKillsTheNormalHeroHurtsThePoweredOneAndSparesTheBlinkingOne) {
  // outcome and dies are separate columns because they can differ: the immortal row gets gameOver
  // from the rule, yet deadlyDamage stays false.
  struct Case {
    const char* what;
    bool powered, blinking, immortal;
    HitOutcome outcome;
    bool dies;
  };
  const Case cases[] = {
      {"normal hero dies", false, false, false, HitOutcome::gameOver, true},
      {"powered hero blinks", true, false, false, HitOutcome::damaged, false},
      {"blinking hero shrugs it off", true, true, false, HitOutcome::ignored, false},
      {"immortal hero (past the flag) is safe", false, false, true, HitOutcome::gameOver, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs again for each row so that no flag set for one row reaches the next. It comes
    // before the flags are written, since hero and skins must belong to the new arena.
    SetUp();
    hero->powers.unlimitedPower = c.powered;
    hero->immortal = c.immortal;
    if (c.blinking) skins->damaged = true;
    frames(2);
    // A precondition, not the result: after two frames unkillable has to follow skins->damaged, or
    // the blinking row would test an ordinary hit.
    ASSERT_EQ(hero->unkillable, c.blinking);
    EXPECT_EQ(hitHero(*hero), c.outcome);
    EXPECT_EQ(hero->deadlyDamage, c.dies);
    // damaged matches powered in every row: the hit sets it for the powered hero, the setup had
    // already set it for the blinking one, and it stays false for the two unpowered rows.
    EXPECT_EQ(skins->damaged, c.powered);
    // The hit marks damaged at once, but unkillable only catches up on the next frame, so this
    // step has to come before the check.
    frames(1);
    EXPECT_EQ(hero->unkillable, c.powered) << "a hit on the powered hero starts the blink";
  }
}

TEST_F(Arena, ExplosionHurtsTheHeroOnceAndAlwaysSoundsItsBlast) {
  struct Case {
    const char* what;
    bool powered;
    float distance;
    bool dies, blinks;
  };
  const Case cases[] = {
      {"small hero in reach dies", false, 1.0f, true, false},
      {"powered hero in reach blinks", true, 1.0f, false, true},
      {"hero out of reach is untouched", false, 3.0f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    hero->powers.unlimitedPower = c.powered;
    // Counted before the spawn, so the checks below measure only what this blast adds.
    const int booms = audio().playCount("explosion");
    GameObject* blast = spawn("explosion", heroAt() + Vec3(c.distance, 0, 0));
    frames(2);
    EXPECT_EQ(audio().playCount("explosion"), booms + 1);
    EXPECT_EQ(hero->deadlyDamage, c.dies);
    EXPECT_EQ(hero->unkillable, c.blinks);
    // Staying inside the blast: no second hit (the powered hero's blink ends within it, too).
    hero->unkillable = false;
    skins->damaged = false;
    frames(20);
    EXPECT_EQ(skins->damaged, false);
    EXPECT_EQ(audio().playCount("explosion"), booms + 1);
    // With the 2 and 20 frames above, this makes 102 in all, enough to outlast the blast. The
    // pointer is read after the removal, so the object must still be readable then.
    frames(80);
    EXPECT_TRUE(blast->isDestroyed()) << "the template removes it after 0.35 s";
  }
}

// ---- fire ----

TEST_F(Arena, FireGaugeGivesEightThrowsOneEveryHalfSecondAndTheEighthEndsThePower) {
  spawn("power_up_fire", heroAt());
  frames(2);
  ASSERT_TRUE(hero->powers.firePower);
  EXPECT_FLOAT_EQ(gauge(fireBtn), 1.0f);
  EXPECT_TRUE(fireBtn->activeSelf());
  auto& btn = *fireBtn->getComponent<FireballBtn>();

  // Two presses within 0.5 s throw one ball and take one eighth.
  call(btn, "fire");
  // The second press comes 60 frames after the first and still falls inside the lock, so the gauge
  // drops once, from 1 to 0.875.
  frames(60);
  call(btn, "fire");
  frames(1);
  EXPECT_EQ(live("ThrownFireball"), 1);
  EXPECT_FLOAT_EQ(gauge(fireBtn), 0.875f);

  // E, K and the left Ctrl key throw as the button does, once the 0.5 s are up.
  const Key keys[] = {Key::E, Key::K, Key::LeftCtrl};
  // Seven throws remain after the first: 0.875 less seven times 0.125 ends at 0. Eighths are exact
  // in binary, so the running subtraction gathers no rounding error.
  float expected = 0.875f;
  for (int i = 0; i < 7; ++i) {
    frames(120);
    // Throws 2 to 4 use one key each, and throws 5 to 8 use the button call.
    if (i < 3) {
      keyDown(keys[i]);
      frames(1);
      keyUp(keys[i]);
    } else {
      call(btn, "fire");
    }
    expected -= 0.125f;
    EXPECT_FLOAT_EQ(gauge(fireBtn), expected) << "throw " << i + 2;
    // The power holds through i = 5, the seventh throw, and ends with i = 6, when the gauge
    // reaches 0.
    EXPECT_EQ(hero->powers.firePower, i < 6) << "throw " << i + 2;
  }
  // Counted by sound rather than by live balls, because earlier balls may be gone by now.
  EXPECT_EQ(audio().playCount("fireball"), 8) << "the eighth ball is still thrown";
  frames(1);
  EXPECT_FALSE(fireBtn->activeSelf()) << "the hero hides the button";

  // A hidden button ignores the keys; a new fire power-up refills it.
  frames(120);
  // The 120 frames before this outlast the throw lock, so the lock cannot be what keeps the count
  // at 8.
  keyDown(Key::E);
  frames(1);
  EXPECT_EQ(audio().playCount("fireball"), 8);
  spawn("power_up_fire", heroAt());
  frames(2);
  EXPECT_FLOAT_EQ(gauge(fireBtn), 1.0f);
  EXPECT_TRUE(fireBtn->activeSelf());
}

TEST_F(Arena, FireballHopsThreeTimesAndGoesAtItsFourthLanding) {
  hero->powers.firePower = true;
  frames(2);
  call(*fireBtn->getComponent<FireballBtn>(), "fire");
  frames(1);
  GameObject* ball = spawned("ThrownFireball");
  ASSERT_NE(ball, nullptr);
  frames(1);
  auto* fb = ball->getComponent<Fireball>();
  EXPECT_EQ(fb->flight.dir, 1.0f);
  EXPECT_EQ(ball->layer(), layer::fireball);
  int landings = 0;
  float lastX = ball->transform().position().x;
  ASSERT_TRUE(runUntil(
      [&] {
        // This adds one for every frame in which isGrounded is set, so the total of 4 also shows
        // that the flag lasts a single frame per landing.
        if (fb->isGrounded) ++landings;  // read first: the fourth landing removes it that frame
        if (ball->isDestroyed()) return true;
        EXPECT_GT(ball->transform().position().x, lastX - 1e-4f) << "it never turns on open ground";
        // Updated only while the ball is alive, so after the run it holds the last position before
        // the removal.
        lastX = ball->transform().position().x;
        return false;
      },
      2400));
  EXPECT_EQ(landings, 4) << "each landing counts once";
  EXPECT_GT(lastX, 8.0f) << "three hops carry it well ahead";
  EXPECT_LT(lastX, 25.0f);
}

TEST_F(Arena, FireballFollowsTheHerosFacingAndSpeedTurnsAtAWallAndGoesAtTheSecond) {
  // Running left: the ball goes left with the hero's speed on top.
  hero->powers.firePower = true;
  keyDown(Key::A);
  frames(60);
  // Read just before the throw, since the ball is expected to take over exactly this speed.
  const float run = body->velocity().x;
  ASSERT_LT(run, -6.0f);
  call(*fireBtn->getComponent<FireballBtn>(), "fire");
  frames(2);
  auto* fb = spawned("ThrownFireball")->getComponent<Fireball>();
  EXPECT_EQ(fb->flight.dir, -1.0f);
  EXPECT_FLOAT_EQ(fb->flight.extraSpeed, run);
  // The ball's own speed is subtracted because it flies left: a run of -7 and a speed of 10 would
  // give -17.
  EXPECT_FLOAT_EQ(fb->gameObject().getComponent<Rigidbody2D>()->velocity().x, run - fb->flight.speed);
  keyUp(Key::A);

  // Between two walls three units apart: it turns at the first (dropping the hero's speed) and
  // goes at the second.
  SetUp();
  // The second SetUp replaces the arena, so the ball, button and body from the first half must not
  // be used from here on.
  hero->powers.firePower = true;
  frames(2);
  box("Near", {heroAt().x + 1.5f, 1.5f}, {1, 3}, layer::solid);
  box("Behind", {heroAt().x - 1.7f, 1.5f}, {1, 3}, layer::solid);
  frames(1);
  call(*fireBtn->getComponent<FireballBtn>(), "fire");
  frames(1);
  GameObject* ball = spawned("ThrownFireball");
  fb = ball->getComponent<Fireball>();
  // The change of sign in dir marks the first wall contact, and the values below are read in that
  // same frame.
  ASSERT_TRUE(runUntil([&] { return fb->flight.dir < 0; }, 240));
  const float speedRot = fb->flight.speedRot;
  EXPECT_FLOAT_EQ(fb->flight.extraSpeed, 0.0f);
  EXPECT_EQ(field(*fb, "wallBouncesLeft"), 1);
  EXPECT_LT(speedRot, 0.0f) << "the spin turns too";
  frames(12);  // still against the wall during the 0.2 s lock: one contact only
  EXPECT_EQ(field(*fb, "wallBouncesLeft"), 1);
  ASSERT_TRUE(runUntil([&] { return ball->isDestroyed(); }, 480));
  // Landings left over rule out the other way a ball ends, its fourth touch of the ground.
  EXPECT_GT(field(*fb, "groundBouncesLeft").get<int>(), 0) << "the second wall, not the ground, ended it";
}

// ---- bombs ----

TEST_F(Arena, BombGaugeGivesFourThrowsAndEachBombBlastsAtItsFirstTouch) {
  spawn("power_up_bomb", heroAt());
  frames(2);
  ASSERT_TRUE(hero->powers.boombPower);
  EXPECT_FLOAT_EQ(gauge(bombBtn), 1.0f);
  EXPECT_TRUE(bombBtn->activeSelf());
  auto& btn = *bombBtn->getComponent<BoombBtn>();

  // Running right: the bomb carries the hero's speed on top of its own.
  keyDown(Key::D);
  frames(60);
  const float run = body->velocity().x;
  call(btn, "boomb");
  call(btn, "boomb");  // within 0.5 s: nothing more
  frames(2);
  keyUp(Key::D);
  EXPECT_FLOAT_EQ(gauge(bombBtn), 0.75f);
  GameObject* bomb = spawned("Bomb");
  ASSERT_NE(bomb, nullptr);
  auto* b = bomb->getComponent<Boomb>();
  EXPECT_FLOAT_EQ(b->flight.extraSpeed, run);
  EXPECT_FLOAT_EQ(bomb->getComponent<Rigidbody2D>()->velocity().x, run + b->flight.speed);
  EXPECT_EQ(live("Bomb"), 1);

  // Keeps the bomb's last position while it is alive, to compare with where the blast appears.
  Vec3 lastAt;
  ASSERT_TRUE(runUntil(
      [&] {
        if (bomb->isDestroyed()) return true;
        lastAt = bomb->transform().position();
        return false;
      },
      480));
  GameObject* blast = spawned("BombBlast");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(live("BombBlast"), 1) << "one blast, and the bomb never bounces";
  EXPECT_EQ(blast->layer(), layer::bombBlast);
  // The bomb can move a little between the last recorded frame and the blast, hence the tolerance.
  EXPECT_NEAR(blast->transform().position().x, lastAt.x, 0.1f);
  EXPECT_LT(lastAt.y, 0.5f) << "it went off at the ground";
  EXPECT_GT(lastAt.x, heroAt().x + 2.0f) << "thrown ahead in an arc";
  EXPECT_FALSE(hero->deadlyDamage) << "the hero's own blast does not hurt it";

  // Three more throws, each after the lock has run out, take the gauge from 0.75 through 0.5 and
  // 0.25 to 0.
  for (int i = 0; i < 3; ++i) {
    frames(120);
    call(btn, "boomb");
  }
  EXPECT_FLOAT_EQ(gauge(bombBtn), 0.0f);
  EXPECT_FALSE(hero->powers.boombPower) << "the fourth throw ends the power";
  EXPECT_EQ(audio().playCount("bomb"), 4) << "and is still thrown";
  // The power ends inside the call itself, but the button is hidden only on the next frame.
  frames(1);
  EXPECT_FALSE(bombBtn->activeSelf());
}

TEST_F(Arena, BombIntoTheDeadlyZoneVanishesWithoutABlast) {
  hero->powers.boombPower = true;
  frames(2);
  box("Pit", {heroAt().x + 1.5f, 1.0f}, {1.5f, 1.0f}, layer::deadlyZone, true);
  frames(1);
  call(*bombBtn->getComponent<BoombBtn>(), "boomb");
  frames(1);
  GameObject* bomb = spawned("Bomb");
  ASSERT_NE(bomb, nullptr);
  auto* b = bomb->getComponent<Boomb>();
  ASSERT_TRUE(runUntil([&] { return b->destroyBoombball; }, 240));
  // Frame number at which the bomb is marked for removal; the removal should follow 0.1 s later,
  // give or take two frames.
  const int at = static_cast<int>(engine->time().frameCount);
  ASSERT_TRUE(runUntil([&] { return bomb->isDestroyed(); }, 240));
  EXPECT_NEAR((engine->time().frameCount - at) * kDt, 0.1f, 2 * kDt);
  // Extra frames give a late blast time to appear before the count.
  frames(10);
  EXPECT_EQ(live("BombBlast"), 0);
}

// ---- the coin magnet ----

TEST_F(Arena, MagnetBobsAroundItsStartAndGivesTheMagnetWithTheSoundEveryTime) {
  GameObject* m = spawn("magnet", {5, 1.5f, 0});
  // Both start outside the range of the bobbing, so the first sample replaces them.
  float lo = 10, hi = -10;
  for (int f = 0; f < 480; ++f) {
    frames(1);
    float y = m->transform().position().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  // The bob may pass its limit of 0.2 either side of 1.5 by up to one step, so that step is the
  // tolerance. fabs is needed because speed can be negative on the way down.
  const float step = m->getComponent<Magnet>()->speed * kDt;
  EXPECT_NEAR(hi, 1.7f, std::fabs(step) + 1e-4f);
  EXPECT_NEAR(lo, 1.3f, std::fabs(step) + 1e-4f);

  const int sounds = audio().playCount("powerup");
  spawn("magnet", heroAt());
  frames(2);
  EXPECT_TRUE(hero->powers.magnetActive);
  EXPECT_EQ(audio().playCount("powerup"), sounds + 1);
  // Taken while the magnet is already active: the flag stays set and the sound still plays again.
  spawn("magnet", heroAt());
  frames(2);
  EXPECT_TRUE(hero->powers.magnetActive);
  EXPECT_EQ(audio().playCount("powerup"), sounds + 2);
  EXPECT_EQ(live("CoinMagnet"), 1) << "only the one bobbing out of reach is left";
}

}  // namespace
}  // namespace bh::testing
