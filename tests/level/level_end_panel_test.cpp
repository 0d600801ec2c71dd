// The end-of-level panel of the shipped level scenes: what it says once the flag is reached
// (the coins banked, the final score, the level done) and that it offers the next level,
// except after the game's last level, where it says the game is finished (the layout test
// checks that its buttons close up there).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "level/LevelEndPanel.h"
#include "level/ScoreText.h"
#include "support/GameTest.h"
#include "support/LevelScenes.h"

namespace bh {
namespace {

struct LevelEndPanelTest : testing::GameTest {
  LevelEndPanelTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
  void startLevel(int scene, int startPoint) {
    LevelAddress::of(scene, startPoint).save(prefs());
    std::string err;
    ASSERT_TRUE(engine->loadScene(scene, &err)) << err;
    seconds(2.5f);  // the start panel has closed; the level's flag is awake
  }
  void completeByKey() {
    keyDown(Key::G);
    frames(1);
    keyUp(Key::G);
    frames(1);
  }
  const std::string& text(const std::string& object) {
    return engine->scene()->find(object)->getComponent<Text>()->text;
  }
};

TEST_F(LevelEndPanelTest, ShowsTheCoinsBankedAndTheScoreTheCounterIsRunningUpTo) {
  const auto scenes = testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()));
  ASSERT_FALSE(scenes.empty());
  prefs().setInt("coins", 40);
  startLevel(scenes.front().buildIndex, 1);  // level 2 of the game
  auto* counter = scene().findObjectOfType<ScoreText>();
  ASSERT_NE(counter, nullptr);
  counter->coin = 19;
  counter->totalScore = 150;
  counter->score = 75;  // earned, still running up into the shown score
  completeByKey();

  ASSERT_TRUE(scene().find("EndPanel")->activeInHierarchy());
  EXPECT_EQ(prefs().getInt("coins"), 59);
  EXPECT_EQ(text("EndTitle"), "LEVEL CLEAR!");
  EXPECT_EQ(text("EndNote"), "level 2 done!");
  EXPECT_EQ(text("EndCoins"), "19");
  EXPECT_EQ(text("EndScore"), "000225");
  EXPECT_TRUE(scene().find("NextBtn")->activeInHierarchy());
  EXPECT_FALSE(scene().findObjectOfType<LevelEndPanel>()->finished());
  // The row reads menu, restart, next, left to right.
  Vec2 screen = engine->screenSize();
  float menu = uiScreenRect(*scene().find("EndMenuBtn"), screen).x;
  float restart = uiScreenRect(*scene().find("EndRestartBtn"), screen).x;
  float next = uiScreenRect(*scene().find("NextBtn"), screen).x;
  EXPECT_LT(menu, restart);
  EXPECT_LT(restart, next);

  // The score keeps running up behind the panel and ends where the panel said; another
  // completion by the key banks the coins again, and the panel keeps up.
  seconds(2.0f);
  EXPECT_EQ(text("ScoreValue"), "000225");
  counter->coin = 20;
  completeByKey();
  EXPECT_EQ(prefs().getInt("coins"), 79);
  EXPECT_EQ(text("EndCoins"), "20");
}

TEST_F(LevelEndPanelTest, AfterTheGamesLastLevelItSaysTheGameIsFinished) {
  const auto scenes = testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()));
  ASSERT_FALSE(scenes.empty());
  startLevel(scenes.back().buildIndex, LevelAddress::kLevelsPerScene - 1);
  completeByKey();
  auto* panel = scene().findObjectOfType<LevelEndPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->finished());
  EXPECT_EQ(text("EndTitle"), "GAME COMPLETE!");
  EXPECT_EQ(text("EndNote"), "you finished the game!");
  EXPECT_EQ(text("EndCoins"), "0");
  EXPECT_EQ(text("EndScore"), "000000");
  EXPECT_FALSE(scene().find("NextBtn")->activeInHierarchy());
  EXPECT_TRUE(scene().find("EndMenuBtn")->activeInHierarchy()) << "the way home is offered";
}

