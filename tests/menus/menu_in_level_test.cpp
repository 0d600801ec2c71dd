// The controls over a running level: pause, restart, next level, menu and the bonus panel.
#include <map>
#include <set>
#include <string>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "level/ScoreText.h"
#include "menus/Ads.h"
#include "menus/MenuInLevel.h"
#include "support/GameTest.h"
#include "support/MenuSupport.h"

namespace bh {
namespace {

using menutest::MenuSceneTest;

struct MenuInLevelTest : MenuSceneTest {
  MenuInLevel* m = nullptr;

  // A level scene (build index `index`) with the in-level menu and its panels wired.
  MenuInLevel& build(int index = 1, bool withAds = true) {
    Scene& s = newScene(index);
    if (withAds) s.createObject("Ads")->addComponent<a>();
    m = &s.createObject("MenuInLevel")->addComponent<MenuInLevel>();
    m->menuP = s.createObject("PausePanel");
    m->menuP->setActive(false);
    m->scoreL = s.createObject("Score");
    m->coinL = s.createObject("Coins");
    m->menuBtn = s.createObject("PauseButton");
    m->bonusBtn = s.createObject("BonusButton");
    m->bonusBtn->addComponent<Image>();
    m->bonusPanel = s.createObject("BonusPanel");
    m->bonusPanel->setActive(false);
    m->b1 = sprite("b1");
    m->b2 = sprite("b2");
    m->bonusBtn->getComponent<Image>()->sprite = m->b1;
    frames(1);
    return *m;
  }
  // The stand-in assets have no art: a sprite asset of our own, told apart by its id.
  Sprite sprite(const std::string& id) {
    auto& slot = sprites_[id];
    slot.id = id;
    return Sprite{&slot};
  }
  void setAddressing(int sceneLvl, int currentLevel, int levelInGame) {
    prefs().setInt("sceneLvl", sceneLvl);
    prefs().setInt("currentLevel", currentLevel);
    prefs().setInt("currentLevelInGame", levelInGame);
  }

