// What the save keeps when it cannot be written at exit (the side file), the ranges a save is
// read through, one copy per distinct damage, and what may stand at a save's path.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SaveSideFile.h"
#include "engine/ValueLimits.h"
#include "support/SaveSupport.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using savetest::bytesOf;
using savetest::sql;
using savetest::rawRows;
using savetest::freshDir;

// Reports with an empty notice are skipped, so the size of the result counts the messages meant
// for the player, not the reports.
std::vector<std::string> noticesOf(Prefs& p) {
  std::vector<std::string> out;
  for (auto& r : p.takeReports())
    if (!r.notice.empty()) out.push_back(r.notice);
  return out;
}

// Matches a part of a line, so a test pins one telling phrase and not the whole wording. An empty
// list gives false.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// ---------------------------------------------------------------------------- the side file

bool sameBatches(const std::vector<sidefile::Batch>& a, const std::vector<sidefile::Batch>& b) {
  // The sizes must agree first, or the loop would index past the end of a shorter b.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].clear != b[i].clear || a[i].writes != b[i].writes) return false;
  return true;
}

// Values that a careless text form would lose: the lowest int, a float below the normal range, a
// third with no exact decimal, and a negative zero. The long string needs its explicit length of
// 36, because a plain literal would stop at the zero byte after 24 characters. The batch that only
// clears has no writes and must still keep its place.
const std::vector<sidefile::Batch> kSomeBatches = {
    {false, {{"coins", 86}, {"completedLevels", 4}, {"xPosition", 0.0f}}},
    {true, {}},
    {false,
     {{"low", std::numeric_limits<int>::min()},
      {"tiny", 1e-38f},
      {"third", 1.0f / 3.0f},
      {"negativeZero", -0.0f},
      {"key with spaces\nand a line", std::string("text with\nlines, spaces \0 and a zero", 36)},
      {"empty", std::string()},
      {"trS0", std::string("tr0")}}},
};

// Two round trips over the same batches: first through text in memory, then through a file on
// disk, so a failure shows which half lost something.
TEST(SideFile, KeepsEveryBatchWholeInOrderWithTheKindOfEachValue) {
  const std::string text = sidefile::format(kSomeBatches);
  std::vector<sidefile::Batch> back;
  std::string err;
  ASSERT_TRUE(sidefile::parse(text, &back, &err)) << err;
  EXPECT_TRUE(sameBatches(back, kSomeBatches));
  // sameBatches cannot see this, since -0.0f == 0.0f. Index 3 of the third batch is
  // "negativeZero", and only its sign bit tells the two apart.
  EXPECT_TRUE(std::signbit(std::get<float>(back[2].writes[3].second))) << "floats come back to the bit";
  // 3 writes, then none for the clear, then 7: a clear does not count as a value.
  EXPECT_EQ(sidefile::valueCount(back), 10u);

  const std::string path = freshDir("sidefile_roundtrip") + "/progress.db.pending";
  ASSERT_TRUE(sidefile::write(path, kSomeBatches, &err)) << err;
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // Emptied so that the comparison below can only pass on what read() filled in.
  back.clear();
  ASSERT_EQ(sidefile::read(path, &back, &err), sidefile::Read::ok) << err;
  EXPECT_TRUE(sameBatches(back, kSomeBatches));
  ASSERT_TRUE(sidefile::remove(path, &err)) << err;
  // A file that is not there is its own answer, none, and not a failure to read.
  EXPECT_EQ(sidefile::read(path, &back, &err), sidefile::Read::none);
}

// Tries every shorter length, the empty text included, and then every single byte changed.
TEST(SideFile, AFileCutShortOrChangedAnywhereIsRefusedWhole) {
  const std::string text = sidefile::format(kSomeBatches);
  std::vector<sidefile::Batch> out;
  std::string err;
  for (size_t cut = 0; cut < text.size(); ++cut) {
    // Cleared on each round so that every cut has to give its own reason, not inherit the last
    // one.
    err.clear();
    EXPECT_FALSE(sidefile::parse(text.substr(0, cut), &out, &err)) << "cut at " << cut;
    EXPECT_FALSE(err.empty());
  }
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    // Flipping one bit always changes the byte, yet can leave the text well formed: '1' becomes
    // '5', still a digit. Checking the syntax alone would let such a change through.
    changed[at] = char(changed[at] ^ 0x04);
    EXPECT_FALSE(sidefile::parse(changed, &out, &err)) << "byte " << at << " changed";
  }
  // Here the original text is whole and correct; only the extra line after its end makes it
  // refused.
  EXPECT_FALSE(sidefile::parse(text + "batch 1\n", &out, &err));
  EXPECT_NE(err.find("more follows the end line"), std::string::npos) << err;
  EXPECT_TRUE(out.empty()) << "nothing is handed out from a file that does not check out";
}

