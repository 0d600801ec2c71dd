// Replay files: parsing (with errors that point at the line), running with expectations, and
// the recorder's output reading back as the same input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Replay.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/Settings.h"

namespace bh {

// Counts the calls a replay makes, and notes the frame a press or call lands in.
class ReplayTally : public Component {
  BH_COMPONENT(ReplayTally)
 public:
  int count = 0;
  int markedAt = 0;
  void bump() { ++count; }
  // Each call overwrites the last mark, so a replay has to check `markedAt` before the next press
  // or call changes it.
  void mark() { markedAt = static_cast<int>(time().frameCount); }
  void removeGone() { destroy(scene().find("Gone")); }
};
void ReplayTally::describe(ClassBuilder<ReplayTally>& c) {
  // The replay texts below reach these members by the names given here: `expect` reads the fields
  // and `call` runs the ops. Renaming one means changing the texts with it.
  c.field("count", &ReplayTally::count)
      .field("markedAt", &ReplayTally::markedAt)
      .op("bump", &ReplayTally::bump)
      .op("mark", &ReplayTally::mark)
      .op("removeGone", &ReplayTally::removeGone);
}
BH_REGISTER_COMPONENT(ReplayTally)

namespace {

std::string dataDir() {
  // Goes from this source file up to the tests directory and down to data/replay, so the tests
  // don't depend on the directory they are started in, but do need the source tree in place when
  // they run.
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "replay").string();
}

std::unique_ptr<Engine> makeEngine() {
  EngineConfig cfg;
  cfg.assetRoot = dataDir();
  cfg.quietLog = true;
  return std::make_unique<Engine>(std::move(cfg));
}

// Parses `text` as the replay `name` and starts its scene on `engine`.
std::unique_ptr<ReplayRunner> startReplay(Engine& engine, const std::string& name, const std::string& text) {
  Replay r;
  std::string err;
  // A text that does not parse or a scene that does not start is recorded as a failure here and
  // gives null. Callers must assert on the pointer before they use it, as a recorded failure does
  // not stop them.
  if (!Replay::parse(name, text, &r, &err)) {
    ADD_FAILURE() << err;
    return nullptr;
  }
  auto runner = std::make_unique<ReplayRunner>(engine, r);
  if (!runner->setUp(&err)) {
    ADD_FAILURE() << err;
    return nullptr;
  }
  return runner;
}

TEST(ReplayParse, ReadsEveryKindOfLine) {
  Replay r;
  std::string err;
  ASSERT_TRUE(Replay::parse("t.replay",
                            "# a comment\nversion 1\nscene 1\nlevel 2\nseed 9\npref int coins 40\n"
                            "pref string trM \"trM1\"\nat 10 keydown D\nat 20 hold W 5\nat 30 tap JumpButton\n"
                            "at 40 pointer down 1 100.5 200\nat 50 call Player.MJ\n"
                            "expect at 60: Hero.x > 3.5\nexpect by 90: \"Main Camera\".y == -36\n"
                            "expect end: pref int coins >= 40   # trailing comment\n",
                            &r, &err))
      << err;
  EXPECT_EQ(r.sceneIndex, 1);
  EXPECT_EQ(*r.startLevel, 2);
  EXPECT_EQ(*r.seed, 9u);
  EXPECT_EQ(r.prefStrings.at("trM"), "trM1");
  // Key down, the two halves of the hold, tap, pointer and call make six. The hold of W from 20
  // for 5 frames puts its key up at 25, at index 2, which moves the pointer event to index 4.
  ASSERT_EQ(r.actions.size(), 6u);  // hold makes a down and an up
  EXPECT_EQ(r.actions[2].frame, 25);
  EXPECT_EQ(r.actions[2].kind, ReplayAction::Kind::KeyUp);
  EXPECT_EQ(r.actions[4].pointer.position, Vec2(100.5f, 200));
  ASSERT_EQ(r.expectations.size(), 3u);
  // The subject keeps the quotes around a name with a space, and the value stays text; neither is
  // resolved while parsing.
  EXPECT_EQ(r.expectations[1].subject, "\"Main Camera\".y");
  EXPECT_EQ(r.expectations[1].value, "-36");
  EXPECT_EQ(r.expectations[2].op, ">=");
  // The last frame named is the deadline at 90, and the length is one frame more, so that the run
  // gets past it.
  EXPECT_EQ(r.length(), 91);
}

// A replay text that must be refused, and what the message must hold.
struct Refused {
  const char* text;
  const char* message;
};
template <size_t N>
void expectRefused(const Refused (&cases)[N]) {
  for (const auto& c : cases) {
    Replay r;
    std::string err;
    EXPECT_FALSE(Replay::parse("t.replay", c.text, &r, &err)) << c.text;
    // Looks for a fragment, so a case may give just the start of a message. The fragments that
    // begin with the file name also pin the line number.
    EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err;
  }
}

TEST(ReplayParse, ErrorsNameTheFileAndLine) {
  // The faulty line is the second of each text, so an error that always named the first line would
  // be caught. The text with no scene has no single line to blame, so only its message is checked.
  const Refused cases[] = {
      {"scene 1\nat 10 keydown Banana\n", "t.replay:2: unknown key \"Banana\""},
      {"scene 1\nat 0 keydown D\n", "t.replay:2: expected: at FRAME"},
      {"scene 1\nexpect soon: x == 1\n", "t.replay:2: expected \"at FRAME:\""},
      {"scene 1\nexpect end: Hero.x\n", "t.replay:2: expectation needs a comparison"},
      {"scene 1\nlevel 7\n", "t.replay:2: expected: level 0..4"},
      {"scene 1\njump now\n", "t.replay:2: unknown line \"jump\""},
      {"at 5 keydown D\n", "a replay must name its scene"},
      {"scene 1\nexpect from 9 to 3: x == 1\n", "t.replay:2: expected \"at FRAME:\""},
      {"scene 1\nads maybe\n", "t.replay:2: expected: ads load FRAMES"},
      {"scene 1\nreview error Sometimes\n", "t.replay:2: expected: review ok"},
  };
  expectRefused(cases);
}

// Several values would turn into plausible ones if they were cut to size: 4294967297 is 2^32 + 1
// and would read as 1, 4294967296 as 0, and the seed 18446744073709551617, 2^64 + 1, as 1. The
// hold breaks the limit only by its sum: 20735990 + 11 is 20736001, one past the last frame.
TEST(ReplayParse, NumbersOutOfRangeAreRefusedNotWrapped) {
  // A frame at the top of an int used to wrap the run's length below zero: the replay then
  // "passed" after no frame at all.
  const Refused cases[] = {
      {"scene 1\nat 2147483647 keydown D\n", "t.replay:2: expected: at FRAME ACTION ... (frames count from 1 to 20736000)"},
      {"scene 1\nat 99999999999 keydown D\n", "t.replay:2: expected: at FRAME ACTION"},
      {"scene 1\nat 20736001 keyup D\n", "t.replay:2: expected: at FRAME ACTION"},
      {"scene 1\nat +5 keydown D\n", "t.replay:2: expected: at FRAME ACTION"},
      {"scene 1\n\nat 20735990 hold D 11\n", "t.replay:3: the hold ends after the last frame"},
      {"scene 1\nframes 2147483648\n", "t.replay:2: expected: frames COUNT"},
      {"scene 1\nexpect at 2147483647: frame == 1\n", "t.replay:2: expected \"at FRAME:\""},
      {"scene 1\nexpect from 1 to 4294967297: frame == 1\n", "t.replay:2: expected \"at FRAME:\""},
      {"scene 1\nseed 18446744073709551617\n", "t.replay:2: expected: seed NUMBER"},
      {"scene 1\nseed -1\n", "t.replay:2: expected: seed NUMBER"},
      {"scene 1\nat 5 pointer down 4294967296 10 10\n", "t.replay:2: expected: at FRAME pointer"},
      {"scene 1\nat 5 pointer down 1 inf 10\n", "t.replay:2: expected: at FRAME pointer"},
      {"scene 1\nat 5 pad 1 axis LeftX nan\n", "t.replay:2: a gamepad axis value goes from -1 to 1"},
      {"scene 1\nscene 2147483648\n", "t.replay:2: expected: scene BUILD_INDEX"},
  };
  expectRefused(cases);
  // The ends of each range still read.
  Replay r;
  std::string err;
  // The hold now ends at 20735990 + 10 = 20736000, exactly the last frame allowed. The pointer id
  // is the lowest 32-bit int and the seed the highest signed 64-bit number.
  ASSERT_TRUE(Replay::parse("t.replay",
                            "scene 1\nseed 9223372036854775807\nat 20735990 hold D 10\n"
                            "at 1 pointer down -2147483648 0 0\n",
                            &r, &err))
      << err;
  EXPECT_EQ(*r.seed, 9223372036854775807u);
  EXPECT_EQ(r.length(), Replay::kMostFrames + 1);
}

// A key the game knows must have the type it is saved with and a value in its range; a key it does
// not know takes any of the three types. 1e39 is refused as not finite because a float ends near
// 3.4e38.
TEST(ReplayParse, APrefLineMustHoldWhatTheGameCouldSave) {
  struct Case {
    const char* line;
    const char* message;  // "" when the line is sound
  } cases[] = {
      {"pref string completedLevels abc", "t.replay:2: \"completedLevels\" is saved as int, not string"},
      {"pref float coins 3", "t.replay:2: \"coins\" is saved as int, not float"},
      {"pref int xPosition 3", "t.replay:2: \"xPosition\" is saved as float, not int"},
      {"pref int trS4 1", "t.replay:2: \"trS4\" is saved as string, not int"},
      {"pref int coins 2147483648",
       "t.replay:2: pref int needs a whole number from -2147483648 to 2147483647, got \"2147483648\""},
      {"pref int coins 12abc", "pref int needs a whole number"},
      {"pref int coins 4.5", "pref int needs a whole number"},
      {"pref float musicVolume nan", "t.replay:2: pref float needs a finite number, got \"nan\""},
      {"pref float musicVolume 1e39", "pref float needs a finite number"},
      {"pref int assistJumpBuffer 2", "t.replay:2: \"assistJumpBuffer\" goes from 0 to 1"},
      {"pref float touchButtonSize 9", "t.replay:2: \"touchButtonSize\" goes from 0.75 to 1.5"},
      {"pref float musicVolume -0.5", "\"musicVolume\" goes from 0 to 1"},
      {"pref string keyMap \"jump=Banana\"", "t.replay:2: \"keyMap\": "},
      {"pref long coins 3", "t.replay:2: pref type must be int, float or string"},
      // Sound lines, at the ends of their ranges, and a key the game does not keep.
      {"pref int coins -500", "t.replay:2: \"coins\" holds -500, outside 0 to 9999999"},
      {"pref int completedLevels 1000000000", "\"completedLevels\" holds 1e+09, outside 0 to 40"},
      {"pref int coins 0", ""},
      {"pref int completedLevels 40", ""},
      {"pref int assistSlowSpeed 1", ""},
      {"pref float touchButtonSize 1.5", ""},
      {"pref string trS12 tr12", ""},
      {"pref string testOnlyKey anything", ""},
      {"pref float testOnlyKey 2.5", ""},
  };
  for (const auto& c : cases) {
    Replay r;
    std::string err;
    // The scene line comes first to make the replay complete, which puts the line under test at 2,
    // the number in the messages.
    const std::string text = std::string("scene 1\n") + c.line + "\n";
    const bool ok = Replay::parse("t.replay", text, &r, &err);
    // An empty message marks a line that must parse. There is no error text to look at then, so
    // the loop goes on to the next case.
    if (!*c.message) {
      EXPECT_TRUE(ok) << c.line << ": " << err;
      continue;
    }
    EXPECT_FALSE(ok) << c.line;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.line << " got: " << err;
  }
}

TEST(ReplayRun, ChecksExpectationsAgainstTheRunningScene) {
  auto engine = makeEngine();
  // A fall of about 0.9 s is some 216 frames at 240 a second, so the box is down before the
  // deadline at 239. The check at frame 1 shows that it started high and did not simply lie there.
  auto runner = startReplay(*engine, "fall.replay",
                            "scene-file scenes/fall.json\npref int coins 5\nframes 240\n"
                            "expect at 1: Box.y > 1.9\n"
                            "expect by 239: Box.y < -1.9\n"  // lands on the ground at -2 after ~0.9 s
                            "expect end: Box.Rigidbody2D.mass == 1\n"
                            "expect end: pref int coins == 5\n"
                            "expect end: frame == 240\n");
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->run());
  for (const auto& f : runner->failures()) ADD_FAILURE() << f;
}

