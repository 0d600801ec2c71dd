// Bricks in the power arena, from the real templates: the small hero's bump, the powered
// hero's break with its points, sign, debris and sound, one break per jump, a sliding shell's
// break, the bomb brick's fuse and explosion, the monster brick's enemy, what stands on a
// breaking brick, and the dissolving tile.
#include <cmath>

#include "support/EnemySupport.h"
#include "engine/Scene.h"
#include "level/ScoreSign.h"
#include "player/ExplosionTrigger.h"
#include "presentation/CameraShake.h"
#include "world/BrickBlock.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {

constexpr float kBrickY = 3.5f;  // three free rows under it

struct BrickArena : EnemyArena {
  BrickBlock& brick(const char* templ, Vec3 at) {
    GameObject* o = spawn(templ, at);
    frames(1);
    return *o->getComponent<BrickBlock>();
  }
  // The hero standing under `b`, jumping straight up until its head meets the bump probe.
  // Returns the vertical velocity of the frame before.
  float jumpInto(const BrickBlock& b) {
    place(b.transform().position().x);
    keyDown(Key::W);
    frames(1);
    keyUp(Key::W);
    float before = 0;
    EXPECT_TRUE(runUntil(
        [&] {
          if (b.isTouched) return true;
          before = body->velocity().y;
          return false;
        },
        240));
    return before;
  }
  CameraShake& shake() { return *scene().findObjectOfType<CameraShake>(); }
};

TEST_F(BrickArena, TheSmallHerosHeadLosesThreeQuartersOfItsRiseOncePerJumpAndTheBrickStays) {
  BrickBlock& b = brick("brick_block", {0, kBrickY, 0});
  const float before = jumpInto(b);
  EXPECT_GT(before, 5.0f);
  EXPECT_LT(body->velocity().y, before * 0.3f) << "a quarter of the rise is left";
  EXPECT_TRUE(hero->motion.touchedBlock);
  EXPECT_FALSE(b.once);
  const float after = body->velocity().y;
  frames(1);
  EXPECT_GT(body->velocity().y, after * 0.25f - 1) << "damped once, not again in the next frame";
  ASSERT_TRUE(runUntil([&] { return hero->isGrounded; }, 480));
  EXPECT_FALSE(b.gameObject().isDestroyed());
  EXPECT_EQ(b.gameObject().layer(), layer::brick);
  EXPECT_EQ(earned(), 0);
  // A second jump is damped again: the flag is cleared on the ground.
  jumpInto(b);
  EXPECT_TRUE(hero->motion.touchedBlock);
}

TEST_F(BrickArena, ThePoweredHeroBreaksItForAHundredPointsWithSignDebrisAndSound) {
  hero->powers.unlimitedPower = true;
  BrickBlock& b = brick("brick_block", {0, kBrickY, 0});
  const float before = jumpInto(b);
  EXPECT_LT(body->velocity().y, before * 0.3f);
  EXPECT_TRUE(hero->motion.destroyedBlock);
  EXPECT_TRUE(b.once);
  EXPECT_TRUE(b.gameObject().getComponent<BoxCollider2D>()->isTrigger) << "it no longer blocks";
  EXPECT_EQ(b.gameObject().layer(), layer::bumpedBlock) << "what stands on it is knocked off";
  EXPECT_TRUE(shake().shake);
  EXPECT_EQ(earned(), 100);
  GameObject* sign = spawned("ScoreSign");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->getComponent<ScoreSign>()->i, 1);
  EXPECT_NEAR(sign->transform().position().y, kBrickY + 2, 1e-4f);
  EXPECT_EQ(audio().playCount("brick"), 1);
  EXPECT_EQ(live("BrickDust"), 1);
  frames(1);
  EXPECT_EQ(live("DebrisPiece"), 4) << "thrown by the debris effect as it starts";
  frames(7);
  EXPECT_TRUE(b.gameObject().isDestroyed()) << "gone 0.03 s after the break";
}

