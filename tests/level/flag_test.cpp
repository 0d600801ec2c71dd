// The level-end flag: when it counts the hero as arrived, what it banks and records, the
// keyboard shortcut, the slide down the pole and the progress surviving a restart.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "level/Flag.h"
#include "level/LevelManager.h"
#include "level/ScoreText.h"
#include "menus/Review.h"
#include "player/Player.h"
#include "support/GameTest.h"
#include "support/FixedStep.h"

namespace bh {
namespace {

using testing::kDt;

// The partners of a flag, as small as the flag sees them. The hero and the level manager are
// disabled stand-ins: the flag only reads and writes their fields and calls MStop.
struct FlagRig {
  // Plain pointers to objects of the scene passed to the constructor. The rig owns none of them,
  // so it must not be used once that scene is gone.
  Player* hero = nullptr;
  Rigidbody2D* heroBody = nullptr;
  GameObject* controls = nullptr;
  GameObject* endPanel = nullptr;
  ScoreText* counter = nullptr;
  GameObject* pole = nullptr;  // the template's root
  Flag* flag = nullptr;

  FlagRig(Engine& engine, Scene& s, bool withReview = true) {
    // The hero is created unfinished, so that its body is linked and the Player disabled before
    // finishConstruction() completes it.
    auto* h = s.createObject("Hero", nullptr, false);
    // The layer on which the flag accepts the hero; the tests move it to 20 and 10 to see it
    // refused.
    h->setLayer(9);
    heroBody = &h->addComponent<Rigidbody2D>();
    // With no gravity the hero stays where heroAt() puts it, however many frames run.
    heroBody->gravityScale = 0;
    h->addComponent<BoxCollider2D>();
    hero = &h->addComponent<Player>();
    hero->rb = heroBody;
    hero->setEnabled(false);
    s.finishConstruction(h);

    controls = s.createObject("ControlButtons");
    endPanel = s.createObject("EndPanel");
    endPanel->setActive(false);
    auto& lm = s.createObject("LevelManager")->addComponent<LevelManager>();
    lm.setEnabled(false);
    lm.controlButtons = controls;
    lm.endPanel = endPanel;

    counter = &s.createObject("ScoreText")->addComponent<ScoreText>();
    if (withReview) s.createObject("Review")->addComponent<r>();

    std::string err;
    const Template* t = loadTemplate(engine, "flag", &err);
    EXPECT_NE(t, nullptr) << err;
    pole = s.instantiate(*t, {10, 0, 0});
    flag = pole->getComponentInChildren<Flag>();
  }
  // Measured at the flag component and not at the pole's root, since the component may sit on a
  // child with an offset of its own.
  float flagX() const { return flag->transform().position().x; }
  void heroAt(float x) { hero->transform().setPosition({x, 1, 0}); }
  // Reads the field through the class description; the const pointer shows that write() only
  // copies the value out.
  bool reached() const {
    return flag->classInfo().field("reached")->write(static_cast<const void*>(flag)).get<bool>();
  }
};

struct FlagTest : testing::GameTest {
  std::unique_ptr<FlagRig> rig;
  // Each call makes a new scene and rig, so a reference from an earlier call is no longer valid.
  // The prefs belong to the engine and carry over, which lets a test fill them before building.
  FlagRig& build(bool withReview = true) {
    rig = std::make_unique<FlagRig>(*engine, newScene(), withReview);
    return *rig;
  }
};

TEST_F(FlagTest, OnlyTheLivingHeroPastTheFlagCompletesTheLevel) {
  // The flag wants x strictly greater than its own: 0.0 fails and 0.05 passes. The last three rows
  // are well past it, so there only death or the layer can refuse the hero.
  struct Case {
    const char* what;
    float dx;  // hero x minus flag x
    bool dead;
    int layer;
    bool completes;
  } cases[] = {
      {"short of the flag", -0.1f, false, 9, false},
      {"level with the flag", 0.0f, false, 9, false},
      {"just past it", 0.05f, false, 9, true},
      {"dead hero falling past", 2.0f, true, 9, false},
      {"dead hero's layer", 2.0f, false, 20, false},
      {"authored level layer", 2.0f, false, 10, false},
  };
  for (const Case& k : cases) {
    prefs().deleteAll();
    prefs().setInt("coins", 20);
    FlagRig& f = build();
    f.counter->coin = 5;
    f.flag->lvlNumber = 3;
    // Lets the flag start before the hero is moved, so the next frame alone decides the result.
    frames(1);
    // The review service outlives the cases and its count is not reset as the prefs are, so only
    // the difference counts.
    int requestsBefore = review->requests;
    f.hero->deadlyDamage = k.dead;
    f.hero->gameObject().setLayer(k.layer);
    f.heroAt(f.flagX() + k.dx);
    f.hero->motion.mR = true;  // holding right
    frames(1);
    EXPECT_EQ(f.reached(), k.completes) << k.what;
    EXPECT_EQ(f.hero->immortal, k.completes) << k.what;
    EXPECT_EQ(f.controls->activeSelf(), !k.completes) << k.what;
    EXPECT_EQ(f.endPanel->activeSelf(), k.completes) << k.what;
    // 20 banked plus 5 collected gives 25. A refused case leaves the 20 untouched and records no
    // level.
    EXPECT_EQ(prefs().getInt("coins"), k.completes ? 25 : 20) << k.what;
    EXPECT_EQ(prefs().getInt("completedLevels"), k.completes ? 3 : 0) << k.what;
    EXPECT_EQ(review->requests - requestsBefore, k.completes ? 1 : 0) << k.what;
    EXPECT_EQ(f.hero->motion.mR, !k.completes) << k.what;  // MStop let go of the buttons
  }
}

TEST_F(FlagTest, BanksTheCoinsAndOnlyEverRaisesCompletedLevels) {
  struct Case {
    // The level kept is the higher one: 7 stays when level 3 is replayed, while 2 rises to 3. The
    // coins are added either way.
    int coins, collected, completed, level;
    int coinsAfter, completedAfter;
  } cases[] = {
      {20, 5, 7, 3, 25, 7},  // an earlier level replayed: coins still count
      {0, 0, 2, 3, 0, 3},
      {99999, 4, 3, 3, 100003, 3},  // the menu clamps the bank later, not the flag
  };
  for (const Case& k : cases) {
    prefs().deleteAll();
    prefs().setInt("coins", k.coins);
    prefs().setInt("completedLevels", k.completed);
    // Values other than zero, so that the checks below can tell a checkpoint that was forgotten
    // from one that was never there.
    prefs().setFloat("xPosition", 3.5f);
    prefs().setFloat("yPosition", -2.0f);
    prefs().setInt("checkpointCoins", 4);  // a checkpoint passed on the way
    prefs().setInt("checkpointLevel", k.level);
    FlagRig& f = build();
    f.counter->coin = k.collected;
    f.flag->lvlNumber = k.level;
    f.heroAt(f.flagX() + 1);
    frames(1);
    EXPECT_EQ(prefs().getInt("coins"), k.coinsAfter);
    EXPECT_EQ(prefs().getInt("completedLevels"), k.completedAfter);
    EXPECT_TRUE(prefs().hasKey("xPosition"));
    // The default of 1 would come back for a missing key, so reading 0 proves that a zero was
    // stored.
    EXPECT_FLOAT_EQ(prefs().getFloat("xPosition", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat("yPosition", 1.0f), 0.0f);
    EXPECT_EQ(prefs().getInt("checkpointCoins", 1), 0);
    EXPECT_EQ(prefs().getInt("checkpointLevel", 1), 0);
  }
}

// The review request is optional: with no requester in the scene, the coins must still be banked,
// 1 + 2 = 3, and nothing is asked.
TEST_F(FlagTest, CompletesWithoutAReviewRequester) {
  prefs().setInt("coins", 1);
  FlagRig& f = build(/*withReview=*/false);
  f.counter->coin = 2;
  f.flag->lvlNumber = 1;
  f.heroAt(f.flagX() + 1);
  frames(2);
  EXPECT_TRUE(f.reached());
  EXPECT_EQ(prefs().getInt("coins"), 3);
  EXPECT_EQ(review->requests, 0);
}

TEST_F(FlagTest, WalkingPastBanksOnceButEveryGPressBanksAgain) {
  FlagRig& f = build();
  f.counter->coin = 5;
  f.flag->lvlNumber = 4;
  // Higher than this flag's level 4, so none of the completions below may change it.
  prefs().setInt("completedLevels", 6);
  f.heroAt(0);
  frames(2);
  EXPECT_FALSE(f.reached());

  keyDown(Key::G);  // far from the flag: the shortcut completes the level anyway
  frames(1);
  keyUp(Key::G);
  EXPECT_TRUE(f.reached());
  EXPECT_EQ(prefs().getInt("coins"), 5);

  // The shortcut has already set reached, and that blocks the walking route. Sixty frames past the
  // flag would otherwise bank many times.
  f.heroAt(f.flagX() + 1);
  frames(60);
  EXPECT_EQ(prefs().getInt("coins"), 5);  // walking past after completion adds nothing

  for (int press = 2; press <= 3; ++press) {
    // The key is released and five frames pass before the next press, so each turn is a new press
    // and not a held key. The totals go 5, 10, 15.
    keyDown(Key::G);
    frames(1);
    keyUp(Key::G);
    frames(5);
    EXPECT_EQ(prefs().getInt("coins"), 5 * press);
  }
  EXPECT_EQ(prefs().getInt("completedLevels"), 6);
  // One request for each G press and none for walking past.
  EXPECT_EQ(review->requests, 3);
}

TEST_F(FlagTest, InactiveFlagWaitsForItsZone) {
  FlagRig& f = build();
  // While the pole is inactive the flag does not run, so a hero already beyond it goes unnoticed.
  f.pole->setActive(false);
  f.heroAt(f.flagX() + 1);
  frames(30);
  EXPECT_FALSE(f.reached());
  EXPECT_EQ(prefs().getInt("completedLevels"), 0);
  // Must be set before the pole is activated: the flag completes on its first active frame and
  // records whatever number it has then.
  f.flag->lvlNumber = 2;  // told by the zone when the hero enters it
  f.pole->setActive(true);
  frames(1);
  EXPECT_TRUE(f.reached());
  EXPECT_EQ(prefs().getInt("completedLevels"), 2);
}

// A picture lasts 36 frames, 0.15 s at 240 frames a second. The last character of the sprite id is
// the picture's number, and only changes are added to the string. Starting from 1, five periods
// give 2, 3, 0, 1, 2; a slower or faster wave would change the length.
TEST_F(FlagTest, WavesFromItsSecondFrameEveryFifteenHundredths) {
  FlagRig& f = build();
  auto* sr = f.flag->gameObject().getComponent<SpriteRenderer>();
  frames(1);
  std::string seen(1, sr->sprite.id().back());
  for (int k = 0; k < 36 * 5; ++k) {
    frames(1);
    char now = sr->sprite.id().back();
    if (now != seen.back()) seen += now;
  }
  EXPECT_EQ(seen, "123012");
}

TEST_F(FlagTest, SlidesStraightDownToHalfAUnitAboveTheBasisAndStops) {
  FlagRig& f = build();
  Transform& banner = f.flag->transform();
  Vec3 start = banner.position();
  // Moved off z 0 to show that the slide brings z back to 0 along with the height, as the final
  // position checks.
  banner.setPosition({start.x, start.y, 0.5f});
  float rest = f.flag->basis->transform().position().y + 0.5f;
  ASSERT_LT(rest, start.y);
  frames(30);
  EXPECT_EQ(banner.position(), Vec3(start.x, start.y, 0.5f));  // waits for the hero

  f.heroAt(f.flagX() + 1);
  frames(1);
  Vec3 prev = banner.position();
  int moving = 0;
  // Two seconds, much longer than the slide, so the remaining frames show that the banner stays at
  // rest.
  for (int k = 0; k < 240 * 2; ++k) {
    frames(1);
    Vec3 now = banner.position();
    float step = (now - prev).length();
    // No frame may move it further than 8 units per second allows; the small extra is for float
    // rounding.
    EXPECT_LE(step, 8 * kDt + 1e-5f);
    // The last step must be cut short at the rest height and not overshoot it.
    EXPECT_GE(now.y, rest - 1e-6f);
    EXPECT_FLOAT_EQ(now.x, start.x);
    if (step > 0) ++moving;
    prev = now;
  }
  EXPECT_EQ(banner.position(), Vec3(start.x, rest, 0));
  // Over a drop of 6 units at 8 units per second: about 0.75 s of sliding.
  EXPECT_NEAR(moving, static_cast<int>(std::ceil(std::hypot(start.y - rest, 0.5f) / (8 * kDt))), 2);
}

TEST(FlagProgress, BankedProgressSurvivesClosingAndReopeningTheStore) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time from sharing a store.
  fs::path dir = fs::temp_directory_path() / ("brickhop_flag_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "progress.db").string();
  Log log;
  log.setQuiet(true);

  // Builds a whole engine for each play and destroys it on return, so the checks that follow read
  // what reached the file and not what was in memory.
  auto play = [&](int collected, int level) {
    EngineConfig cfg;
    cfg.quietLog = true;
    cfg.prefs = std::make_unique<SqlitePrefs>(path, &log);
    cfg.review = std::make_unique<FakeReviewService>();
    Engine engine(std::move(cfg));
    Scene& s = engine.adoptScene(std::make_unique<Scene>(engine, "level", 1));
    FlagRig f(engine, s);
    f.counter->coin = collected;
    f.flag->lvlNumber = level;
    engine.runFrame();
    f.heroAt(f.flagX() + 1);
    engine.runFrame();
    EXPECT_TRUE(f.reached());
  };

  play(12, 4);
  {
    // In a block of its own, so this store is closed before the next play opens the same file.
    SqlitePrefs reopened(path, &log);
    EXPECT_EQ(reopened.getInt("coins"), 12);
    EXPECT_EQ(reopened.getInt("completedLevels"), 4);
    EXPECT_TRUE(reopened.hasKey("xPosition"));
    EXPECT_TRUE(reopened.hasKey("yPosition"));
  }
  play(3, 2);  // an earlier level again
  {
    SqlitePrefs reopened(path, &log);
    // 12 from the first play plus 3 from the second; level 4 stays because the replayed level is
    // only 2.
    EXPECT_EQ(reopened.getInt("coins"), 15);
    EXPECT_EQ(reopened.getInt("completedLevels"), 4);
  }
  fs::remove_all(dir);
}

// The coins and the completed level are one transaction: a crash on any of its writes keeps
// the save as it was before the flag, never the coins without the level.
TEST(FlagProgress, ACrashWhileBankingLeavesAllOfItOrNone) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("brickhop_flag_crash_" + std::to_string(::getpid()));
  // Asks SQLite directly, read-only, so the check does not depend on the store class under test. A
  // missing row gives -1, which no expected value equals.
  auto row = [](const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?;", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  };
  // Store writes 1 and 2 make the old save; the flag's six writes (the coins, the level, the
  // checkpoint forgotten) come after them.
  for (int crashAt = 3; crashAt <= 9; ++crashAt) {
    SCOPED_TRACE("killed at write " + std::to_string(crashAt));
    // Every turn needs an empty store, as the rows left by the last one would spoil the
    // comparison.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "progress.db").string();
    // Sets the crash point before the store is created. For the crashing turns all of this runs in
    // the child process of the death test.
    auto bank = [&] {
      ::setenv("BRICKHOP_CRASH_AT_WRITE", std::to_string(crashAt).c_str(), 1);
      EngineConfig cfg;
      cfg.quietLog = true;
      cfg.prefs = std::make_unique<SqlitePrefs>(path, nullptr);
      cfg.review = std::make_unique<FakeReviewService>();
      Engine engine(std::move(cfg));
      engine.prefs().setInt("coins", 20);
      engine.prefs().setInt("completedLevels", 2);
      // Commits the old values on their own. Left pending, they could share the flag's transaction
      // and be lost with it, and there would be no old save to find. The cast holds because the
      // prefs were created as SqlitePrefs just above.
      static_cast<SqlitePrefs&>(engine.prefs()).flush(5);
      Scene& s = engine.adoptScene(std::make_unique<Scene>(engine, "level", 1));
      FlagRig f(engine, s);
      f.counter->coin = 5;
      f.flag->lvlNumber = 3;
      engine.runFrame();
      f.heroAt(f.flagX() + 1);
      engine.runFrame();
    };
    if (crashAt <= 8) {
      // The child is killed outright, so no destructor gets to finish or tidy up the transaction.
      // The parent then reads the file as the crash left it.
      EXPECT_EXIT(bank(), ::testing::KilledBySignal(SIGKILL), "");
      EXPECT_EQ(row(path, "coins"), 20);
      EXPECT_EQ(row(path, "completedLevels"), 2);
    } else {
      // Runs in the test process itself, and the engine is gone before the rows are read. A ninth
      // write would kill the whole test program.
      bank();
      EXPECT_EQ(row(path, "coins"), 25);
      EXPECT_EQ(row(path, "completedLevels"), 3);
    }
    ::unsetenv("BRICKHOP_CRASH_AT_WRITE");
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bh