TEST(ReplayRun, ReportsWhatFailedWithTheActualValue) {
  auto engine = makeEngine();
  // The three expectations fail in different ways: a wrong value at a set frame, a deadline that
  // passes, and a subject that does not exist. All three must be reported, so the run may not stop
  // at the first one.
  auto runner = startReplay(*engine, "fall.replay",
                            "scene-file scenes/fall.json\nframes 60\n"
                            "expect at 30: Box.y > 5\nexpect by 60: Box.x > 3\nexpect end: Nobody.x == 0\n");
  ASSERT_TRUE(runner);
  EXPECT_FALSE(runner->run());
  const auto& failures = runner->failures();
  // An assertion and not an expectation, because the lines below index into the list.
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_NE(failures[0].find("fall.replay:3: failed at frame 30"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("actual "), std::string::npos);
  EXPECT_NE(failures[1].find("never held by frame 60"), std::string::npos) << failures[1];
  EXPECT_NE(failures[2].find("no object or class \"Nobody\""), std::string::npos) << failures[2];
}

TEST(ReplayRun, ATapLeavesTheOtherActionsOfItsFrameInThatFrame) {
  auto engine = makeEngine();
  // If the tap pushed back the actions that follow it in its frame, the first bump would miss
  // frame 5 and the count there would still be 0.
  auto runner = startReplay(*engine, "taps.replay",
                            "scene-file scenes/buttons.json\nframes 10\n"
                            "at 5 tap Go\nat 5 call ReplayTally.bump\nat 6 call ReplayTally.bump\n"
                            "expect at 5: ReplayTally.count == 1\nexpect end: ReplayTally.count == 2\n");
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->run());
  for (const auto& f : runner->failures()) ADD_FAILURE() << f;
}