// ---------------------------------------------------------------------------- a save held through the exit

// Another program holding the save's write lock until released.
struct OtherProgram {
  // Null once released, which is what lets release() run a second time from the destructor without
  // harm.
  sqlite3* db = nullptr;
  explicit OtherProgram(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would put it off until a statement
    // needs it. The checks are EXPECT because a constructor cannot use ASSERT, which returns.
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void release() {
    if (db) sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
  }
  ~OtherProgram() { release(); }
};

// A save that held 51 coins and 3 levels, written by the game.
std::string startedSave(const std::string& name) {
  // Locals go in reverse order: the batch ends first, with both writes in it, and then the prefs
  // close. The caller gets the path of a save that nobody has open.
  const std::string path = freshDir(name) + "/progress.db";
  SqlitePrefs p(path, nullptr);
  auto saving = p.batch();
  p.setInt("coins", 51);
  p.setInt("completedLevels", 3);
  return path;
}

// One run of the game on `path` while `other` may hold it: `play` writes, then the run ends
// with a short exit wait.
void runOn(const std::string& path, const std::function<void(SqlitePrefs&)>& play) {
  // The log is declared first because p keeps its address and must be gone before it.
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  // The exit is p's destructor at the end of this function, so the wait has to be set before then.
  // Kept short, as some callers hold the lock for the whole run.
  p.setExitWait(0.3);
  play(p);
}

// On a startedSave this gives 51 + 35 = 86 coins and level 4. Both writes share one batch, so they
// must later be found together or not at all.
void bankLevelFour(Prefs& p) {
  auto saving = p.batch();  // what the flag of level 4 banks
  p.setInt("coins", p.getInt("coins") + 35);
  p.setInt("completedLevels", 4);
}

TEST(ExitWhileHeld, TheBatchesGoToTheSideFileAndTheNextStartFindsTheLevelAndCoins) {
  const std::string path = startedSave("held_at_exit");
  const std::string side = path + ".pending";
  {
    // Lives until the end of this block, past the whole run, so the run's exit meets the lock; the
    // next start below does not.
    OtherProgram other(path);
    runOn(path, [](SqlitePrefs& p) { bankLevelFour(p); });
    EXPECT_EQ(rawRows(path)["coins"], "51") << "the lock is held: nothing reached the save";
    std::vector<sidefile::Batch> kept;
    std::string err;
    ASSERT_EQ(sidefile::read(side, &kept, &err), sidefile::Read::ok) << err;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].writes, (Prefs::Writes{{"coins", 86}, {"completedLevels", 4}})) << "one batch, whole";
  }
  Log log;
  log.setQuiet(true);
  SqlitePrefs next(path, &log);
  EXPECT_EQ(next.getInt("coins"), 86) << "read before anything else";
  EXPECT_EQ(next.getInt("completedLevels"), 4);
  // The values can be read before their rows change, so the file itself is only looked at once
  // flush reports success.
  ASSERT_TRUE(next.flush(5));
  EXPECT_EQ(rawRows(path)["coins"], "86");
  EXPECT_EQ(rawRows(path)["completedLevels"], "4");
  EXPECT_FALSE(fs::exists(side)) << "landed, so removed";
  EXPECT_TRUE(anyContains(noticesOf(next), "has now been saved"));
}