 private:
  std::map<std::string, SpriteAsset> sprites_;
};

TEST_F(MenuInLevelTest, NextLevelRule) {
  struct Case {
    int current;
    int sceneAfter, levelAfter;
  };
  // Sub-levels 0 to 3 reload the same scene one level on; after 4 comes level 0 of the next scene.
  for (const auto& c : {Case{0, 1, 1}, Case{1, 1, 2}, Case{2, 1, 3}, Case{3, 1, 4}, Case{4, 2, 0}}) {
    SCOPED_TRACE("currentLevel " + std::to_string(c.current));
    setAddressing(1, c.current, 7);
    build(1);
    transactions.clear();
    call(*m, "next");
    seconds(0.25f);
    ASSERT_EQ(transactions.size(), 1u) << "the next level's addressing lands whole or not at all";
    std::set<std::string> keys(transactions[0].begin(), transactions[0].end());
    EXPECT_EQ(keys, (std::set<std::string>{"sceneLvl", "currentLevel", "currentLevelInGame"}));
    EXPECT_EQ(sceneIndex(), c.sceneAfter);
    EXPECT_EQ(prefs().getInt("sceneLvl"), c.sceneAfter);
    EXPECT_EQ(prefs().getInt("currentLevel"), c.levelAfter);
    EXPECT_EQ(prefs().getInt("currentLevelInGame"), 8);
    // The new scene's start steps already see the level number raised.
    EXPECT_TRUE(logged("keys sceneLvl=" + std::to_string(c.sceneAfter) + " currentLevel=" +
                       std::to_string(c.levelAfter) + " currentLevelInGame=8"));
    engine->log().beginCapture();
  }
}

TEST_F(MenuInLevelTest, NextShowsTheAdAtThePressAndLoadsAfterAFifthOfASecond) {
  setAddressing(1, 0, 1);
  build(1);
  frames(2);  // the interstitial has loaded
  call(*m, "next");
  EXPECT_EQ(ads->totalShows(), 1);
  EXPECT_EQ(prefs().getInt("currentLevel"), 0) << "nothing changes before the delay";
  seconds(0.19f);
  EXPECT_EQ(sceneIndex(), 1);
  EXPECT_EQ(prefs().getInt("currentLevelInGame"), 1);
  seconds(0.02f);
  EXPECT_EQ(prefs().getInt("currentLevelInGame"), 2);
  EXPECT_TRUE(logged("keys sceneLvl=1 currentLevel=1 currentLevelInGame=2"));
}

TEST_F(MenuInLevelTest, NextWithoutAnAdControllerStillAdvances) {
  setAddressing(1, 2, 3);
  build(1, /*withAds=*/false);
  call(*m, "next");
  seconds(0.25f);
  EXPECT_EQ(prefs().getInt("currentLevel"), 3);
  EXPECT_TRUE(logged("keys sceneLvl=1 currentLevel=3 currentLevelInGame=4"));
}

TEST_F(MenuInLevelTest, NextPastTheLastBuiltSceneLandsOnTheMenu) {
  // Level 4 of the last scene in the build: the following scene does not exist (yet).
  setAddressing(2, 4, 10);
  build(2);
  call(*m, "next");
  seconds(0.25f);
  EXPECT_EQ(sceneIndex(), 0);
  EXPECT_TRUE(engine->sceneError().empty());
  EXPECT_EQ(prefs().getInt("sceneLvl"), 3);
  EXPECT_EQ(prefs().getInt("currentLevelInGame"), 11);
}

TEST_F(MenuInLevelTest, RestartLoadsTheStoredSceneNotTheCurrentOne) {
  setAddressing(2, 3, 9);
  build(1);
  writes.clear();
  call(*m, "restart");
  frames(1);
  EXPECT_EQ(sceneIndex(), 2);
  EXPECT_TRUE(writes.empty()) << "a restart changes no key";
  EXPECT_TRUE(logged("keys sceneLvl=2 currentLevel=3 currentLevelInGame=9"));
}

TEST_F(MenuInLevelTest, MenuAndExitAlwaysLoadTheMainMenu) {
  for (const char* op : {"menu", "exitL"}) {
    SCOPED_TRACE(op);
    setAddressing(2, 4, 10);
    build(2);
    call(*m, op);
    frames(1);
    EXPECT_EQ(sceneIndex(), 0);
  }
}

TEST_F(MenuInLevelTest, PauseStopsTimeAndResumeRestartsIt) {
  build(1);
  call(*m, "menuOn");
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  EXPECT_TRUE(m->menuP->activeSelf());
  EXPECT_FALSE(m->scoreL->activeSelf() || m->coinL->activeSelf() || m->menuBtn->activeSelf());
  call(*m, "resumeL");
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_FALSE(m->menuP->activeSelf());
  EXPECT_TRUE(m->scoreL->activeSelf() && m->coinL->activeSelf() && m->menuBtn->activeSelf());
}

TEST_F(MenuInLevelTest, ScaledDelaysWaitWhilePausedSoPanelControlsResumeFirst) {
  // Why the pause panel binds "MenuInLevel.resumeL" before a scene change: `next` waits in
  // scaled time, which does not pass while paused.
  setAddressing(1, 0, 1);
  build(1);
  call(*m, "menuOn");
  call(*m, "next");
  seconds(2);
  EXPECT_EQ(prefs().getInt("currentLevel"), 0);
  EXPECT_EQ(engine->scene()->name(), "test");

  // A pause-panel button bound to resume and then the scene change, as level scenes author it.
  build(1);  // a fresh visit: the stuck request ended with the old scene
  call(*m, "menuOn");
  GameObject* o = scene().createObject("NextButton");
  o->addComponent<Button>().onPress = {"MenuInLevel.resumeL", "MenuInLevel.next"};
  frames(1);
  ASSERT_TRUE(pressButton(scene(), "NextButton", true));
  seconds(0.25f);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_EQ(prefs().getInt("currentLevel"), 1);
  EXPECT_EQ(sceneIndex(), 1);
  EXPECT_TRUE(logged("keys sceneLvl=1 currentLevel=1 currentLevelInGame=2"));
}

TEST_F(MenuInLevelTest, BonusButtonTogglesThePanelAndItsLook) {
  build(1);
  Image* look = m->bonusBtn->getComponent<Image>();
  call(*m, "bonusMenu");
  EXPECT_TRUE(m->bonusPanel->activeSelf());
  EXPECT_EQ(look->sprite.id(), "b2");
  EXPECT_EQ(engine->time().timeScale, 1.0f) << "the bonus panel does not pause";
  call(*m, "bonusMenu");
  EXPECT_FALSE(m->bonusPanel->activeSelf());
  EXPECT_EQ(look->sprite.id(), "b1");
}

TEST_F(MenuInLevelTest, EKeyOnlyLogs) {
  setAddressing(1, 2, 3);
  build(1);
  writes.clear();
  keyDown(Key::E);
  frames(1);
  keyUp(Key::E);
  frames(3);
  EXPECT_EQ(engine->log().count("hok"), 1);
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_FALSE(m->menuP->activeSelf() || m->bonusPanel->activeSelf());
}

TEST_F(MenuInLevelTest, EscapeOrPTogglesThePauseOnlyWhileThePauseButtonIsOffered) {
  build(1);
  auto press = [&](Key k) {
    keyDown(k);
    frames(1);
    keyUp(k);
    frames(1);
  };
  press(Key::Escape);
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  EXPECT_TRUE(m->menuP->activeSelf());
  press(Key::P);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_FALSE(m->menuP->activeSelf());

  m->menuBtn->setActive(false);  // the end or game-over panel is up
  press(Key::Escape);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
  EXPECT_FALSE(m->menuP->activeSelf());
}

// A shipped level scene: leaving from the pause panel asks first only when coins would be lost.
struct LeaveLevelTest : testing::GameTest {
  LeaveLevelTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
  void pausedWith(int coins) {
    LevelAddress::of(1, 0).save(prefs());
    std::string err;
    ASSERT_TRUE(engine->loadScene(1, &err)) << err;
    seconds(2.5f);  // the intro is over, the pause button is up
    the<ScoreText>().coin = coins;
    call(the<MenuInLevel>(), "menuOn");
    frames(1);
  }
  void tap(const std::string& name) {
    ASSERT_TRUE(pressButton(scene(), name, true)) << name << " is not a live button";
    ASSERT_TRUE(pressButton(scene(), name, false));
    frames(2);
  }
  bool up(const std::string& name) { return object(name).activeInHierarchy(); }
};

TEST_F(LeaveLevelTest, WithCoinsAtStakeItAsksAndStayKeepsThePauseWithNoneItLeavesAtOnce) {
  pausedWith(12);
  tap("PauseMenuBtn");
  ASSERT_EQ(scene().buildIndex(), 1);
  EXPECT_TRUE(up("LeaveAsk") && up("PausePanel"));
  EXPECT_EQ(object("LeaveQuestion").getComponent<Text>()->text, "LEAVE AND LOSE 12 COINS?");
  tap("LeaveStayBtn");
  EXPECT_FALSE(up("LeaveAsk"));
  EXPECT_TRUE(up("PausePanel"));
  EXPECT_EQ(engine->time().timeScale, 0.0f) << "still paused";

  tap("PauseMenuBtn");
  keyDown(Key::Escape);  // Escape answers stay, and does not resume
  frames(1);
  keyUp(Key::Escape);
  frames(1);
  EXPECT_FALSE(up("LeaveAsk"));
  EXPECT_TRUE(up("PausePanel"));

  tap("PauseMenuBtn");
  tap("LeaveYesBtn");
  EXPECT_EQ(scene().buildIndex(), 0);
  EXPECT_EQ(engine->time().timeScale, 1.0f);

  // Nothing at stake: no question.
  pausedWith(0);
  tap("PauseMenuBtn");
  EXPECT_EQ(scene().buildIndex(), 0);
  EXPECT_EQ(engine->time().timeScale, 1.0f);
}

TEST(LeaveQuestion, NamesTheCoins) {
  EXPECT_EQ(MenuInLevel::leaveQuestion(1), "LEAVE AND LOSE 1 COIN?");
  EXPECT_EQ(MenuInLevel::leaveQuestion(250), "LEAVE AND LOSE 250 COINS?");
}

}  // namespace
}  // namespace bh