TEST(ReplayRun, ReadsPresenceVelocityTurnFacingAndSounds) {
  auto engine = makeEngine();
  // The checks at 19 and 21 stand on either side of the removal at 20. Asking whether something is
  // present gives false for an unknown name, where reading a position of it is an error. The sound
  // count adds up over the run: none by frame 29, then one for each play at 30 and 31.
  auto runner = startReplay(*engine, "probe.replay",
                            "scene-file scenes/probe.json\nframes 120\n"
                            "at 20 call ReplayTally.removeGone\nat 30 call Chime/AudioSource.play\n"
                            "at 31 call Chime/AudioSource.play\n"
                            "expect at 19: Gone.present == true\nexpect at 21: Gone.present == false\n"
                            "expect end: Nobody.present == false\nexpect end: ReplayTally.present == true\n"
                            "expect end: Player.present == false\n"
                            "expect at 1: Box.vy <= 0\nexpect at 60: Box.vy < -2\nexpect at 60: Box.vx == 0\n"
                            "expect end: Turned.rotation == 30\nexpect end: Turned.rz == 30\n"
                            "expect end: Mirrored.ry == 180\nexpect end: Mirrored.facing == left\n"
                            "expect end: Turned.facing == right\n"
                            "expect at 29: sound tick == 0\nexpect end: sound tick == 2\nexpect end: sound coin == 0\n");
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->run());
  for (const auto& f : runner->failures()) ADD_FAILURE() << f;

  // What cannot be read says so.
  std::string err;
  // Reads straight from the engine, without a replay line, after the run is over. The scene is
  // still loaded, so the error is about the missing body and not about a missing object.
  EXPECT_FALSE(ReplayRunner::read(*engine, "Turned.vx", &err));
  EXPECT_NE(err.find("no Rigidbody2D"), std::string::npos) << err;
  EXPECT_FALSE(ReplayRunner::read(*engine, "ads shown", &err)) << "the desktop service has no counts";
  EXPECT_NE(err.find("ads load"), std::string::npos) << err;
}

