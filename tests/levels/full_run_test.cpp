// The whole game as a new player meets it, on a fresh save: the menu, the level-1 button, level
// 1 played with its replay to its flag, the next button, level 2 ... on through every level of
// every level scene the build lists (so a scene added to the build is played too), each
// level's coins banked exactly once; then the end-of-game panel, back to the menu with the
// banked coins and every level open, and the progress still there after the game is quit and
// started again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/AssetRoot.h"
#include "app/Replay.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "level/Flag.h"
#include "level/LevelEndPanel.h"
#include "level/ScoreText.h"
#include "menus/MenuBtn.h"
#include "menus/MenuManager.h"
#include "support/LevelScenes.h"

namespace bh {
namespace {

std::string savePath() {
  auto dir = std::filesystem::temp_directory_path() / ("brickhop-fullrun-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return (dir / "progress.db").string();
}

std::unique_ptr<Engine> startGame(const std::string& save) {
  EngineConfig cfg;
  cfg.quietLog = true;
  cfg.prefs = std::make_unique<SqlitePrefs>(save, nullptr);
  auto engine = std::make_unique<Engine>(std::move(cfg));
  std::string err;
  EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  EXPECT_TRUE(engine->loadScene(0, &err)) << err;
  return engine;
}

struct FullRun : ::testing::Test {
  std::string save = savePath();
  std::unique_ptr<Engine> engine = startGame(save);
  int loads = 0;

  void SetUp() override {
    engine->onSceneLoaded = [this] { ++loads; };
  }
  // Runs frames until the next scene change, at most `limit` frames; false if none came.
  bool runUntilLoad(int limit) {
    int before = loads;
    for (int i = 0; i < limit && loads == before; ++i) engine->runFrame();
    return loads != before;
  }
  void tap(const std::string& button) {
    Scene* scene = engine->scene();
    ASSERT_TRUE(pressButton(*scene, button, true)) << "no active button " << button;
    engine->runFrame();
    if (engine->scene() == scene) pressButton(*scene, button, false);  // a button may change the scene
    engine->runFrame();
  }
  // Plays a level with the input of its replay, timed from the level's first frame, until the
  // scene changes (the replay itself may press the next button) or the input runs out. The
  // replay's own expectations assume a fresh start, so they are not looked at here.
  // `collected`: the level's coin count in the frame its flag raised "completedLevels" to
  // `number`, what the flag banks (-1 if it never did).
  bool playLevel(int sceneIndex, int level, int number, int* collected) {
    Replay r;
    std::string err;
    std::string path = engine->assets().resolve(testing::levelReplayFile(sceneIndex, level, bh::shippedAssetRoot()));
    EXPECT_TRUE(Replay::load(path, &r, &err)) << err;
    ReplayRunner runner(*engine, r);
    int before = loads;
    auto* counter = engine->scene()->findObjectOfType<ScoreText>();
    *collected = -1;
    while (!runner.finished() && loads == before) {
      runner.stepFrame();
      if (loads == before && *collected < 0 && counter && engine->prefs().getInt("completedLevels") >= number)
        *collected = counter->coin;
    }
    engine->input().releaseAll();
    return loads != before;
  }
};

TEST_F(FullRun, EveryLevelOfTheBuildInOrderFromTheMenuAndBackKeepsTheProgress) {
  const int levels = static_cast<int>(testing::levelsInBuild(bh::shippedAssetRoot()).size());
  ASSERT_GE(levels, 10);
  engine->runFrame();
  ASSERT_EQ(engine->scene()->buildIndex(), 0);
  tap("PlayButton");
  tap("Level1");
  ASSERT_TRUE(runUntilLoad(120)) << "level 1 did not start";

  int banked = 0;
  for (int n = 0; n < levels; ++n) {
    const int sceneIndex = 1 + n / 5, level = n % 5;
    SCOPED_TRACE("level " + std::to_string(n + 1));
    Scene& scene = *engine->scene();
    ASSERT_EQ(scene.buildIndex(), sceneIndex);
    ASSERT_EQ(engine->prefs().getInt("currentLevel"), level);
    ASSERT_EQ(engine->prefs().getInt("currentLevelInGame"), n + 1);
    GameObject* flagObject = scene.find("Flag" + std::to_string(level) + "/Flag");
    ASSERT_NE(flagObject, nullptr);
    int collected = 0;
    bool changed = playLevel(sceneIndex, level, n + 1, &collected);
    EXPECT_EQ(engine->prefs().getInt("completedLevels"), n + 1) << "the flag was not reached";
    EXPECT_GT(collected, 0) << "no coins were collected";
    EXPECT_EQ(engine->prefs().getInt("coins"), banked + collected) << "the level's coins are banked once";
    banked = engine->prefs().getInt("coins");
    if (!changed && n < levels - 1) {
      tap("NextBtn");
      ASSERT_TRUE(runUntilLoad(120)) << "the next button did not load the next level";
    }
    if (n < levels - 1) {
      EXPECT_EQ(engine->prefs().getInt("coins"), banked) << "nothing more is banked on the way to the next level";
    }
  }
  // The build's last level ends the game: its end panel says so and has no next button.
  auto* panel = engine->scene()->findObjectOfType<LevelEndPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->finished());
  EXPECT_EQ(panel->title->text, panel->finishedTitle);
  // After the last level there is no next level: the end panel's menu button leads home.
  EXPECT_FALSE(engine->scene()->find("NextBtn")->activeInHierarchy());
  tap("EndMenuBtn");
  ASSERT_TRUE(engine->scene()->buildIndex() == 0 || runUntilLoad(240));
  ASSERT_EQ(engine->scene()->buildIndex(), 0);
  engine->runFrame();
  auto* menu = engine->scene()->findObjectOfType<MenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->coins->text, std::to_string(banked));
  EXPECT_EQ(engine->prefs().getInt("completedLevels"), levels);

  // Quit and start again: the same progress; every level of the shipped scenes is open and
  // marked done, and the grid holds no level the build does not ship.
  engine.reset();
  engine = startGame(save);
  engine->runFrame();
  EXPECT_EQ(engine->prefs().getInt("coins"), banked);
  EXPECT_EQ(engine->prefs().getInt("completedLevels"), levels);
  // With every level done the grid opens on its last page; the walk goes back from there.
  tap("PlayButton");
  std::vector<int> shown;
  for (int page = 0; page * 10 < levels; ++page) {
    if (page > 0) tap("LeftArrow");
    for (auto* b : engine->scene()->findObjectsOfType<MenuBtn>()) {
      if (std::find(shown.begin(), shown.end(), b->levelInGame) != shown.end()) continue;
      shown.push_back(b->levelInGame);
      EXPECT_EQ(b->text->text, std::to_string(b->levelInGame));
      EXPECT_FALSE(b->lockMark->activeSelf()) << "level " << b->levelInGame << " is open";
      EXPECT_TRUE(b->doneMark->activeSelf()) << "level " << b->levelInGame << " is marked done";
    }
  }
  std::vector<int> all;
  for (int n = 1; n <= levels; ++n) all.push_back(n);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, all);
}

}  // namespace
}  // namespace bh
