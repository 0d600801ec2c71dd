// The score and coin counter, the floating score signs and the coin placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Loader.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "level/CoinSp.h"
#include "level/ScoreSign.h"
#include "level/ScoreText.h"
#include "support/GameTest.h"
#include "world/Coin.h"

namespace bh {
namespace {

// Wires one counter to its labels and icon in a fresh scene for each test. Tests then set the
// counter's fields directly or let real coins do it, and read the result after running frames.
struct ScoreTest : testing::GameTest {
  Scene* s = nullptr;
  ScoreText* counter = nullptr;
  Text* coinLabel = nullptr;
  Text* scoreLabel = nullptr;
  Image* icon = nullptr;
  std::vector<Sprite> iconFrames;

  void SetUp() override {
    s = &newScene();
    coinLabel = &s->createObject("CoinText")->addComponent<Text>();
    scoreLabel = &s->createObject("ScoreLabel")->addComponent<Text>();
    icon = &s->createObject("CoinIcon")->addComponent<Image>();
    for (int k = 0; k < 6; ++k) iconFrames.push_back(sprite("ui/coin_icon_" + std::to_string(k)));
    // Construction is held back until the labels, icon and frames are assigned, so the counter
    // never starts without them.
    auto* o = s->createObject("ScoreText", nullptr, false);
    counter = &o->addComponent<ScoreText>();
    counter->coinT = coinLabel;
    counter->scoreT = scoreLabel;
    counter->coinSprite = icon;
    counter->coinSprites = iconFrames;
    counter->minusTime = 1;
    s->finishConstruction(o);
  }
  Sprite sprite(const std::string& id) {
    std::string err;
    Sprite sp{engine->assets().sprite(id, &err)};
    // A function that returns a value cannot use ASSERT, so a missing sprite is reported here and
    // the function still returns.
    EXPECT_TRUE(sp) << err;
    return sp;
  }
  const Template* templ(const std::string& name) {
    std::string err;
    const Template* t = loadTemplate(*engine, name, &err);
    EXPECT_NE(t, nullptr) << err;
    return t;
  }
};

TEST_F(ScoreTest, LabelsAreZeroPaddedAndNeverCut) {
  struct Case {
    int coin, total;
    const char* coinText;
    const char* scoreText;
  } cases[] = {
      {0, 0, "0000", "000000"},
      {7, 175, "0007", "000175"},
      {12345, 1234567, "12345", "1234567"},
  };
  for (const Case& k : cases) {
    // Both totals are set directly and no points are pending, so the labels show exactly these
    // values after one frame.
    counter->coin = k.coin;
    counter->totalScore = k.total;
    frames(1);
    EXPECT_EQ(coinLabel->text, k.coinText);
    EXPECT_EQ(scoreLabel->text, k.scoreText);
  }
}

TEST_F(ScoreTest, PointsRunUpInFiftiesThenSinglePointsAndArriveExactly) {
  counter->totalScore = 1000;
  counter->score = 175;
  std::vector<int> moves;
  std::vector<int> moveFrames;
  // The frame limit ends the loop even if the points never run out; the checks below then fail
  // instead of the test hanging.
  for (int f = 0; f < 2400 && counter->score > 0; ++f) {
    int before = counter->totalScore;
    frames(1);
    if (counter->totalScore != before) {
      moves.push_back(counter->totalScore - before);
      moveFrames.push_back(f);
    }
  }
  std::vector<int> expected = {50, 50, 50};
  // 175 points split into three steps of 50, which leaves 25 steps of 1.
  expected.insert(expected.end(), 25, 1);
  EXPECT_EQ(moves, expected);
  EXPECT_EQ(counter->totalScore, 1175);
  EXPECT_EQ(counter->score, 0);
  EXPECT_EQ(scoreLabel->text, "001175");
  // The timer is not reset by a move: the fifties pour in on consecutive frames.
  ASSERT_GE(moveFrames.size(), 3u);
  EXPECT_EQ(moveFrames[1], moveFrames[0] + 1);
  // Moves 0 to 2 are the fifties, so index 3 below is the first single point.
  EXPECT_EQ(moveFrames[2], moveFrames[1] + 1);
  // ...and so do the first single points, until the interval outgrows the timer.
  EXPECT_EQ(moveFrames[4], moveFrames[3] + 1);
  EXPECT_GT(moveFrames.back() - moveFrames[moveFrames.size() - 2], 1);

  // Nothing left: the counter rests, and a new award starts from a cleared timer.
  frames(5);
  EXPECT_EQ(counter->totalScore, 1175);
  counter->score = 10;
  frames(1);
  // With a cleared timer the first frame moves nothing; a timer left over from the last run would
  // have paid out at once.
  EXPECT_EQ(counter->totalScore, 1175);
}

TEST_F(ScoreTest, TenQuickCoinsSpinTheIconTenFullTurnsFasterWhileManyWait) {
  counter->c = 10;
  std::vector<int> shown;        // icon frame index after each change
  std::vector<int> changeFrame;  // frame of each change
  int turns = 0, lastC = counter->c;
  for (int f = 0; f < 2400; ++f) {
    Sprite before = icon->sprite;
    frames(1);
    // Adds up every drop of the pending count, so turns finished between two looks are not lost.
    if (counter->c < lastC) turns += lastC - counter->c;
    lastC = counter->c;
    if (!(icon->sprite == before)) {
      shown.push_back(counter->i);
      changeFrame.push_back(f);
    }
    // The first frame is exempt, so the loop cannot end before the spin has had a chance to begin.
    if (!counter->anim && f > 0) break;
  }
  EXPECT_EQ(turns, 10);
  EXPECT_EQ(counter->c, 0);
  EXPECT_FALSE(counter->anim);
  EXPECT_EQ(counter->i, 0);
  EXPECT_TRUE(icon->sprite == iconFrames[0]);
  // Every turn shows the frames 1..5 and ends on 0.
  ASSERT_EQ(shown.size(), 60u);
  // Change 0 shows frame 1, change 4 shows frame 5 and change 5 is back at frame 0.
  for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], static_cast<int>((k + 1) % 6)) << k;
  // Ten pending: the next step comes the very next frame. One pending: 0.09 s apart.
  EXPECT_EQ(changeFrame[1] - changeFrame[0], 1);
  int lastGap = changeFrame[59] - changeFrame[58];
  // At 240 frames a second 0.09 s is 21.6 frames, so the gap may be a frame off either way.
  EXPECT_GE(lastGap, 21);
  EXPECT_LE(lastGap, 23);