TEST(ReplayRun, FromToNeedsTheConditionInsideItsFramesWhereByTakesAnEarlierOne) {
  auto engine = makeEngine();
  // The bump at 5 splits the run into a count of 0 before it and 1 from then on. The deadline form
  // is met by the early zeros, but the span from 10 to 20 starts after them and the count never
  // goes back, so it must fail.
  auto runner = startReplay(*engine, "span.replay",
                            "scene-file scenes/probe.json\nframes 40\nat 5 call ReplayTally.bump\n"
                            "expect by 20: ReplayTally.count == 0\n"          // frames 1-4
                            "expect from 3 to 8: ReplayTally.count == 1\n"    // from frame 5
                            "expect from 10 to 20: ReplayTally.count == 0\n"  // never: fails
                            "expect from 30 to 40: ReplayTally.count == 1\n");
  ASSERT_TRUE(runner);
  EXPECT_FALSE(runner->run());
  // Exactly one failure proves that the other three expectations held. The failing one is the
  // sixth line of the text, which is the number its message must carry.
  ASSERT_EQ(runner->failures().size(), 1u);
  EXPECT_NE(runner->failures()[0].find("span.replay:6: never held from frame 10 to 20"), std::string::npos)
      << runner->failures()[0];
}

// Four ways of input are tried in turn: a tap by name, a call, a raw pointer at the button, and a
// press with a separate release. The raw pointer goes down at 15 and up at 16, and the mark must
// say 15, so the button acts on the press.
TEST(ReplayRun, PressesAndCallsLandInTheFrameOfAPointerEventOfThatFrame) {
  auto engine = makeEngine();
  // The button sits in the middle of a 1280 x 720 screen.
  auto runner = startReplay(*engine, "timing.replay",
                            "scene-file scenes/probe.json\nframes 30\n"
                            "at 5 tap Go\nexpect at 5: ReplayTally.markedAt == 5\n"
                            "at 10 call ReplayTally.mark\nexpect at 10: ReplayTally.markedAt == 10\n"
                            "at 15 pointer down 0 640 360\nat 16 pointer up 0 640 360\n"
                            "expect at 15: ReplayTally.markedAt == 15\n"
                            "at 20 press Go\nat 21 release Go\nexpect at 20: ReplayTally.markedAt == 20\n");
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->run());
  for (const auto& f : runner->failures()) ADD_FAILURE() << f;
}