// After the last level the panel is the game's: every coin banked, the levels completed and the
// trophies found out of all, and the fanfare in place of the flag's sound. An ordinary level
// shows none of it.
TEST_F(LevelEndPanelTest, AfterTheGamesLastLevelItShowsTheGamesTotalsWithItsFanfare) {
  const auto scenes = testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()));
  ASSERT_FALSE(scenes.empty());
  const int levels = static_cast<int>(scenes.size()) * LevelAddress::kLevelsPerScene;
  const int trophies = static_cast<int>(scenes.size()) * 2;
  struct Case {
    int bankedBefore;
    std::vector<int> won;  // trophy numbers
    int completedBefore;
  };
  const Case cases[] = {
      {0, {}, 0},
      {250, {0, 3, trophies - 1}, levels - 1},
      {9, {trophies + 4}, 12},  // a trophy past the build's counts for nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.won.size()) + " trophies");
    prefs().setInt("coins", c.bankedBefore);
    prefs().setInt("completedLevels", c.completedBefore);
    for (int n = 0; n < trophies + 8; ++n) prefs().setString("trS" + std::to_string(n), "");
    for (int n : c.won) prefs().setString("trS" + std::to_string(n), "tr" + std::to_string(n));
    startLevel(scenes.back().buildIndex, LevelAddress::kLevelsPerScene - 1);
    scene().findObjectOfType<ScoreText>()->coin = 7;
    auto& audio = dynamic_cast<NullAudio&>(engine->audio());
    const int fanfares = audio.playCount("fanfare"), flags = audio.playCount("flag");
    completeByKey();
    const int found = static_cast<int>(std::count_if(c.won.begin(), c.won.end(), [&](int n) { return n < trophies; }));
    EXPECT_EQ(text("EndCoins"), std::to_string(c.bankedBefore + 7));
    EXPECT_TRUE(scene().find("EndTotals")->activeInHierarchy());
    EXPECT_FALSE(scene().find("EndScoreRow")->activeInHierarchy()) << "the totals take the score's place";
    EXPECT_EQ(text("EndTotals"), "levels " + std::to_string(levels) + " / " + std::to_string(levels) + "\ntrophies " +
                                     std::to_string(found) + " / " + std::to_string(trophies));
    EXPECT_EQ(audio.playCount("fanfare"), fanfares + 1);
    EXPECT_EQ(audio.playCount("flag"), flags);
  }

  startLevel(scenes.front().buildIndex, 0);
  auto& audio = dynamic_cast<NullAudio&>(engine->audio());
  const int fanfares = audio.playCount("fanfare"), flags = audio.playCount("flag");
  completeByKey();
  EXPECT_FALSE(scene().find("EndTotals")->activeInHierarchy());
  EXPECT_TRUE(scene().find("EndScoreRow")->activeInHierarchy());
  EXPECT_EQ(audio.playCount("fanfare"), fanfares);
  EXPECT_EQ(audio.playCount("flag"), flags + 1);
}

// The build decides which scene ends the game: a scene that was last (and says so) is an
// ordinary one once another follows it, and the one added last ends the game.
TEST_F(LevelEndPanelTest, TheBuildsLastSceneEndsTheGameWhateverTheScenesSay) {
  struct Case {
    std::vector<std::string> build;
    int scene;
    bool finished;
  };
  const Case cases[] = {
      {{"scenes/menu.json", "scenes/level1.json", "scenes/level2.json"}, 2, true},
      {{"scenes/menu.json", "scenes/level1.json", "scenes/level2.json", "scenes/level1.json"}, 2, false},
      {{"scenes/menu.json", "scenes/level1.json", "scenes/level2.json", "scenes/level1.json"}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + " of " + std::to_string(c.build.size() - 1));
    engine->setBuildScenes(c.build);
    startLevel(c.scene, LevelAddress::kLevelsPerScene - 1);
    completeByKey();
    EXPECT_EQ(scene().findObjectOfType<LevelEndPanel>()->finished(), c.finished);
    EXPECT_EQ(scene().find("NextBtn")->activeInHierarchy(), !c.finished);
  }
}

}  // namespace
}  // namespace bh
