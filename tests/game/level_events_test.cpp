// The level's events reach their listeners in the listeners' fixed order, and the level model
// says what the level's own components hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LevelEvents.h"
#include "game/LevelModel.h"
#include "game/Layers.h"
#include "level/Flag.h"
#include "level/LevelManager.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "support/GameTest.h"

namespace bh {
namespace {

// An event of this test only, so its listeners hear nothing else.
struct Knock {
  int n = 0;
};
std::vector<std::string> heard;

struct LevelEventsTest : testing::GameTest {};

TEST_F(LevelEventsTest, ListenersHearInTheirOrderWhateverTheOrderTheyRegisteredIn) {
  heard.clear();
  // Registered once, however often the test runs: listeners stay for the process.
  static const bool registered = [] {
    listen<Knock>(Listener::menus, [](Scene&, const Knock& k) { heard.push_back("menus " + std::to_string(k.n)); });
    listen<Knock>(Listener::counters, [](Scene&, const Knock& k) { heard.push_back("counters " + std::to_string(k.n)); });
    listen<Knock>(Listener::sound, [](Scene&, const Knock& k) { heard.push_back("sound " + std::to_string(k.n)); });
    listen<Knock>(Listener::counters, [](Scene&, const Knock&) { heard.push_back("counters again"); });
    return true;
  }();
  (void)registered;
  Scene& scene = newScene();
  publish(scene, Knock{1});
  publish(scene, Knock{2});
  EXPECT_EQ(heard, (std::vector<std::string>{"counters 1", "counters again", "sound 1", "menus 1", "counters 2",
                                             "counters again", "sound 2", "menus 2"}));
}

TEST_F(LevelEventsTest, TheModelReadsTheCounterTheManagerTheFlagAndTheHero) {
  Scene& s = newScene();
  LevelModel empty = levelModel(s);
  EXPECT_EQ(empty.score, 0);
  EXPECT_EQ(empty.state, LevelState::playing);
  EXPECT_EQ(empty.flag, nullptr);
  EXPECT_FALSE(empty.completed());

  auto& counter = s.createObject("ScoreText")->addComponent<ScoreText>();
  counter.totalScore = 120;
  counter.score = 30;  // still running up: already the level's
  counter.coin = 4;
  auto& manager = s.createObject("LevelManager")->addComponent<LevelManager>();
  manager.move = true;
  LevelModel counted = levelModel(s);
  EXPECT_EQ(counted.score, 150);
  EXPECT_EQ(counted.coins, 4);
  EXPECT_TRUE(counted.introWalk);
  EXPECT_FALSE(counted.controlsLocked);

  // A finished level locks the controls and counts as completed without any flag.
  manager.move = false;
  manager.completedLevel = true;
  EXPECT_TRUE(levelModel(s).controlsLocked);
  EXPECT_TRUE(levelModel(s).completed());
  manager.completedLevel = false;

  GameObject* heroObject = s.createObject("Player");
  heroObject->setLayer(layer::hero);
  auto& hero = heroObject->addComponent<Player>();
  heroObject->transform().setPosition({5, 0, 0});
  hero.deadlyDamage = true;
  EXPECT_EQ(levelModel(s).state, LevelState::heroDead);
  EXPECT_FALSE(levelModel(s).completed());

  // The living hero right of the flag reaches it; the reached flag outranks an earlier death.
  auto& flag = s.createObject("Flag")->addComponent<Flag>();
  EXPECT_EQ(levelModel(s).flag, &flag);
  hero.deadlyDamage = false;
  frames(2);
  ASSERT_TRUE(flag.reached());
  hero.deadlyDamage = true;
  EXPECT_EQ(levelModel(s).state, LevelState::flagReached);
  EXPECT_TRUE(levelModel(s).completed());
}

}  // namespace
}  // namespace bh