TEST(ReplayRun, PicksTheScriptedAdAndReviewServices) {
  struct Case {
    const char* lines;
    const char* expectations;
  } cases[] = {
      {"ads load 3\nreview ok\n",
       "expect at 2: ads shown == 0\nexpect end: ads shown == 1\nexpect end: ads created == 1\n"
       "expect end: review requests == 1\nexpect end: review launches == 1\n"},
      {"ads fail \"no fill here\"\nreview error NotAvailable\n",
       "expect end: ads shown == 0\nexpect end: ads loads == 1\n"
       "expect end: log \"HandleFailedToReceiveAd event received with message: no fill here\" == 1\n"
       "expect end: review requests == 1\nexpect end: review launches == 0\n"},
  };
  // The calls are the same in both cases and only the service lines differ, so the different
  // counts come from the scripted services.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A new engine for each case keeps the counts of one out of the expectations of the next,
    // which are exact.
    auto engine = makeEngine();
    auto runner = startReplay(*engine, "services.replay",
                              std::string("scene-file scenes/probe.json\nframes 30\n") + c.lines +
                                  "at 2 call a.InterstitialAD\nat 10 call a.InterstitialAD\nat 12 call r.Request\n" +
                                  c.expectations);
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->run());
    for (const auto& f : runner->failures()) ADD_FAILURE() << f;
  }
}

TEST(ReplayRun, AMissingSceneIsAClearError) {
  auto engine = makeEngine();
  Replay r;
  std::string err;
  // Parsing succeeds although the scene file does not exist, since it reads only the text. The
  // missing file comes to light in `setUp`, which must name it.
  ASSERT_TRUE(Replay::parse("x.replay", "scene-file scenes/nowhere.json\n", &r, &err));
  ReplayRunner runner(*engine, r);
  EXPECT_FALSE(runner.setUp(&err));
  EXPECT_NE(err.find("nowhere.json"), std::string::npos) << err;
}

