// Trophies: won only by the hero's touch and stored at once, gone in every later visit (twins
// of one number included), a stored value other than its own never counts, the trophy page's
// slots made from the build and filled once per visit, and the front page's new-trophy look
// from a win in a level until the trophy page's back control clears it.
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "menus/TrophiesSc.h"
#include "menus/TrophyShelf.h"
#include "menus/trophies.h"
#include "support/GameTest.h"

namespace bh {
namespace {

struct TrophyTest : testing::GameTest {
  TrophyTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
  bool present(const std::string& name) {
    GameObject* o = scene().find(name);
    return o && !o->isDestroyed();
  }
  void openMenu() {
    std::string err;
    ASSERT_TRUE(engine->loadScene(0, &err)) << err;
    frames(2);
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(pressButton(scene(), name, true)) << name;
    pressButton(scene(), name, false);
    frames(1);
  }
  std::string slot(int i) {
    GameObject* o = scene().find("TrophySlot" + std::to_string(i));
    return o ? o->getComponent<Image>()->sprite.id() : "(no slot)";
  }
};

TEST_F(TrophyTest, OnlyTheHeroWinsAndOnlyItsOwnValueCounts) {
  prefs().setString("trS5", "tr 5");  // not "tr5": not won
  loadScene("scenes/examples/trophies.json");
  frames(1);
  ASSERT_TRUE(present("TrophyHigh")) << "a key holding another text leaves the trophy in play";

  // Something on another layer (an enemy's) sitting on a trophy does not win it.
  GameObject* hero = scene().find("Hero");
  hero->transform().setPosition({20, 0.5f, 0});
  box("Walker", {8.5f, 0.5f}, {0.8f, 0.8f}, 11, true);
  frames(30);
  EXPECT_TRUE(present("TrophyA"));
  EXPECT_EQ(prefs().getString("trS3"), "");

  // The hero with its side 0.6 from the trophy is outside the 0.5 probe; moved in, it wins it.
  hero->transform().setPosition({25.5f + 0.4f + 0.6f, 3.6f, 0});
  frames(1);
  EXPECT_TRUE(present("TrophyHigh"));
  hero->transform().setPosition({25.5f, 3.5f, 0});
  frames(2);
  EXPECT_FALSE(present("TrophyHigh"));
  EXPECT_EQ(prefs().getString("trS5"), "tr5");
  EXPECT_EQ(prefs().getString("trM"), "trM1");
}

TEST_F(TrophyTest, AWonTrophyAndItsTwinAreGoneBeforeTheirFirstFrame) {
  prefs().setString("trS3", "tr3");
  loadScene("scenes/examples/trophies.json");
  frames(1);
  EXPECT_FALSE(present("TrophyA"));
  EXPECT_FALSE(present("TrophyB"));
  EXPECT_TRUE(present("TrophyHigh"));
  EXPECT_EQ(audio().playCount("trophy"), 0);
  EXPECT_EQ(prefs().getString("trM"), "") << "nothing new was won";
}

TEST_F(TrophyTest, TheTrophyPageHasASlotPerTrophyOfTheBuild) {
  for (int levelScenes : {1, 2, 5}) {
    SCOPED_TRACE(std::to_string(levelScenes) + " level scenes");
    std::vector<std::string> build{"scenes/menu.json"};
    for (int i = 0; i < levelScenes; ++i) build.push_back("scenes/level1.json");
    engine->setBuildScenes(build);
    openMenu();
    auto* shelf = scene().findObjectOfType<TrophyShelf>();
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->slotCount(), levelScenes * TrophyShelf::kPerScene);
    EXPECT_NE(scene().find("TrophySlot" + std::to_string(levelScenes * 2 - 1)), nullptr);
    EXPECT_EQ(scene().find("TrophySlot" + std::to_string(levelScenes * 2)), nullptr);
  }
}

TEST_F(TrophyTest, ThePageCountsTheWonTrophiesAndNamesEachSlotsLevels) {
  for (int n : {0, 3, 15}) prefs().setString(TrophiesSc::key(n), TrophiesSc::wonValue(n));
  prefs().setString(TrophiesSc::key(4), "tr9");  // not its own value: not won
  openMenu();
  auto* shelf = scene().findObjectOfType<TrophyShelf>();
  ASSERT_NE(shelf, nullptr);
  tap("TrophyButton");
  const std::string all = std::to_string(shelf->slotCount());
  EXPECT_EQ(object("TrophyCount").getComponent<Text>()->text, "3 / " + all);
  // Two trophies to a level scene, five levels to a scene.
  struct Case {
    int slot;
    const char* levels;
  };
  // One label under each scene's two slots, named after the first.
  for (const Case c : {Case{0, "1-5"}, Case{2, "6-10"}, Case{14, "36-40"}}) {
    if (c.slot >= shelf->slotCount()) continue;
    GameObject* label = scene().find("TrophyLevels" + std::to_string(c.slot));
    ASSERT_NE(label, nullptr) << c.slot;
    EXPECT_EQ(label->getComponent<Text>()->text, c.levels) << c.slot;
    EXPECT_EQ(scene().find("TrophyLevels" + std::to_string(c.slot + 1)), nullptr) << c.slot + 1;
    const auto* first = scene().find("TrophySlot" + std::to_string(c.slot))->getComponent<UIRect>();
    const auto* second = scene().find("TrophySlot" + std::to_string(c.slot + 1))->getComponent<UIRect>();
    EXPECT_FLOAT_EQ(label->getComponent<UIRect>()->position.x, (first->position.x + second->position.x) * 0.5f);
  }
}

TEST_F(TrophyTest, AWinInALevelShowsOnTheMenuUntilTheTrophyPageIsLeft) {
  prefs().setString("trS1", "tr1");
  prefs().setString("trS2", "tr3");  // another trophy's value
  loadScene("scenes/examples/trophies.json");
  frames(1);
  scene().find("Hero")->transform().setPosition({8.5f, 0.5f, 0});
  frames(2);
  ASSERT_EQ(prefs().getString("trS3"), "tr3");

  openMenu();
  EXPECT_EQ(scene().find("TrophyButton")->getComponent<Image>()->sprite.id(), "ui/btn_trophy_new");
  tap("TrophyButton");
  frames(1);
  EXPECT_EQ(slot(0), "trophy/slot");
  EXPECT_EQ(slot(1), "trophy/trophy_1");
  EXPECT_EQ(slot(2), "trophy/slot") << "a key holding another trophy's value is not a win";
  EXPECT_EQ(slot(3), "trophy/trophy_3");

  // The page decided its slots for this visit: a win meanwhile shows on the next one.
  prefs().setString("trS0", "tr0");
  tap("Back2");
  EXPECT_EQ(prefs().getString("trM"), "trM0");
  EXPECT_EQ(scene().find("TrophyButton")->getComponent<Image>()->sprite.id(), "ui/btn_trophy");
  tap("TrophyButton");
  EXPECT_EQ(slot(0), "trophy/slot");
  openMenu();
  EXPECT_EQ(scene().find("TrophyButton")->getComponent<Image>()->sprite.id(), "ui/btn_trophy");
  tap("TrophyButton");
  frames(1);
  EXPECT_EQ(slot(0), "trophy/trophy_0");
}

}  // namespace
}  // namespace bh