TEST(ExitWhileHeld, HeldForTwoRunsTheSideFileKeepsBothInOrderAndAClearAmongThem) {
  const std::string path = startedSave("held_twice");
  const std::string side = path + ".pending";
  {
    OtherProgram other(path);
    runOn(path, [](SqlitePrefs& p) { bankLevelFour(p); });
    // The second run starts with the save still held, so 86 can only come from the side file; the
    // save's own row still says 51.
    runOn(path, [](SqlitePrefs& p) {
      EXPECT_EQ(p.getInt("coins"), 86) << "the first run's batch reads at once";
      p.deleteAll();
      p.setInt("coins", 5);
    });
    std::vector<sidefile::Batch> kept;
    std::string err;
    ASSERT_EQ(sidefile::read(side, &kept, &err), sidefile::Read::ok) << err;
    // The second run adds to the first run's batch and does not replace it. deleteAll stands as a
    // batch of its own between the two writes; moved to the end it would wipe the 5 coins, moved
    // to the front it would leave completedLevels at 4.
    const std::vector<sidefile::Batch> expected = {
        {false, {{"coins", 86}, {"completedLevels", 4}}}, {true, {}}, {false, {{"coins", 5}}}};
    EXPECT_TRUE(sameBatches(kept, expected)) << bytesOf(side);
  }
  {
    SqlitePrefs next(path, nullptr);
    EXPECT_EQ(next.getInt("coins"), 5);
    EXPECT_FALSE(next.hasKey("completedLevels")) << "the clear landed between them";
    ASSERT_TRUE(next.flush(5));
  }
  // The whole table is compared, so a completedLevels row left behind would fail here.
  EXPECT_EQ(rawRows(path), (std::map<std::string, std::string>{{"coins", "5"}}));
  EXPECT_FALSE(fs::exists(side));
}

// The bytes come from a function so that they are made while the test runs, not while the table is
// being set up before main.
struct BadSideFile {
  const char* name;
  std::function<std::string()> bytes;
};

// Lets GoogleTest print the case's name in place of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const BadSideFile& c) { return os << c.name; }

struct BadSideFiles : ::testing::TestWithParam<BadSideFile> {};

