// Coins: counting through the probe, the block path, the jump-and-fade, removal and the magnet.
#include <gtest/gtest.h>

#include <string>

#include "engine/AudioSource.h"
#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "support/GameTest.h"
#include "world/Coin.h"
#include "support/FixedStep.h"

namespace bh {
namespace {

using testing::kDt;

struct CoinTest : testing::GameTest {
  Scene* s = nullptr;
  ScoreText* counter = nullptr;

  void SetUp() override {
    s = &newScene();
    counter = &s->createObject("ScoreText")->addComponent<ScoreText>();
    counter->minusTime = 1;
    auto* so = s->createObject("SoundManager");
    auto& source = so->addComponent<AudioSource>();
    std::string err;
    source.clip = AudioClip{engine->assets().audioClip("coin", &err)};
    ASSERT_TRUE(source.clip) << err;
    so->addComponent<SoundManager>().coin_AudioS = &source;
  }

  // The hero as coins see it: a disabled Player holds the flags the coin reads, and a box on
  // layer 9 is what the coin's probe touches (left out where only the pull is looked at).
  Player& hero(Vec3 at, bool touchable = true) {
    auto* o = s->createObject("Hero", nullptr, false);
    o->setLayer(9);
    o->transform().setPosition(at);
    if (touchable) o->addComponent<BoxCollider2D>().size = {0.8f, 1.0f};
    auto& p = o->addComponent<Player>();
    p.setEnabled(false);
    s->finishConstruction(o);
    return p;
  }

  Coin& coin(const std::string& templ, Vec3 at) {
    std::string err;
    const Template* t = loadTemplate(*engine, templ, &err);
    EXPECT_NE(t, nullptr) << err;
    GameObject* o = s->instantiate(*t, at);
    return *o->getComponent<Coin>();
  }

  int sparkles() const {
    int n = 0;
    for (GameObject* o : engine->scene()->objects())
      if (o->name() == "CoinSparkle" && !o->isDestroyed()) ++n;
    return n;
  }
  GameObject* sparkle() const { return engine->scene()->find("CoinSparkle"); }
  int coinSounds() { return audio().playCount("coin"); }
  bool field(Component& c, const char* name) {
    return c.classInfo().field(name)->write(static_cast<const void*>(&c)).get<bool>();
  }
};

TEST_F(CoinTest, TouchCountsOnceWithOneSoundAndOneEffectThenJumps) {
  hero({2, 1, 0});
  Coin& c = coin("coin", {2, 1, 0});
  Rigidbody2D* rb = c.gameObject().getComponent<Rigidbody2D>();

  frames(1);
  EXPECT_EQ(counter->coin, 1);
  EXPECT_EQ(counter->c, 1);
  EXPECT_EQ(counter->score, 10);
  EXPECT_EQ(coinSounds(), 1);
  EXPECT_EQ(sparkles(), 1);
  const FieldInfo* effect = c.classInfo().field("particleObject");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->write(static_cast<const void*>(&c)), Json(sparkle()->path()));
  EXPECT_TRUE(field(c, "isCollected"));
  EXPECT_FLOAT_EQ(rb->getGravityScale(), 3.0f);
  EXPECT_FLOAT_EQ(rb->velocity().y, 8.0f);  // impulse 8 on a body of mass 1