TEST_F(BrickArena, TheDebrisFliesApartInTwoMirroredPairs) {
  spawn("brick_debris", {0, 2, 0});
  frames(2);
  std::vector<Vec2> v;
  for (GameObject* o : scene().objects())
    if (o->name() == "DebrisPiece" && !o->isDestroyed()) v.push_back(velocityOf(*o->getComponent<Rigidbody2D>()));
  ASSERT_EQ(v.size(), 4u);
  // Impulses (1.2, 4), (-1.2, 4), (2.2, 2.5), (-2.2, 2.5) on a mass of 0.5, then a frame of fall.
  EXPECT_NEAR(v[0].x, 2.4f, 1e-3f);
  EXPECT_NEAR(v[1].x, -2.4f, 1e-3f);
  EXPECT_NEAR(v[2].x, 4.4f, 1e-3f);
  EXPECT_NEAR(v[3].x, -4.4f, 1e-3f);
  EXPECT_FLOAT_EQ(v[0].y, v[1].y);
  EXPECT_FLOAT_EQ(v[2].y, v[3].y);
  EXPECT_GT(v[0].y, v[2].y);
}

TEST_F(BrickArena, ThePoweredHeroBreaksOneBrickAJumpAndTheNextStopsIt) {
  hero->powers.unlimitedPower = true;
  BrickBlock& low = brick("brick_block", {0, kBrickY, 0});
  BrickBlock& high = brick("brick_block", {0, kBrickY + 1.5f, 0});
  jumpInto(low);
  ASSERT_TRUE(low.once);
  ASSERT_TRUE(runUntil([&] { return high.isTouched || hero->isGrounded; }, 480));
  frames(2);
  EXPECT_FALSE(high.once) << "no second break before landing";
  EXPECT_EQ(earned(), 100);
}

TEST_F(BrickArena, ASlidingShellBreaksABrickWithoutTouchingTheHero) {
  heroAway();
  BrickBlock& b = brick("brick_block", {0, kStand, 0});
  const float heroVy = body->velocity().y;
  slidingShell(-6, 1);
  ASSERT_TRUE(runUntil([&] { return b.once; }, 240));
  EXPECT_TRUE(b.shell);
  EXPECT_GE(engine->log().count("collision"), 1);
  EXPECT_EQ(body->velocity().y, heroVy);
  EXPECT_FALSE(hero->motion.destroyedBlock);
  EXPECT_EQ(earned(), 100);
}

TEST_F(BrickArena, ABombBrickLitByAnyBumpExplodesTwoSecondsLaterAndHurtsTheHeroNearby) {
  BrickBlock& b = brick("brick_bomb", {0, kBrickY, 0});
  EXPECT_EQ(spriteOf(b), "block/brick_bomb_2");
  const float before = jumpInto(b);
  EXPECT_TRUE(b.once) << "lit by the small hero";
  EXPECT_LT(body->velocity().y, before * 0.3f) << "and the small hero is damped";
  const uint64_t lit = engine->time().frameCount;
  seconds(1);
  heroHeld({1.2f, kBrickY, 0}, {0, 0});  // beside it when it goes off
  bool animated = false;
  ASSERT_TRUE(runUntil(
      [&] {
        animated = animated || spriteOf(b) != "block/brick_bomb_2";
        return spawned("Explosion") != nullptr;
      },
      3 * 240));
  EXPECT_TRUE(animated) << "the fuse burns";
  EXPECT_NEAR((engine->time().frameCount - lit) * kDt, 2.0f, 2 * kDt);
  EXPECT_TRUE(shake().shake);
  EXPECT_EQ(earned(), 100);
  frames(2);
  EXPECT_TRUE(hero->deadlyDamage) << "the explosion hits the hero beside it";
}

