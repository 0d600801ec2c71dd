// The checkpoint: when passing it saves, what it saves and in how many transactions, and a start
// on a saved one (the retry): where the hero stands, the coins counted and the coins behind it.
// On the example scene (scenes/examples/checkpoint.json: start 3.5, coins at 8.5, 11.5, 14.5,
// a coin block at 17.5, the checkpoint at 20.5, coins at 24.5 and 26.5) and on level scene 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"
#include "level/Checkpoint.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "support/GameTest.h"
#include "support/MenuSupport.h"
#include "world/Block.h"
#include "world/Coin.h"

namespace bh {
namespace {

// The saved spot is compared with these for exact equality, which works because 20.5 and 0.5 have
// exact float values. They must match the Checkpoint0 position in the example scene.
constexpr float kSpotX = 20.5f, kSpotY = 0.5f;

struct CheckpointTest : testing::GameTest {
  // One inner list per transaction, holding the keys it wrote in order, so a test can tell one
  // write of four keys from four writes of one.
  std::vector<std::vector<std::string>> transactions;

  CheckpointTest() {
    EngineConfig cfg;
    cfg.quietLog = true;
    // Kept as its concrete type until the pointer to the list is set; after the move into cfg the
    // engine holds it.
    auto prefs = std::make_unique<menutest::RecordingPrefs>();
    prefs->transactions = &transactions;
    cfg.prefs = std::move(prefs);
    cfg.ads = std::make_unique<FakeAdService>();
    cfg.review = std::make_unique<FakeReviewService>();
    engine = std::make_unique<Engine>(std::move(cfg));
    engine->log().beginCapture();
  }

  // The two frames let the scene start up. Whatever was written up to then is dropped, so
  // checkpointWrites() reports only what happens after this call.
  void loadExample() {
    loadScene("scenes/examples/checkpoint.json");
    frames(2);
    transactions.clear();
  }
  Player& hero() { return the<Player>(); }
  Checkpoint& checkpoint() { return *object("Checkpoint0").getComponent<Checkpoint>(); }
  // An object marked destroyed may still be found by name, so it counts as gone just like one that
  // is not found.
  bool present(const std::string& name) { return scene().find(name) && !scene().find(name)->isDestroyed(); }
  // Clears the list after writing, so that the test's own preparation is not counted as a save by
  // the checkpoint.
  void save(SavedCheckpoint c) {
    c.save(prefs());
    transactions.clear();
  }
  // Keeps a transaction whole when it touches the x or the coins key and skips the others. The
  // break stops a transaction with both keys from being added twice.
  std::vector<std::vector<std::string>> checkpointWrites() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& t : transactions)
      for (const auto& k : t)
        if (k == SavedCheckpoint::kXKey || k == SavedCheckpoint::kCoinsKey) {
          out.push_back(t);
          break;
        }
    return out;
  }
};

