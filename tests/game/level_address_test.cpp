// The level addressing: numbering from a scene and start point agrees with the next-level rule,
// and the address survives the saved progress.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "game/LevelAddress.h"

namespace bh {
namespace {

TEST(LevelAddress, NumbersFollowTheNextLevelRuleAcrossScenes) {
  EXPECT_EQ(LevelAddress::of(1, 0), (LevelAddress{1, 0, 1}));
  EXPECT_EQ(LevelAddress::of(1, 4), (LevelAddress{1, 4, 5}));
  EXPECT_EQ(LevelAddress::of(3, 2), (LevelAddress{3, 2, 13}));
  // Walking level by level from the first visits every start point of every scene in order.
  LevelAddress a = LevelAddress::of(1, 0);
  for (int n = 1; n <= 12; ++n) {
    int scene = (n - 1) / LevelAddress::kLevelsPerScene + 1, start = (n - 1) % LevelAddress::kLevelsPerScene;
    EXPECT_EQ(a, LevelAddress::of(scene, start)) << "level " << n;
    a = a.next();
  }
  // A stale start point past the last still moves on to the next scene.
  EXPECT_EQ((LevelAddress{2, 7, 9}).next(), (LevelAddress{3, 0, 10}));
}

TEST(LevelAddress, SavesAndLoadsTheThreeKeys) {
  MemoryPrefs prefs;
  EXPECT_EQ(LevelAddress::load(prefs), (LevelAddress{0, 0, 0})) << "nothing saved reads 0";
  LevelAddress{2, 3, 9}.save(prefs);
  EXPECT_EQ(prefs.getInt("sceneLvl"), 2);
  EXPECT_EQ(prefs.getInt("currentLevel"), 3);
  EXPECT_EQ(prefs.getInt("currentLevelInGame"), 9);
  EXPECT_EQ(LevelAddress::load(prefs), (LevelAddress{2, 3, 9}));
  EXPECT_EQ(LevelAddress::height(3), -54.0f);
}

}  // namespace
}  // namespace bh