TEST_F(BrickArena, ASlidingShellExplodesABombBrickAtOnceAndFireballsLightItAndAreSwallowed) {
  heroAway();
  BrickBlock& b = brick("brick_bomb", {0, kStand, 0});
  slidingShell(-6, 1);
  ASSERT_TRUE(runUntil([&] { return b.once; }, 240));
  EXPECT_NE(spawned("Explosion"), nullptr) << "at once";

  SetUp();
  heroAway();
  BrickBlock& c = brick("brick_bomb", {0, kStand, 0});
  fireballFrom({-2, kStand, 0}, 1);
  ASSERT_TRUE(runUntil([&] { return c.once; }, 120));
  EXPECT_EQ(spawned("Explosion"), nullptr) << "a fireball lights the fuse";
  seconds(2.1f);
  EXPECT_NE(spawned("Explosion"), nullptr);
  // A fireball that gets into a bomb brick is swallowed; a plain brick sends it back.
  for (const char* templ : {"brick_bomb", "brick_block"}) {
    SCOPED_TRACE(templ);
    SetUp();
    heroAway();
    brick(templ, {0, kStand, 0});
    GameObject* ball = fireballFrom({-0.55f, kStand, 0}, 1);
    frames(10);
    EXPECT_EQ(ball->isDestroyed(), std::string(templ) == "brick_bomb");
  }
}

TEST_F(BrickArena, AMonsterBrickReleasesItsEnemyOnlyToThePoweredHero) {
  BrickBlock& b = brick("brick_monster", {0, kBrickY, 0});
  // The small hero is only damped; a fireball does nothing.
  jumpInto(b);
  EXPECT_FALSE(b.once);
  ASSERT_TRUE(runUntil([&] { return hero->isGrounded; }, 480));
  fireballFrom({-2, kBrickY, 0}, 1);
  frames(60);
  EXPECT_FALSE(b.once);
  EXPECT_EQ(live("Mushroom"), 0);
  // The powered hero opens it.
  hero->powers.unlimitedPower = true;
  jumpInto(b);
  EXPECT_TRUE(b.once);
  GameObject* out = spawned("Mushroom");
  ASSERT_NE(out, nullptr);
  EXPECT_NEAR(out->transform().position().y, kBrickY + 1, 1e-4f);
  EXPECT_NEAR(out->getComponent<Rigidbody2D>()->velocity().y, 4, 0.01f) << "popping up";
  EXPECT_EQ(earned(), 100);
  EXPECT_FALSE(hero->motion.destroyedBlock) << "no damping, no break flag";
}

TEST_F(BrickArena, AWalkerOnABrickTheHeroBreaksIsKnockedOff) {
  hero->powers.unlimitedPower = true;
  for (float x : {-1.0f, 1.0f}) brick("brick_block", {x, kBrickY, 0});
  BrickBlock& b = brick("brick_block", {0, kBrickY, 0});
  Enemy1& m = enemyOf<Enemy1>("enemy_mushroom", {0, kBrickY + 1, 0});
  m.walk.speed = 0.01f;
  frames(20);
  jumpInto(b);
  ASSERT_TRUE(runUntil([&] { return m.walk.isKnockedOff; }, 10));
  EXPECT_EQ(earned(), 100 + 150);
}

TEST_F(BrickArena, ATileTouchedForOneFrameStillDissolvesASecondLater) {
  heroAway();
  GameObject* tile = spawn("fading_tile", {0, 2.5f, 0});
  frames(1);
  auto* f = tile->getComponent<FadeOutBrick>();
  GameObject* foot = box("Foot", {0, 3.1f}, {0.3f, 0.2f}, layer::hero, true);
  frames(1);
  EXPECT_TRUE(f->check);
  scene().destroy(foot);
  seconds(0.98f);
  EXPECT_FALSE(f->fadeOut);
  seconds(0.03f);
  EXPECT_TRUE(f->fadeOut);
  int fading = 0;
  ASSERT_TRUE(runUntil([&] { return ++fading, tile->isDestroyed(); }, 240));
  // A tenth of the way to clear each frame: 0.9^n <= 0.05 after about 29 frames.
  EXPECT_NEAR(fading, 29, 2);
}

}  // namespace
}  // namespace bh::testing