TEST_P(BadSideFiles, AreSetAsideWithAMessageAndNeverAppliedHalf) {
  const std::string path = startedSave(std::string("bad_side_") + GetParam().name);
  const std::string side = path + ".pending";
  const std::string bytes = GetParam().bytes();
  {
    // The block closes the stream, so the bytes are in the file before the prefs open.
    std::ofstream out(side, std::ios::binary);
    out << bytes;
  }
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  EXPECT_EQ(p.getInt("coins"), 51) << "none of it applied";
  EXPECT_EQ(p.getInt("completedLevels"), 3);
  EXPECT_FALSE(fs::exists(side));
  EXPECT_EQ(bytesOf(side + ".backup-1"), bytes) << "kept as it was, under a numbered name";
  EXPECT_TRUE(anyContains(noticesOf(p), "damaged and not applied"));
  // The save must still take writes after the refusal. The row for completedLevels staying 3 shows
  // that the refused batch was not merely put off until the next write.
  p.setInt("coins", 52);
  ASSERT_TRUE(p.flush(5));
  EXPECT_EQ(rawRows(path)["completedLevels"], "3");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSideFiles,
    ::testing::Values(
        BadSideFile{"random_bytes", [] { return std::string("\x7f\x01garbage\n", 10); }},
        // The first batch is sound, the file ends inside the second: neither is applied.
        BadSideFile{"cut_short",
                    [] {
                      std::string t = sidefile::format({{false, {{"coins", 900}}}, {false, {{"completedLevels", 40}}}});
                      return t.substr(0, t.size() - 30);
                    }},
        BadSideFile{"changed_value",
                    [] {
                      std::string t = sidefile::format({{false, {{"coins", 900}, {"completedLevels", 9}}}});
                      // Turns 900 into 100: same length and still a valid number, so nothing but a
                      // check over the content can notice.
                      t[t.find("900")] = '1';
                      return t;
                    }}),
    [](const ::testing::TestParamInfo<BadSideFile>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------- ranges

TEST(ValueLimits, TakeEachLimitedNumberToTheNearestEndOfItsRange) {
  ValueLimits limits;
  // The ends need not be whole or fit an int. "level" from 0.5 to 3.9 allows the ints 1 to 3, so 0
  // reads as 1 and 4 as 3. "wide" reaches past both ends of int, so the lowest int must come
  // through unchanged.
  limits.set("coins", 0, 100).set("level", 0.5, 3.9).set("volume", 0, 1).set("wide", -1e12, 1e12);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string key;
    Prefs::Value stored, read;
  };
  // Infinity goes to the upper end and NaN, which has no nearest end, to the lower. A string under
  // a limited key and a number under a key without limits stay as they are.
  const std::vector<Case> cases = {
      {"coins", -500, 0},         {"coins", 1000000000, 100}, {"coins", 100, 100},  {"coins", 0, 0},
      {"level", 0, 1},            {"level", 4, 3},            {"level", 2, 2},      {"wide", INT32_MIN, INT32_MIN},
      {"volume", 1.5f, 1.0f},     {"volume", -0.5f, 0.0f},    {"volume", inf, 1.0f}, {"volume", nan, 0.0f},
      {"volume", 0.25f, 0.25f},   {"coins", std::string("lots"), std::string("lots")},
      {"unlimited", -7, -7},
  };
  for (const auto& c : cases) {
    std::map<std::string, Prefs::Value> values{{c.key, c.stored}};
    auto clamps = limits.apply(&values);
    EXPECT_EQ(values[c.key], c.read) << c.key;
    // One clamp is reported for a changed value and none for a value already in range, the ends 0
    // and 100 included.
    EXPECT_EQ(clamps.size(), c.read == c.stored ? 0u : 1u) << c.key;
    if (!clamps.empty()) {
      const auto* f = std::get_if<float>(&c.stored);
      // NaN never equals itself, so comparing the stored value would fail even when it was kept
      // correctly.
      if (!f || !std::isnan(*f)) {
        EXPECT_EQ(clamps[0].stored, c.stored);
      }
      EXPECT_NE(clamps[0].problem.find("\"" + c.key + "\""), std::string::npos) << clamps[0].problem;
    }
  }
}

TEST(ValueLimits, ASaveIsReadThroughThemOnceAndCopiedOncePerDamage) {
  const std::string path = freshDir("limits") + "/progress.db";
  savetest::sql(path, std::string(savetest::kTable) +
                             "INSERT INTO prefs VALUES('coins', 0, -500), ('completedLevels', 0, 1000000000),"
                             "('kept', 0, 7);");
  // Declared outside the blocks because all three starts are given its address.
  ValueLimits limits;
  limits.set("coins", 0, 99999).set("completedLevels", 0, 40);
  Log log;
  log.setQuiet(true);
  {
    SqlitePrefs p(path, &log, &limits);
    EXPECT_EQ(p.getInt("coins"), 0);
    EXPECT_EQ(p.getInt("completedLevels"), 40);
    EXPECT_EQ(p.getInt("kept"), 7);
    // Two values are out of range, yet there is one copy and one notice: they count per save, not
    // per value.
    ASSERT_EQ(p.backups().size(), 1u) << "a copy before anything is written";
    EXPECT_EQ(rawRows(p.backups()[0])["coins"], "-500") << "it keeps the values as they were";
    EXPECT_EQ(noticesOf(p).size(), 1u);
    ASSERT_TRUE(p.flush(5));
    EXPECT_EQ(rawRows(path)["coins"], "-500") << "read in range; the file changes when the game writes";
  }
  {
    // The first start left -500 in the file, so this one meets exactly the same damage.
    SqlitePrefs again(path, &log, &limits);
    EXPECT_EQ(again.getInt("coins"), 0);
    EXPECT_TRUE(again.backups().empty()) << "the same damage has its copy already";
    EXPECT_TRUE(noticesOf(again).empty()) << "and the player was told then";
    again.setInt("coins", 35);
    ASSERT_TRUE(again.flush(5));
  }
  // Written straight into the file, past the prefs, so that a different bad value stands there at
  // the next start.
  sql(path, "UPDATE prefs SET value = -9 WHERE key = 'coins';");
  SqlitePrefs third(path, &log, &limits);
  EXPECT_EQ(third.getInt("coins"), 0);
  ASSERT_EQ(third.backups().size(), 1u) << "new damage, a new copy";
  EXPECT_EQ(rawRows(third.backups()[0])["coins"], "-9");
  // Three starts with two distinct damages leave two copies.
  EXPECT_FALSE(fs::exists(path + ".backup-3"));
}

// A value of the wrong kind stays in the file until the game writes its key again: it is
// copied on the first start only, whether it shows when the save is read or when the game
// reads the key.
TEST(WrongKindSaves, AreCopiedOnceAcrossStarts) {
  struct Case {
    const char* name;
    const char* row;
  };
  // In the first row the value does not fit the kind stored beside it, which shows on loading. The
  // second row is sound by itself and only goes wrong when getInt asks for it.
  for (const Case& c : {Case{"unreadable_row", "('coins', 0, 51.5)"}, Case{"read_as_another_kind", "('coins', 1, 51.0)"}}) {
    const std::string path = freshDir(std::string("wrong_kind_") + c.name) + "/progress.db";
    savetest::sql(path, std::string(savetest::kTable) + "INSERT INTO prefs VALUES" + c.row + ";");
    for (int start = 1; start <= 3; ++start) {
      Log log;
      log.setQuiet(true);
      SqlitePrefs p(path, &log);
      // The result does not matter; the call is what brings out the second case.
      p.getInt("coins");
      // Writes another key, so the bad coins row survives to the next start. The value differs
      // each time, so the file changes while the damage stays the same.
      p.setInt("other", start);  // a write after the read: the copy comes before it
      ASSERT_TRUE(p.flush(5));
      EXPECT_EQ(p.backups().size(), start == 1 ? 1u : 0u) << c.name << ", start " << start;
    }
    EXPECT_TRUE(fs::exists(path + ".backup-1")) << c.name;
    EXPECT_FALSE(fs::exists(path + ".backup-2")) << c.name;
  }
}

// ---------------------------------------------------------------------------- what stands at the path

struct PathCase {
  const char* name;
  // Makes the thing at `path`; false when this machine cannot (a device needs the right).
  std::function<bool(const std::string& path)> make;
  // True when the thing must be left untouched and no save opened; false when it is moved aside
  // and a new save opened in its place.
  bool refused;
};

std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.name; }