TEST(ReplayRun, ItsSettingsStayInMemoryWhileItsProgressLandsInTheSave) {
  // A replay played on the player's own save (--save) plays with its own settings, and the
  // player finds theirs as they were.
  const std::string path = (std::filesystem::path(::testing::TempDir()) /
                            ("replay-settings-" + std::to_string(::getpid()) + ".db")).string();
  // The name carries the process id, so test processes running side by side do not share a save.
  // An id can come round again, so an old file under that name is removed first.
  std::filesystem::remove(path);
  Log log;
  log.setQuiet(true);
  KeyMap playersKeys = KeyMap::defaults();
  // One key differs from the defaults, so the two key map checks below can tell the player's map
  // from the one the replay plays with.
  playersKeys.setKey(Action::Jump, 0, Key::J);
  {
    // The block closes this save before the engine opens the same file. The values written differ
    // from the defaults or from those in the replay, so a mix-up would show.
    SqlitePrefs player(path, &log);
    ASSERT_TRUE(player.isOpen());
    player.setInt(setting::jumpBuffer, 1);
    player.setInt(setting::slowSpeed, 1);
    player.setFloat(setting::touchButtonSize, 1.5f);
    player.setFloat(setting::musicVolume, 0.3f);
    saveKeyMap(player, playersKeys);
    player.setInt("coins", 7);
    player.setInt("completedLevels", 3);
  }
  {
    EngineConfig cfg;
    cfg.assetRoot = dataDir();
    cfg.quietLog = true;
    // The engine owns this second opening of the save, and the end of the block destroys both
    // before the file is read again.
    cfg.prefs = std::make_unique<SqlitePrefs>(path, &log);
    Engine engine(std::move(cfg));
    // `assistJumpBuffer` is 1 in the save and has no line here, yet it must read 0: a setting the
    // replay leaves out takes its default and not the player's value.
    auto runner = startReplay(engine, "settings.replay",
                              "scene-file scenes/fall.json\nlevel 2\nframes 5\n"
                              "pref int coins 40\npref float touchButtonSize 0.75\npref int assistSlowSpeed 1\n"
                              "expect end: pref int coins == 40\nexpect end: pref int assistJumpBuffer == 0\n"
                              "expect end: pref int assistSlowSpeed == 1\nexpect end: pref float touchButtonSize == 0.75\n");
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->run()) << ::testing::PrintToString(runner->failures());
    EXPECT_EQ(engine.input().keyMap(), KeyMap::defaults());
    // Shows that the replay's slow speed setting reached the clock and was not merely readable as
    // a stored value.
    EXPECT_EQ(engine.time().gameSpeed, kSlowGameSpeed);
    // What the run itself writes under a setting stays in memory too; progress lands, as the
    // flag's coins must land with its level.
    engine.prefs().setInt("coins", 41);
    // The player's own volume was 0.3, so reading 0.9 at the end can come only from this write.
    saveSetting(engine.prefs(), *findSetting(setting::musicVolume), 0.9f);
  }
  // A fresh opening of the file sees what was really saved, and none of what the engine held in
  // memory.
  SqlitePrefs after(path, &log);
  EXPECT_EQ(after.getInt(setting::jumpBuffer), 1);
  EXPECT_EQ(after.getInt(setting::slowSpeed), 1);
  // The run played with 0.75 under this key, so finding 1.5 shows that the replay's value did not
  // reach the file.
  EXPECT_EQ(after.getFloat(setting::touchButtonSize), 1.5f);
  EXPECT_EQ(savedKeyMap(after), playersKeys);
  EXPECT_EQ(after.getInt("coins"), 41) << "the run's progress, its pref line's start included, is saved";
  // The replay has no line for this key, so the player's 3 must come through the run unchanged.
  EXPECT_EQ(after.getInt("completedLevels"), 3);
  // musicVolume is no replay setting: the game's own write of it lands.
  EXPECT_FLOAT_EQ(after.getFloat(setting::musicVolume), 0.9f);
  EXPECT_EQ(after.getInt(LevelAddress::kStartPointKey), 2);  // where the replay started
  std::filesystem::remove(path);
}

TEST(ReplayRecorder, WritesInputThatReadsBackTheSame) {
  auto path = (std::filesystem::temp_directory_path() / "brickhop-recorded.replay").string();
  ReplayRecorder rec(path, 1, 0, 3, 1280, 720);
  rec.record(5, {{InputEvent::Kind::KeyDown, Key::D, {}}});
  // Two events share frame 9 with the pointer first, and the checks below expect them back in that
  // order. A pointer event has no key, so `Key::Count` fills that place.
  rec.record(9, {{InputEvent::Kind::Pointer, Key::Count, {PointerEvent::Kind::Down, 2, Vec2(640, 360)}},
                 {InputEvent::Kind::KeyUp, Key::D, {}}});
  std::string err;
  // The length is given separately from the events: the last one is at frame 9, but the replay
  // must read back as 20 frames long.
  ASSERT_TRUE(rec.save(20, &err)) << err;
  Replay r;
  // Goes through the file on disk and the ordinary parser, so the recorder can write only what the
  // replay format accepts.
  ASSERT_TRUE(Replay::load(path, &r, &err)) << err;
  EXPECT_EQ(r.sceneIndex, 1);
  EXPECT_EQ(*r.startLevel, 0);
  EXPECT_EQ(r.frames, 20);
  ASSERT_EQ(r.actions.size(), 4u);  // screen size, key down, pointer, key up
  // The screen size given to the constructor comes back as the first action, ahead of the pointer
  // event whose position refers to it.
  EXPECT_EQ(r.actions[0].kind, ReplayAction::Kind::Screen);
  EXPECT_EQ(r.actions[1].frame, 5);
  EXPECT_EQ(r.actions[1].key, Key::D);
  EXPECT_EQ(r.actions[2].pointer.id, 2);
  EXPECT_EQ(r.actions[3].kind, ReplayAction::Kind::KeyUp);
}

}  // namespace
}  // namespace bh