  // A coin after the spin has finished starts a new one.
  counter->c = 1;
  frames(1);
  EXPECT_TRUE(counter->anim);
  EXPECT_EQ(counter->i, 1);
}

TEST_F(ScoreTest, CollectedCoinsFeedTheCounter) {
  auto* hero = s->createObject("Hero", nullptr, false);
  hero->setLayer(9);
  hero->addComponent<BoxCollider2D>();
  s->finishConstruction(hero);
  // The coins stand at x 0, 0.1 and 0.2, close enough for the hero at the origin to touch all
  // three in one frame.
  for (int k = 0; k < 3; ++k) s->instantiate(*templ("coin"), {0.1f * k, 0, 0});
  frames(1);
  EXPECT_EQ(counter->coin, 3);
  EXPECT_EQ(counter->c, 3);
  // The points are not added at once but run up over time; three coins bring 30.
  seconds(2);
  EXPECT_EQ(coinLabel->text, "0003");
  EXPECT_EQ(scoreLabel->text, "000030");
}

TEST_F(ScoreTest, SignRisesFadesAndGoesThreeSecondsAfterItAppeared) {
  GameObject* o = s->instantiate(*templ("score_sign"), {4, 2, 0});
  auto* sign = o->getComponent<ScoreSign>();
  auto* sr = o->getComponent<SpriteRenderer>();
  sign->i = 2;
  frames(1);
  EXPECT_EQ(sr->sprite.id(), "score/150");
  EXPECT_NEAR(o->transform().position().y, 2.02f, 1e-5f);
  // The sign loses 2/240 of its opacity per frame, so it is fully faded after about half a second,
  // long before it is destroyed.
  EXPECT_NEAR(sr->color.a, 1.0f - 2.0f / 240.0f, 1e-6f);
  frames(99);
  // The tolerance is wider than above because a hundred small float steps add up their rounding.
  EXPECT_NEAR(o->transform().position().y, 2.0f + 0.02f * 100, 1e-3f);
  EXPECT_FLOAT_EQ(o->transform().position().x, 4.0f);
  EXPECT_LT(sr->color.a, 0.5f);
  seconds(2.5f);  // 2.92 s since it appeared
  EXPECT_FALSE(o->isDestroyed());
  // Brings the age to about 3.02 s, just past the limit.
  seconds(0.1f);
  EXPECT_TRUE(o->isDestroyed());
}

TEST_F(ScoreTest, SignsHoldStillWhilePaused) {
  GameObject* o = s->instantiate(*templ("score_sign"), {0, 0, 0});
  auto* sr = o->getComponent<SpriteRenderer>();
  frames(10);
  Vec3 at = o->transform().position();
  float alpha = sr->color.a;
  engine->time().timeScale = 0;
  // Five seconds' worth of frames, more than the sign's whole life, so a lifetime counted in
  // frames would destroy it here.
  frames(240 * 5);
  EXPECT_EQ(o->transform().position(), at);
  EXPECT_FLOAT_EQ(sr->color.a, alpha);
  EXPECT_FALSE(o->isDestroyed());  // paused time does not count towards its 3 s
  engine->time().timeScale = 1;
  frames(1);
  EXPECT_GT(o->transform().position().y, at.y);
  EXPECT_LT(sr->color.a, alpha);
  seconds(3);
  EXPECT_TRUE(o->isDestroyed());
}

TEST_F(ScoreTest, PlaceholderSpawnReplacesItselfByALiveCoin) {
  GameObject* p = s->instantiate(*templ("coin_placeholder"), {3, -16, 0});
  // Switched off before its first frame, so the placeholder gets no chance to spawn by itself.
  p->setActive(false);
  frames(5);
  EXPECT_EQ(s->findObjectOfType<Coin>(), nullptr);
  // What a level zone does on entry.
  p->setActive(true);
  call(*p->getComponent<CoinSp>(), "spawn");
  frames(1);
  EXPECT_TRUE(p->isDestroyed());
  Coin* c = s->findObjectOfType<Coin>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->transform().position(), Vec3(3, -16, 0));
  EXPECT_FALSE(c->iB);
  // Exactly one coin: the placeholder must not spawn a second one by itself after being switched
  // on.
  EXPECT_EQ(s->findObjectsOfType<Coin>().size(), 1u);
}

}  // namespace
}  // namespace bh