bool makeSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a fixed array, and >= also keeps room for the closing zero that addr{} has put
  // there. A path too long counts as something this machine cannot make, and the test is skipped.
  if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
  std::copy(path.begin(), path.end(), addr.sun_path);
  // bind is what creates the socket file at the path.
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);  // the socket file stays
  return ok;
}

const PathCase kPathCases[] = {
    {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, true},
    {"socket", makeSocket, true},
    {"character_device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
     true},
    {"link_to_a_fifo",
     [](const std::string& p) {
       // The path itself is a link here, so the refusal has to come from looking at what the link
       // leads to.
       return ::mkfifo((p + "-target").c_str(), 0644) == 0 && ::symlink((p + "-target").c_str(), p.c_str()) == 0;
     },
     true},
    // Kept as it was: a directory is moved aside whole, as a damaged save.
    {"directory", [](const std::string& p) { return fs::create_directory(p); }, false},
};

struct SavePaths : ::testing::TestWithParam<PathCase> {};

TEST_P(SavePaths, OnlyAFileOrADirectoryIsTakenForASave) {
  const PathCase& c = GetParam();
  const std::string path = freshDir(std::string("path_") + c.name) + "/progress.db";
  if (!c.make(path)) GTEST_SKIP() << "this machine cannot make a " << c.name << ": " << std::strerror(errno);
  struct stat before {};
  // lstat does not follow links, so for the link case the link itself is compared before and
  // after, not its target.
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  p.setInt("coins", 3);
  // The result is left unchecked because the refused cases have no open save to write to.
  p.flush(2);
  // Taken once, after the write and the flush, so the count below also shows that neither of them
  // added a second message.
  const auto told = noticesOf(p);
  EXPECT_EQ(told.size(), 1u);
  if (c.refused) {
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(p.backups().empty());
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0) << "not renamed";
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    // The same type and inode number mean the very same thing still stands there, not a new one
    // made in its place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // symlink_status sees a link itself, so even a moved link whose target is gone would be found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".backup-1")));
    EXPECT_TRUE(anyContains(told, "not a file"));
  } else {
    EXPECT_TRUE(p.isOpen());
    ASSERT_EQ(p.backups().size(), 1u);
    EXPECT_TRUE(fs::is_directory(p.backups()[0]));
  }
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, SavePaths, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bh