TEST_F(CheckpointTest, TheLivingHeroPassingItSavesTheSpotAndCoinsInOneTransactionOnce) {
  // Heights 0 and 6 save and 12 does not, so passing is a matter of x within a limited height. The
  // dead case uses height 0, where only being dead can stop the save.
  struct Case {
    const char* what;
    float dy;  // hero's height above the spot
    bool dead;
    bool saves;
  } cases[] = {
      {"walking past", 0, false, true},
      {"jumping past, high", 6, false, true},
      {"far above, in another level's band", 12, false, false},
      {"dead, falling past", 0, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The cases share one engine and its prefs, so a checkpoint saved by the case before would
    // make this scene start as a retry.
    prefs().deleteAll();
    prefs().setInt(LevelAddress::kNumberKey, 12);  // the level being played
    loadExample();
    the<ScoreText>().coin = 7;
    hero().deadlyDamage = k.dead;
    // Without gravity the hero stays at the height under test during the frame.
    hero().rb->setGravityScale(0);
    // First 20.4, then 20.6 at the same height: only the step across x 20.5 differs between the
    // two frames.
    hero().transform().setPosition({kSpotX - 0.1f, kSpotY + k.dy, 0});
    frames(1);
    EXPECT_TRUE(checkpointWrites().empty()) << "short of its x";
    hero().transform().setPosition({kSpotX + 0.1f, kSpotY + k.dy, 0});
    frames(1);
    if (!k.saves) {
      EXPECT_TRUE(checkpointWrites().empty());
      EXPECT_FALSE(checkpoint().reached());
      continue;
    }
    const std::vector<std::string> whole{"xPosition", "yPosition", "checkpointCoins", "checkpointLevel"};
    // Compares the order of the keys too, and the single outer entry proves that one transaction
    // holds all four.
    EXPECT_EQ(checkpointWrites(), std::vector<std::vector<std::string>>{whole});
    EXPECT_EQ(prefs().getFloat("xPosition"), kSpotX);
    EXPECT_EQ(prefs().getFloat("yPosition"), kSpotY) << "the spot, not where the hero passed";
    EXPECT_EQ(prefs().getInt("checkpointCoins"), 7);
    EXPECT_EQ(prefs().getInt("checkpointLevel"), 12);
    EXPECT_TRUE(checkpoint().reached());
    // Back and past again, with more coins: nothing is saved again.
    the<ScoreText>().coin = 9;
    hero().transform().setPosition({kSpotX - 2, kSpotY, 0});
    frames(2);
    hero().transform().setPosition({kSpotX + 2, kSpotY, 0});
    frames(2);
    // The list was not cleared since the load, so the one entry is the first save. A second save
    // would also have stored 9 coins.
    EXPECT_EQ(checkpointWrites().size(), 1u);
    EXPECT_EQ(prefs().getInt("checkpointCoins"), 7);
  }
}

TEST_F(CheckpointTest, ARetryStartsOnItWithTheSavedCoinsAndNothingBehindToCountAgain) {
  prefs().setInt(LevelAddress::kNumberKey, 12);
  // Spot, coins, level. The level must equal the number stored just above, or the checkpoint is
  // ignored and the hero begins at the start.
  save({kSpotX, kSpotY, 4, 12});
  loadExample();
  EXPECT_NEAR(hero().transform().position().x, kSpotX, 1e-4);
  EXPECT_NEAR(hero().transform().position().y, kSpotY, 0.01);
  frames(60);
  EXPECT_NEAR(hero().transform().position().x, kSpotX, 1e-4) << "no walk in from a checkpoint";
  EXPECT_NEAR(object("Main Camera").transform().position().x, kSpotX, 1e-4);
  EXPECT_EQ(the<ScoreText>().coin, 4);
  EXPECT_TRUE(checkpoint().reached()) << "lit from the start";
  // These stand at 8.5, 11.5 and 14.5, short of 20.5; the two ahead are at 24.5 and 26.5.
  for (const char* behind : {"Coin1", "Coin2", "Coin3"}) EXPECT_FALSE(present(behind)) << behind;
  for (const char* ahead : {"Coin4", "Coin5"}) EXPECT_TRUE(present(ahead)) << ahead;
  auto& block = *object("Block0.1").getComponent<Block>();
  // Despite its name, write() reads the field out as a value here; the block is not changed.
  EXPECT_TRUE(block.classInfo().field("isEmpty")->write(&block).get<bool>()) << "its coin was counted before";
  EXPECT_TRUE(checkpointWrites().empty()) << "a checkpoint already reached is not saved again";
}

TEST_F(CheckpointTest, ACheckpointNotOfTheLevelInPlayIsIgnored) {
  // Each row breaks one condition. The third has the right level but x 30.5, where no checkpoint
  // stands. In the last, NaN makes every ordered comparison false, so a test such as "too far
  // away" would not reject it.
  struct Case {
    const char* what;
    SavedCheckpoint saved;
  } cases[] = {
      {"nothing saved", {0, 0, 0, 0}},
      {"another level's (level 3 saved, level 12 played)", {kSpotX, kSpotY, 4, 3}},
      {"a spot where this level has no checkpoint", {kSpotX + 10, kSpotY, 4, 12}},
      {"a spot that is no number", {std::numeric_limits<float>::quiet_NaN(), kSpotY, 4, 12}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prefs().deleteAll();
    prefs().setInt(LevelAddress::kNumberKey, 12);
    save(k.saved);
    loadExample();
    EXPECT_LT(hero().transform().position().x, 5.0f) << "at the level's start";
    EXPECT_EQ(the<ScoreText>().coin, 0);
    EXPECT_TRUE(present("Coin1"));
    EXPECT_FALSE(checkpoint().reached());
  }
}

// A real level: the coins on the way to its checkpoint, those that exist from the start and
// those its zone makes when entered, are gone; those after it and in the other levels stay.
TEST_F(CheckpointTest, OnLevelOneTheCoinsBeforeTheCheckpointAreGoneFromTheFirstFrame) {
  LevelAddress::of(1, 0).save(prefs());
  // Loaded once only to learn where the checkpoint stands. The position is copied, because the
  // second load replaces this scene and cp must not be used after it.
  loadScene("scenes/level1.json");
  auto* cp = scene().find("Checkpoint0")->getComponent<Checkpoint>();
  const Vec3 spot = cp->transform().position();
  save({spot.x, spot.y, 18, 1});
  loadScene("scenes/level1.json");
  frames(3);
  int behind = 0, ahead = 0;
  for (Coin* c : scene().findObjectsOfType<Coin>()) {
    const Vec3 p = c->transform().position();
    if (std::fabs(p.y) > 9) continue;  // another level's band
    (p.x < spot.x ? behind : ahead) += 1;
  }
  EXPECT_EQ(behind, 0) << "the sky islands' coins too";
  // Guards against a start that clears every coin, which would satisfy the zero behind as well.
  EXPECT_GT(ahead, 5);
  EXPECT_NEAR(hero().transform().position().x, spot.x, 1e-4);
  EXPECT_EQ(the<ScoreText>().coin, 18);
}

}  // namespace
}  // namespace bh