  // It leaves through the hero for a few frames: still touching, never counted again.
  frames(10);
  EXPECT_TRUE(field(c, "isHit"));
  frames(30);
  EXPECT_EQ(counter->coin, 1);
  EXPECT_EQ(counter->score + counter->totalScore, 10);  // the counter runs points up meanwhile
  EXPECT_EQ(coinSounds(), 1);
  EXPECT_EQ(sparkles(), 1);
}

TEST_F(CoinTest, StartFlattensDepthAndSpinsThroughItsFrames) {
  Coin& c = coin("coin", {0, 0, 4});
  auto* sr = c.gameObject().getComponent<SpriteRenderer>();
  frames(1);
  EXPECT_FLOAT_EQ(c.transform().position().z, 0.0f);
  EXPECT_EQ(sr->sprite.id(), "coin/coin_1");  // the first step shows the second frame
  std::string seen = "1";
  for (int f = 0; f < 24 * 6; ++f) {
    frames(1);
    std::string id = sr->sprite.id();
    if (id.back() != seen.back()) seen += id.back();
  }
  EXPECT_EQ(seen, "1234501");  // one frame per 0.1 s, wrapping after the last
}

TEST_F(CoinTest, BlockCoinIsCountedByParctAndNeverAgainOrPulled) {
  Player& p = hero({0, 1, 0});
  p.powers.magnetActive = true;
  // What a question block does with the coin it creates just above the hero's head.
  Coin& c = coin("coin_block", {0, 1.5f, 0});
  EXPECT_TRUE(c.iB);
  Rigidbody2D* rb = c.gameObject().getComponent<Rigidbody2D>();
  rb->setGravityScale(3);
  rb->addImpulse({0, 11});
  call(c, "parct");
  EXPECT_EQ(counter->coin, 1);
  EXPECT_EQ(counter->c, 1);
  EXPECT_EQ(counter->score, 10);
  EXPECT_EQ(sparkles(), 1);
  EXPECT_EQ(coinSounds(), 0);  // the block plays the sound, not parct

  // Up, down through the hero and away: no second count, no pull sideways.
  for (int f = 0; f < 240 && !c.gameObject().isDestroyed(); ++f) {
    frames(1);
    EXPECT_FLOAT_EQ(c.transform().position().x, 0.0f);
  }
  EXPECT_TRUE(c.gameObject().isDestroyed());
  EXPECT_FALSE(field(c, "isAttracted"));
  EXPECT_EQ(counter->coin, 1);
  EXPECT_EQ(coinSounds(), 0);
  seconds(0.1f);
  EXPECT_EQ(sparkles(), 0);  // the effect takes itself away after 0.5 s
}

TEST_F(CoinTest, CollectedCoinFadesWhileFallingAndIsRemovedAtOneTenthAlpha) {
  hero({0, 0, 0});
  Coin& c = coin("coin", {0, 0, 0});
  GameObject& o = c.gameObject();
  auto* sr = o.getComponent<SpriteRenderer>();
  auto* rb = o.getComponent<Rigidbody2D>();
  frames(1);
  GameObject* effect = sparkle();
  ASSERT_NE(effect, nullptr);

  float alpha = 1.0f;
  bool faded = false;
  while (!o.isDestroyed()) {
    frames(1);
    if (o.isDestroyed()) break;
    // The effect rides along with the coin.
    EXPECT_EQ(effect->transform().position(), c.transform().position());
    if (rb->velocity().y < -1.0f) {
      EXPECT_NEAR(sr->color.a, alpha * (1.0f - 15.0f * kDt), 1e-6f);
      faded = true;
    } else {
      EXPECT_FLOAT_EQ(sr->color.a, alpha);
    }
    EXPECT_GT(sr->color.a, 0.1f);
    EXPECT_EQ(sr->color.r, 1.0f);
    alpha = sr->color.a;
    ASSERT_LT(engine->time().time, 2.0);
  }
  EXPECT_TRUE(faded);
  EXPECT_LE(alpha * (1.0f - 15.0f * kDt), 0.1f);  // removed in the frame it dropped to 0.1
  // The coin does not take its effect with it.
  EXPECT_FALSE(effect->isDestroyed());
  seconds(0.1f);
  EXPECT_TRUE(effect->isDestroyed());
}

TEST_F(CoinTest, OnlyCoinsFallingFasterThanOneUnitPerSecondFade) {
  Coin& resting = coin("coin", {0, 0, 0});
  Coin& drifting = coin("coin", {5, 0, 0});
  Coin& falling = coin("coin", {10, 0, 0});
  drifting.gameObject().getComponent<Rigidbody2D>()->setVelocity({0, -0.9f});
  falling.gameObject().getComponent<Rigidbody2D>()->setGravityScale(1);
  seconds(2);
  EXPECT_FALSE(resting.gameObject().isDestroyed());
  EXPECT_FLOAT_EQ(resting.gameObject().getComponent<SpriteRenderer>()->color.a, 1.0f);
  EXPECT_FALSE(drifting.gameObject().isDestroyed());
  EXPECT_FLOAT_EQ(drifting.gameObject().getComponent<SpriteRenderer>()->color.a, 1.0f);
  EXPECT_TRUE(falling.gameObject().isDestroyed());  // never collected, faded all the same
  EXPECT_EQ(counter->coin, 0);
}

TEST_F(CoinTest, MagnetPullsOnlyOnceACoinHasBeenNearerThanSix) {
  Player& p = hero({0, 0, 0}, false);
  p.powers.magnetActive = true;
  Coin& c = coin("coin", {6, 0, 0});
  frames(60);
  EXPECT_FALSE(field(c, "isAttracted"));
  EXPECT_FLOAT_EQ(c.transform().position().x, 6.0f);
  EXPECT_FLOAT_EQ(c.coinSpeed, 0.0f);

  p.transform().setPosition({0.01f, 0, 0});  // 5.99 away
  frames(1);
  EXPECT_TRUE(field(c, "isAttracted"));
  EXPECT_FLOAT_EQ(c.coinSpeed, 4.0f * kDt);
  EXPECT_NEAR(c.transform().position().x, 6.0f - 4.0f * kDt * kDt, 1e-6f);

  // Once attracted it follows the hero at any distance.
  p.transform().setPosition({-100, 0, 0});
  float before = c.transform().position().x;
  frames(24);
  EXPECT_LT(c.transform().position().x, before);
  EXPECT_EQ(counter->coin, 0);
}

TEST_F(CoinTest, MagnetIsIgnoredWhenOffOrByBlockCoins) {
  Player& p = hero({0, 0, 0}, false);
  Coin& plain = coin("coin", {1, 0, 0});
  Coin& fromBlock = coin("coin", {-1, 0, 0});
  fromBlock.iB = true;
  frames(30);
  EXPECT_FLOAT_EQ(plain.transform().position().x, 1.0f);  // magnet off
  p.powers.magnetActive = true;
  frames(30);
  EXPECT_LT(plain.transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(fromBlock.transform().position().x, -1.0f);
  EXPECT_FALSE(field(fromBlock, "isAttracted"));
  EXPECT_FLOAT_EQ(fromBlock.coinSpeed, 0.0f);
}

TEST_F(CoinTest, PullSpeedGrowsFourPerSecondUntilJustAboveFourteen) {
  struct Case {
    float start, afterOne, afterTen;
  } cases[] = {
      {0.0f, 4 * kDt, 40 * kDt},
      {13.99f, 13.99f + 4 * kDt, 13.99f + 4 * kDt},  // crosses 14 once, then stays
      {14.0f, 14.0f + 4 * kDt, 14.0f + 4 * kDt},     // 14 itself still grows
      {20.0f, 20.0f, 20.0f},
  };
  Player& p = hero({0, 0, 0}, false);
  p.powers.magnetActive = true;
  for (const Case& k : cases) {
    p.transform().setPosition({0, 0, 0});
    Coin& c = coin("coin", {1, 0, 0});
    c.coinSpeed = k.start;
    frames(1);
    p.transform().setPosition({-1000, 0, 0});  // far away: it keeps pulling, never arrives
    EXPECT_NEAR(c.coinSpeed, k.afterOne, 1e-5f) << "from " << k.start;
    frames(9);
    EXPECT_NEAR(c.coinSpeed, k.afterTen, 1e-5f) << "from " << k.start;
    s->destroy(&c.gameObject());
    frames(1);
  }
}

TEST_F(CoinTest, PulledCoinStopsOnTheHeroAndJumpsOntoItDuringTransport) {
  Player& p = hero({0, 0, 0}, false);
  p.powers.magnetActive = true;
  Coin& close = coin("coin", {0.001f, 0, 0});
  close.coinSpeed = 10;
  frames(1);
  EXPECT_EQ(close.transform().position(), p.transform().position());  // never past it

  Coin& far = coin("coin", {3, 0, 0});
  frames(1);  // attracted
  p.transform().setPosition({50, 7, 0});
  p.secLocTp = true;
  frames(1);
  EXPECT_EQ(far.transform().position(), Vec3(50, 7, 0));
}

}  // namespace
}  // namespace bh
