// The ranges the game reads its save through: a hand-edited or damaged save reads as values
// the game can hold, and everything the game itself writes reads back unchanged.
#include <gtest/gtest.h>

#include <climits>

#include "engine/AssetRoot.h"
#include "engine/Prefs.h"
#include "engine/ValueLimits.h"
#include "game/BonusItems.h"
#include "game/LevelAddress.h"
#include "game/SavedRanges.h"
#include "support/LevelScenes.h"
#include "support/SaveSupport.h"

namespace bh {
namespace {

TEST(SavedRanges, ASaveOutOfRangeReadsAsValuesTheGameCanHoldAndTheGamesOwnValuesAsTheyAre) {
  const LevelAddress last = LevelAddress::of(kLevelsInGame / LevelAddress::kLevelsPerScene, LevelAddress::kLevelsPerScene - 1);
  struct Case {
    const char* key;
    int stored, read;
  };
  const Case cases[] = {
      {"coins", -500, 0},
      {"coins", 1000000000, kMostCoinsSaved},
      {"coins", 99999 + 40 * 200, 99999 + 40 * 200},  // a run of levels banked past the menu's cap
      {"completedLevels", 1000000000, kLevelsInGame},
      {"completedLevels", -1, 0},
      {"completedLevels", kLevelsInGame, kLevelsInGame},
      {LevelAddress::kSceneKey, last.scene, last.scene},
      {LevelAddress::kSceneKey, 99, last.scene},
      {LevelAddress::kStartPointKey, last.startPoint, last.startPoint},
      {LevelAddress::kStartPointKey, 7, LevelAddress::kLevelsPerScene - 1},
      {LevelAddress::kNumberKey, last.number, last.number},
      {LevelAddress::kNumberKey, -3, 0},
      {"d", 3, 3},
      {"d", 50, 3},
      {bonus::kCountKeys[bonus::kFire], -2, 0},
      {bonus::kCountKeys[bonus::kBomb], INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    std::map<std::string, Prefs::Value> values{{c.key, c.stored}};
    savedRanges().apply(&values);
    EXPECT_EQ(values[c.key], Prefs::Value(c.read)) << c.key << " holding " << c.stored;
  }
}

// The ranges know how many levels the game has: a level scene added to the build must raise
// them, or its levels would read as never reached.
TEST(SavedRanges, CoverEveryLevelTheBuildShips) {
  EXPECT_EQ(int(testing::levelsInBuild(shippedAssetRoot()).size()), kLevelsInGame);
}

// A save edited by hand, through the store as the game makes it: a level banked on top of it
// counts from 0, not from -500.
TEST(SavedRanges, TheStoreReadsAHandEditedSaveInRange) {
  const std::string path = savetest::freshDir("saved_ranges") + "/progress.db";
  savetest::sql(path, std::string(savetest::kTable) +
                          "INSERT INTO prefs VALUES('coins', 0, -500), ('completedLevels', 0, 1000000000);");
  SqlitePrefs p(path, nullptr, &savedRanges());
  EXPECT_EQ(p.getInt("coins"), 0);
  EXPECT_EQ(p.getInt("completedLevels"), kLevelsInGame);
  p.setInt("coins", p.getInt("coins") + 35);
  ASSERT_TRUE(p.flush(5));
  EXPECT_EQ(savetest::rawRows(path)["coins"], "35");
}

}  // namespace
}  // namespace bh
