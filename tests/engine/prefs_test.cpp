// Saved progress: absent values and kinds, batches, persistence, and the table of bad saves:
// for each, the game starts, says what happened, and the old progress is kept or backed up.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "support/SaveSupport.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using namespace savetest;

// Reports with an empty notice are left out, so the count is of what has words for the player, not
// of all that was reported.
std::vector<std::string> notices(Prefs& p) {
  std::vector<std::string> out;
  for (auto& r : p.takeReports())
    if (!r.notice.empty()) out.push_back(r.notice);
  return out;
}

// Records what reaches the disk together.
class TransactionPrefs final : public Prefs {
 public:
  std::vector<Writes> transactions;

 protected:
  // One entry for each call, so the size of `transactions` counts how often the base class went to
  // the disk.
  void persist(const Writes& w) override { transactions.push_back(w); }
  void persistClear() override {}
};

TEST(PrefsTest, AbsentKeysReadAsDefaultsAndOtherKindsConvertOnlyWhenExact) {
  MemoryPrefs p;
  EXPECT_EQ(p.getInt("coins"), 0);
  EXPECT_EQ(p.getString("trM"), "");
  EXPECT_EQ(p.getFloat("xPosition"), 0.0f);
  // Each set below replaces both the value and its kind under the same key, so every read is
  // judged against the last set alone.
  p.setString("coins", "lots");
  EXPECT_EQ(p.getInt("coins"), 0) << "a string is not an int";
  p.setFloat("coins", 51.0f);
  EXPECT_EQ(p.getInt("coins"), 51) << "a whole float reads as the integer it is";
  p.setFloat("coins", 51.5f);
  EXPECT_EQ(p.getInt("coins"), 0);
  p.setInt("coins", 12);
  EXPECT_EQ(p.getInt("coins"), 12);
  // An integer reads as a float when asked for one, but the string read below gets the default.
  EXPECT_EQ(p.getFloat("coins"), 12.0f);
  EXPECT_EQ(p.getString("coins"), "");
}

TEST(PrefsTest, ABatchReachesTheDiskAsOneTransactionAndReadsSeeItsWritesAtOnce) {
  TransactionPrefs p;
  // This becomes transactions[0], which is why the batch is looked for at index 1 below.
  p.setInt("d", 2);  // outside a batch: a transaction of its own
  {
    auto outer = p.batch();
    p.setInt("coins", 10);
    EXPECT_EQ(p.getInt("coins"), 10);
    {
      auto inner = p.batch();  // nested: joins the outer one
      p.setInt("completedLevels", 4);
      // Reads the pending 10 back through both open batches and stores 15; a read that saw only
      // landed values would give 5.
      p.setInt("coins", p.getInt("coins") + 5);
    }
    EXPECT_EQ(p.transactions.size(), 1u) << "nothing lands before the outermost batch ends";
    // The inner batch has ended but the outer has not, so this still joins the same transaction.
    p.setFloat("xPosition", 0.0f);
  }
  {
    auto empty = p.batch();
  }
  ASSERT_EQ(p.transactions.size(), 2u) << "an empty batch writes nothing";
  // "coins" comes first although its last value was set after "completedLevels": a second set
  // changes the value, not the place.
  Prefs::Writes expected{{"coins", 15}, {"completedLevels", 4}, {"xPosition", 0.0f}};
  EXPECT_EQ(p.transactions[1], expected) << "each key once, its last value, in the order first written";
}

TEST(PrefsTest, ValuesSurviveReopening) {
  std::string path = freshDir("reopen") + "/progress.db";
  Log log;
  {
    // No flush is called in this block: the store's destructor has to land the writes before the
    // file is opened again.
    SqlitePrefs p(path, &log);
    ASSERT_TRUE(p.isOpen());
    p.setInt("coins", 120);
    p.setInt("completedLevels", 3);
    p.setFloat("xPosition", 0.0f);
    p.setString("trS2", "tr2");
    p.setInt("coins", 125);  // overwritten, not duplicated
    p.setInt("big", INT32_MAX);
    p.setInt("low", INT32_MIN);
  }
  SqlitePrefs again(path, &log);
  EXPECT_EQ(again.getInt("coins"), 125);
  EXPECT_EQ(again.getInt("completedLevels"), 3);
  // Asked by hasKey because the stored 0.0 reads the same as the default for an absent key.
  EXPECT_TRUE(again.hasKey("xPosition"));
  EXPECT_EQ(again.getString("trS2"), "tr2");
  EXPECT_EQ(again.getInt("big"), INT32_MAX);
  EXPECT_EQ(again.getInt("low"), INT32_MIN);
  // Never written, so it takes the default, and the next check shows that this alone raises no
  // notice.
  EXPECT_EQ(again.getInt("d"), 0);
  EXPECT_TRUE(notices(again).empty());
  EXPECT_TRUE(again.backups().empty());
}

TEST(PrefsTest, AWrongKindReadIsReportedAndBackedUpBeforeItIsWrittenOver) {
  std::string path = freshDir("wrongkind") + "/progress.db";
  // The columns are key, kind and value, where kind 0 is an integer, 1 a float and 2 a string.
  // Both rows agree with their own kind; only the reads below ask for another one.
  sql(path, std::string(kTable) + "INSERT INTO prefs VALUES('coins', 1, 51.0), ('trM', 0, 1);");
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  EXPECT_TRUE(p.backups().empty()) << "both rows are sound values of their own kind";
  EXPECT_EQ(p.getInt("coins"), 51) << "a float kept where the game keeps an integer";
  EXPECT_EQ(p.getString("trM"), "") << "an integer where a string is kept reads as absent";
  p.setInt("coins", 52);
  // The write and the backup before it must have landed before either file is looked at.
  ASSERT_TRUE(p.flush(5));
  ASSERT_EQ(p.backups().size(), 1u) << "one copy for the run";
  EXPECT_EQ(rawRows(p.backups()[0])["coins"], "51.0") << "the copy keeps the value as it was";
  EXPECT_EQ(rawRows(path)["coins"], "52");
  // One for each key read as the wrong kind, "coins" and "trM", though they share a single backup.
  EXPECT_EQ(notices(p).size(), 2u);
}

// ---------------------------------------------------------------------------- bad saves

struct BadSave {
  // Serves as the save's directory and as the test's name too, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves the bad save at `path`
  // True asks for exactly one notice, false for none at all.
  bool told;           // the player sees a notice
  // Compared with what is read before the run banks its own 7 coins.
  int coins;           // what the game reads for "coins" (the old save held 51)
  // Also compared with whether the store is still open when the run ends.
  bool keepsProgress;  // this run's progress is written
  // Checks after the run: what the save and its backups hold.
  std::function<void(const std::string& path, const std::vector<std::string>& backups)> check;
  const char* noticeSays = nullptr;  // words the notice must hold (a figure the player is shown)
};

// GoogleTest prints the parameter with this when a case fails; without it the message would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const BadSave& c) { return os << c.name; }

// Runs `body` as an ordinary user: root reads and writes read-only files and directories.
void unprivileged(const std::function<void()>& body) {
  // Groups and group id go first, since after setuid the process no longer has the right to change
  // them. There is no way back either, so the caller runs this in a child process. A process that
  // is not root runs `body` as it is.
  if (::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
      std::fprintf(stderr, "cannot drop privileges\n");
      // Differs from the 0 and 1 that the body exits with, so a failed drop cannot pass for a
      // result of the test.
      std::exit(3);
    }
  }
  body();
}

// The game as a player starts it: the menu scene on this save, some frames, a level banked.
struct GameRun {
  std::vector<std::string> notices;
  std::vector<std::string> backups;
  // Stays -1 when no scene could be loaded, a value no case in the table expects.
  int coins = -1;
  bool keeping = false;
  std::string sceneError;
};

GameRun playOn(const std::string& path) {
  GameRun run;
  Log log;
  log.setQuiet(true);
  auto store = std::make_unique<SqlitePrefs>(path, &log);
  // The engine takes the store over below, but flush, backups and isOpen are still needed here.
  // The pointer holds only while `engine` lives, which is to the end of this function; `log` is
  // declared earlier and so outlives both.
  SqlitePrefs* raw = store.get();
  raw->setExitWait(1.0);
  EngineConfig cfg;
  cfg.quietLog = true;
  cfg.prefs = std::move(store);
  Engine engine(std::move(cfg));
  std::string err;
  // An early return leaves coins at -1 and keeping false, and the error text is what the caller's
  // first check shows.
  if (!engine.loadBuildList(&err) || !engine.loadScene(0, &err)) {
    run.sceneError = err;
    return run;
  }
  for (int i = 0; i < 30; ++i) engine.runFrame();
  run.sceneError = engine.sceneError();
  // Read before anything is banked, so this is what the old save gave and not this run's sum.
  run.coins = engine.prefs().getInt("coins");
  {
    // The braces end the batch before the next frame, so both values are handed over as one
    // transaction: 51 coins become 58, and 3 levels become 4.
    auto saving = engine.prefs().batch();  // what a flag banks
    engine.prefs().setInt("coins", engine.prefs().getInt("coins") + 7);
    engine.prefs().setInt("completedLevels", 4);
  }
  engine.runFrame();
  // Gives the banked values time to land before the results are copied. The engine and its store
  // are destroyed on return, so callers look at the files after the store has closed.
  raw->flush(2);
  run.notices = engine.notices();
  run.backups = raw->backups();
  run.keeping = raw->isOpen();
  return run;
}

struct BadSaves : ::testing::TestWithParam<BadSave> {};

TEST_P(BadSaves, TheGameStartsSaysWhatHappenedAndKeepsOrBacksUpTheOldProgress) {
  const BadSave& c = GetParam();
  std::string dir = freshDir(c.name);
  std::string path = dir + "/progress.db";
  c.make(path);
  GameRun run = playOn(path);
  EXPECT_EQ(run.sceneError, "");
  EXPECT_EQ(run.coins, c.coins);
  EXPECT_EQ(!run.notices.empty(), c.told) << (run.notices.empty() ? "no notice" : run.notices[0]);
  EXPECT_LE(run.notices.size(), 1u) << "one clear notice";
  EXPECT_EQ(run.keeping, c.keepsProgress);
  if (c.noticeSays) {
    // Stops the test here when there is no notice, since the next line reads the first one.
    ASSERT_FALSE(run.notices.empty());
    EXPECT_NE(run.notices[0].find(c.noticeSays), std::string::npos) << run.notices[0];
  }
  // A save that gave 51 must now hold 58, and one whose coins were lost must hold 7, so new
  // progress has to land even where nothing could be kept.
  if (c.keepsProgress) {
    // The new progress landed, on top of what could be kept.
    EXPECT_EQ(rawRows(path)["coins"], std::to_string(c.coins + 7));
    EXPECT_EQ(rawRows(path)["completedLevels"], "4");
  }
  if (c.check) c.check(path, run.backups);
}

// Values are written as SQL literals, the way rawRows gives them: strings keep their quotes and
// 0.0 its decimal point, so a value that changed kind shows as a difference.
const std::map<std::string, std::string> kOldProgress{
    {"coins", "51"}, {"completedLevels", "3"}, {"trS0", "'tr0'"}, {"xPosition", "0.0"}};

// Fits only a save the run did not write to, because playOn banks its own "coins" and
// "completedLevels" over the old ones.
void expectHoldsOldProgress(const std::string& file) {
  auto rows = rawRows(file);
  for (const auto& [k, v] : kOldProgress) EXPECT_EQ(rows[k], v) << file << " " << k;
}

// A save cut at 8,192 bytes: its first two pages (the schema, the table's rows) whole.
void cutSave(const std::string& p, int filler) {
  goodSave(p);
  // The filler comes on top of the four values of the good save, so 20 of them make the 24 that
  // the notices must name.
  addFiller(p, filler);
  writeBytes(p, bytesOf(p).substr(0, 8192));
}

// What a restore of a cut save leaves when a kill stops it: at `step` 0 its restored save half
// built, 1 that save whole and the marker written, 2 the damaged save moved to its backup,
// 3 the restored save in its place, the marker not yet removed.
void cutRestore(const std::string& p, int step) {
  cutSave(p, 20);
  const std::string restoring = p + ".restoring";
  if (step == 0) {
    // Only the first 15 bytes of a database file and no marker beside it: the damaged save is
    // still in place, and the restore has to be made from it again.
    writeBytes(restoring, "SQLite format 3");
    return;
  }
  // Stands in for the finished result of the restore, with the same 24 values the cut save held.
  goodSave(restoring);
  addFiller(restoring, 20);
  // The marker holds the path the damaged save is to be moved to, and a line end.
  writeBytes(p + ".restore", p + ".backup-1\n");
  // The steps add up: step 3 makes this move too. It has to come before the next one, which would
  // otherwise replace the damaged save and leave no backup.
  if (step >= 2) fs::rename(p, p + ".backup-1");
  if (step >= 3) fs::rename(restoring, p);
}

// Shared by all four steps of cutRestore: wherever the kill came, the next start must end in the
// same state, with one backup, no leftover files and the old values in place.
void expectRestoreFinished(const std::string& p, const std::vector<std::string>& b) {
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0], p + ".backup-1");
  EXPECT_EQ(bytesOf(b[0]).size(), 8192u) << "the damaged save is the backup";
  // A second backup would mean that the restore had begun anew instead of going on from where it
  // stopped.
  EXPECT_FALSE(fs::exists(p + ".backup-2"));
  EXPECT_FALSE(fs::exists(p + ".restoring"));
  EXPECT_FALSE(fs::exists(p + ".restore"));
  auto rows = rawRows(p);
  EXPECT_EQ(rows["trS0"], "'tr0'");
  // The last of filler0 to filler19, so the restore reached the end of the added rows.
  EXPECT_EQ(rows["filler19"], "'" + std::string(40, 'x') + "'");
}

// The progress a player had, written by the game itself.
void gameSave(const std::string& p) {
  SqlitePrefs store(p, nullptr);
  // Declared after the store and so destroyed before it: the batch ends first, then the store
  // closes with all four values handed over.
  auto saving = store.batch();
  store.setInt("coins", 51);
  store.setInt("completedLevels", 3);
  store.setString("trS0", "tr0");
  store.setFloat("xPosition", 0.0f);
}

// The journal of a save as it stands after `writes` land, before the game closes it: what a
// kill leaves beside the save.
std::string journalAfter(const std::string& p, const std::function<void(Prefs&)>& writes) {
  SqlitePrefs store(p, nullptr);
  writes(store);
  // The journal is read while the store is still open, because SQLite folds it into the save and
  // removes it when the last connection closes. The flush makes sure the writes are in it by then.
  store.flush(5);
  return bytesOf(p + "-wal");
}

void expectJournalSetAside(const std::string& p, const std::vector<std::string>& b) {
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0], p + ".backup-1-wal");
  // A -wal file starts with a 32-byte header, so anything longer holds at least part of a written
  // page too.
  EXPECT_GT(bytesOf(b[0]).size(), 32u) << "the journal is kept as it was";
  EXPECT_FALSE(fs::exists(p + ".backup-1")) << "the save itself stays in place";
  auto rows = rawRows(p);
  // Neither the run nor the strange journal writes these two keys. That the journal's coins were
  // not taken shows in the 51 the table expects.
  EXPECT_EQ(rows["trS0"], "'tr0'") << "the save's own values are kept";
  EXPECT_EQ(rows["xPosition"], "0.0");
}

// Each row gives the name, how to make the save, whether the player is told, the coins read,
// whether progress is kept, the checks and, where given, words of the notice. A row that ends
// early leaves the words null and they are not checked.
const BadSave kBadSaves[] = {
    {"random_bytes",
     [](const std::string& p) {
       // A fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 rng(7);
       std::string bytes(8192, '\0');
       for (auto& b : bytes) b = char(rng());
       writeBytes(p, bytes);
     },
     true, 0, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(b[0], p + ".backup-1");
       EXPECT_EQ(bytesOf(b[0]).size(), 8192u) << "the unreadable file is kept as it was";
     }},
    {"truncated",
     [](const std::string& p) {
       goodSave(p);
       addFiller(p, 400);  // several pages, then the file cut in half
       std::string all = bytesOf(p);
       writeBytes(p, all.substr(0, all.size() / 2));
     },
     true, 51, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_TRUE(fs::exists(b[0]));
       EXPECT_FALSE(fs::exists(p + ".backup-2"));
       // The rows on the pages still in the file are read from them; the rest is gone.
       auto rows = rawRows(p);
       // Only these two old values can be checked here, as the run has written its own coins and
       // levels.
       EXPECT_EQ(rows["trS0"], "'tr0'");
       EXPECT_EQ(rows["xPosition"], "0.0");
       // The whole save held 4 + 400 = 404 rows, so fewer shows that the part cut off was not made
       // up.
       EXPECT_LT(rows.size(), 404u);
     },
     "part of the file is missing"},
    {"cut_at_8192_bytes",
     // The table's page is whole, the index after it is gone: SQLite refuses the file.
     [](const std::string& p) { cutSave(p, 20); }, true, 51, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(bytesOf(b[0]).size(), 8192u) << "the cut file is kept as it was";
       auto rows = rawRows(p);
       EXPECT_EQ(rows["trS0"], "'tr0'") << "coins and levels are this run's, on top of the restored ones";
       EXPECT_EQ(rows["xPosition"], "0.0");
       EXPECT_EQ(rows["filler19"], "'" + std::string(40, 'x') + "'");
     },
     "restored (24 values)"},
    {"cut_through_a_long_value",
     // A value longer than a page goes on in overflow pages, which the cut took away.
     [](const std::string& p) {
       goodSave(p);
       // Ten thousand characters do not fit a page of 4,096 bytes. The row itself stays on the
       // table's page and is still counted, which gives the notice its 4 of 5.
       sql(p, "INSERT INTO prefs VALUES('keyMap', 2, '" + std::string(10000, 'k') + "');");
       writeBytes(p, bytesOf(p).substr(0, 8192));
     },
     true, 51, true,
     [](const std::string& p, const std::vector<std::string>&) {
       EXPECT_EQ(rawRows(p).count("keyMap"), 0u) << "half a value is not restored";
       EXPECT_EQ(rawRows(p)["trS0"], "'tr0'");
     },
     "restored (4 of 5 values"},
    {"zero_bytes", [](const std::string& p) { writeBytes(p, ""); }, false, 0, true,
     [](const std::string&, const std::vector<std::string>& b) { EXPECT_TRUE(b.empty()) << "an empty file is a new save"; }},
    {"a_directory",
     [](const std::string& p) {
       fs::create_directories(p);
       // A file inside shows whether the directory was moved with its contents or emptied.
       writeBytes(p + "/notes.txt", "mine");
     },
     true, 0, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(bytesOf(b[0] + "/notes.txt"), "mine") << "the directory is moved aside whole";
       EXPECT_TRUE(fs::is_regular_file(p));
     }},
    {"wrong_kinds",
     [](const std::string& p) {
       // Every row contradicts its own kind: text and a fraction marked as integers, and a number
       // marked as a string. None can be used, so coins read as 0, yet the player still gets a
       // single notice.
       sql(p, std::string(kTable) + "INSERT INTO prefs VALUES('coins', 0, 'fifty-one'), ('completedLevels', 0, 3.5),"
                                    "('trS0', 2, 7);");
     },
     true, 0, true,
     [](const std::string&, const std::vector<std::string>& b) {
       // The odd values are looked for in the backup because the run writes new coins and levels
       // over them in the save itself.
       ASSERT_EQ(b.size(), 1u);
       auto rows = rawRows(b[0]);
       EXPECT_EQ(rows["coins"], "'fifty-one'");
       EXPECT_EQ(rows["completedLevels"], "3.5");
       EXPECT_EQ(rows["trS0"], "7");
     }},
    {"null_value", [](const std::string& p) { sql(p, std::string(kTable) + "INSERT INTO prefs VALUES('coins', 0, NULL);"); },
     true, 0, true,
     [](const std::string&, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(rawRows(b[0])["coins"], "NULL");
     }},
    {"huge_value",
     [](const std::string& p) { sql(p, std::string(kTable) + "INSERT INTO prefs VALUES('coins', 0, 4294967347);"); },
     true, 0, true,
     [](const std::string&, const std::vector<std::string>& b) {
       // 4294967347 is 51 past 2^32: it must not read as 51.
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(rawRows(b[0])["coins"], "4294967347");
     }},
    {"unknown_kind",
     [](const std::string& p) {
       // Kind 9 is unknown to the game, while the "coins" row beside it is sound and must still
       // give 51: one strange row does not cost the others.
       sql(p, std::string(kTable) + "INSERT INTO prefs VALUES('coins', 0, 51), ('future', 9, x'00ff');");
     },
     true, 51, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(rawRows(p)["future"], "X'00FF'") << "a value this build cannot read stays in the save";
     }},
    {"older_layout",
     [](const std::string& p) {
       // No kind column here, so the kind has to come from each value itself. The conversion
       // succeeds and nothing is lost, which is why this case expects a backup but no notice.
       sql(p, "CREATE TABLE prefs(key TEXT, value);"
              "INSERT INTO prefs VALUES('coins', 51), ('completedLevels', 3), ('trS0', 'tr0'), ('xPosition', 0.0);");
     },
     false, 51, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u) << "a copy before converting";
       auto old = rawRows(b[0]);
       EXPECT_EQ(old["coins"], "51");
       EXPECT_EQ(rawRows(p, "prefs_old")["trS0"], "'tr0'") << "the old table stays in the file";
       // Opened once more through the store to show that the converted table reads normally:
       // "trS0" comes from the old layout and the 4 levels from the run.
       SqlitePrefs again(p, nullptr);
       EXPECT_EQ(again.getString("trS0"), "tr0");
       EXPECT_EQ(again.getInt("completedLevels"), 4);
     }},
    {"foreign_layout",
     [](const std::string& p) { sql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"); },
     true, 0, true,
     [](const std::string&, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       // The inner SELECT renames the columns to key and value, so that rawRows can read a table
       // that is not a prefs table.
       EXPECT_EQ(rawRows(b[0], "(SELECT name AS key, points AS value FROM scores)")["a"], "1");
     }},
    {"a_view",
     [](const std::string& p) {
       // SQLite lets a view be read but not written, so the old values can be had from it while
       // this run's progress needs a real table.
       sql(p, "CREATE TABLE t(k TEXT, kd INTEGER, v); INSERT INTO t VALUES('coins', 0, 51), ('trS0', 2, 'tr0');"
              "CREATE VIEW prefs AS SELECT k AS key, kd AS kind, v AS value FROM t;");
     },
     true, 51, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(rawRows(b[0])["coins"], "51") << "the old file, view and all";
       EXPECT_EQ(rawRows(p)["trS0"], "'tr0'") << "what the view showed is restored into the new save";
     }},
    {"hot_journal",
     [](const std::string& p) {
       // A crash in the middle of a transaction of a save in rollback mode: the journal that
       // undoes it is left beside the file, and only a writer may roll it back.
       goodSave(p);
       // Enough rows to need several pages, which the one-page cache below cannot hold while they
       // are changed.
       addFiller(p, 300);
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       // A cache of one page spills the half-done change into the file itself.
       sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;"
                        "UPDATE prefs SET value = 99 WHERE key = 'coins'; UPDATE prefs SET value = 'y' WHERE kind = 2;",
                    nullptr, nullptr, nullptr);
       // File and journal are copied while the transaction is open, as a crash would leave them.
       // ROLLBACK would mend the file and remove the journal, so the copies must come first.
       fs::copy_file(p, p + ".crashed");
       fs::copy_file(p + "-journal", p + ".crashed-journal");
       sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       fs::rename(p + ".crashed", p);
       // SQLite finds a journal by name alone, so it must be called exactly like the save with
       // "-journal" added.
       fs::rename(p + ".crashed-journal", p + "-journal");
       // With immutable=1 SQLite ignores the journal and shows the file as it lies. The 99 proves
       // that the half-done change did reach it; otherwise the case would test nothing.
       EXPECT_EQ(rawRows("file:" + p + "?immutable=1")["coins"], "99") << "the file alone holds the half change";
     },
     false, 51, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       // Rolling back is SQLite's ordinary recovery: the old 51 coins return, so there is nothing
       // to back up or to tell.
       EXPECT_TRUE(b.empty());
       EXPECT_FALSE(fs::exists(p + "-journal")) << "rolled back";
     }},
    {"second_corruption",
     [](const std::string& p) {
       // The name .backup-1 is taken, and .backup-2 is free but its -wal is not. Moving the save
       // there would put its journal over the stray one, so .backup-3 is the first that fits.
       writeBytes(p + ".backup-1", "the first bad save");
       writeBytes(p + ".backup-2-wal", "a stray journal");
       writeBytes(p, std::string(4096, '\x5a'));
       writeBytes(p + "-wal", "its journal");
     },
     true, 0, true,
     [](const std::string& p, const std::vector<std::string>& b) {
       EXPECT_EQ(bytesOf(p + ".backup-1"), "the first bad save") << "an older backup is never overwritten";
       ASSERT_EQ(b.size(), 1u);
       EXPECT_EQ(b[0], p + ".backup-3") << "a name whose companions are free too";
       EXPECT_EQ(bytesOf(b[0] + "-wal"), "its journal") << "the journal travels with its file";
     }},
    {"damaged_with_journal",
     [](const std::string& p) {
       // A save whose newest commits are only in its -wal, and whose main file then breaks.
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       // Switching automatic checkpoints off keeps later commits in the -wal until one is asked
       // for.
       sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
       sqlite3_exec(db, kTable, nullptr, nullptr, nullptr);
       // Moves the new table into the main file and empties the -wal, so that the journal copied
       // below holds only the insert of the coins.
       sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
       sqlite3_exec(db, "INSERT INTO prefs VALUES('coins', 0, 51);", nullptr, nullptr, nullptr);
       fs::copy_file(p + "-wal", p + ".keep-wal");
       sqlite3_close(db);  // checkpoints and removes the -wal: put it back
       fs::rename(p + ".keep-wal", p + "-wal");
       std::string head = bytesOf(p);
       // Exactly 16 characters over the 16 that mark a SQLite database: the length stays the same,
       // but the file is no longer recognised.
       head.replace(0, 16, "not a database!!");
       writeBytes(p, head);
     },
     true, 0, true,
     [](const std::string&, const std::vector<std::string>& b) {
       ASSERT_EQ(b.size(), 1u);
       EXPECT_TRUE(fs::exists(b[0] + "-wal")) << "the newest commits stay with their file";
     }},
    {"restore_cut_while_built", [](const std::string& p) { cutRestore(p, 0); }, true, 51, true, expectRestoreFinished,
     "restored (24 values)"},
    {"restore_cut_after_its_marker", [](const std::string& p) { cutRestore(p, 1); }, true, 51, true,
     expectRestoreFinished, "restored (24 values)"},
    {"restore_cut_with_the_save_moved_aside", [](const std::string& p) { cutRestore(p, 2); }, true, 51, true,
     expectRestoreFinished, "restored (24 values)"},
    {"restore_cut_before_its_marker_went", [](const std::string& p) { cutRestore(p, 3); }, true, 51, true,
     expectRestoreFinished, "restored (24 values)"},
    {"journal_of_another_save",
     [](const std::string& p) {
       const std::string other = p + ".other";
       std::string wal = journalAfter(other, [](Prefs& s) {
         auto saving = s.batch();
         // Values the save beside it never had: if the journal were applied, the game would read
         // 9999 coins instead of 51.
         s.setInt("coins", 9999);
         s.setInt("completedLevels", 40);
       });
       fs::remove(other);
       // The save is written and closed before the strange journal is laid beside it; the other
       // way round, this store would already meet the journal.
       gameSave(p);
       writeBytes(p + "-wal", wal);
     },
     true, 51, true, expectJournalSetAside, "did not belong to it"},
    {"stale_journal_beside_a_save_put_back_by_hand",
     [](const std::string& p) {
       gameSave(p);
       // Copied after the store has closed, so the copy is complete without a journal and holds 51
       // coins.
       fs::copy_file(p, p + ".by-hand");
       {
         SqlitePrefs later(p, nullptr);
         later.setInt("coins", 60);
       }
       // A third session, whose 70 coins are caught in its journal. With the copy put back there
       // are three possible figures: 51 in the copy, 60 from the session between, and 70 in the
       // journal. Only 51 belongs to the file in place.
       std::string wal = journalAfter(p, [](Prefs& s) { s.setInt("coins", 70); });
       fs::remove(p);
       fs::rename(p + ".by-hand", p);
       writeBytes(p + "-wal", wal);
     },
     true, 51, true, expectJournalSetAside, "did not belong to it"},
};

// Names each test after its row, for example Table/BadSaves.<test name>/truncated, so that a
// single bad save can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, BadSaves, ::testing::ValuesIn(kBadSaves),
                         [](const ::testing::TestParamInfo<BadSave>& i) { return std::string(i.param.name); });

// The cases that need another program's lock or an ordinary user's rights.

TEST(BadSaveTable, ASaveLockedByAnotherProgramAtStartIsLeftAsItIs) {
  std::string path = freshDir("locked") + "/progress.db";
  goodSave(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Held by this same thread through all of playOn, including the closing of the store, so a wait
  // without a limit anywhere in the run would never end.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  GameRun run = playOn(path);
  EXPECT_EQ(run.sceneError, "");
  EXPECT_EQ(run.notices.size(), 1u);
  EXPECT_FALSE(run.keeping);
  EXPECT_TRUE(run.backups.empty()) << "a sound save is not moved aside";
  // The lock is given up before the rows are read back, since it could stop that read as well.
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // All four old values must be there, "coins" and "completedLevels" included, as this run's
  // progress was not kept.
  expectHoldsOldProgress(path);
}

TEST(BadSaveTable, ASaveLockedDuringPlayNeverBlocksAndItsWritesLandWhenFree) {
  std::string path = freshDir("busy") + "/progress.db";
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  p.setInt("coins", 51);
  // The first value must be on the disk before the lock is taken, as the check for 51 below relies
  // on it.
  ASSERT_TRUE(p.flush(5));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // IMMEDIATE keeps other writers out but lets readers in, which is why rawRows can still look at
  // the file while the lock is held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  // The other program holds the write lock on this very thread: a write that waited for it
  // would never return.
  {
    auto saving = p.batch();
    p.setInt("coins", 58);
    p.setInt("completedLevels", 4);
  }
  // Set outside the batch, so a second transaction is waiting behind the first; both must land
  // once the lock is gone.
  p.setInt("d", 3);
  EXPECT_FALSE(p.flush(0.3)) << "nothing can land while the lock is held";
  EXPECT_EQ(rawRows(path)["coins"], "51");
  EXPECT_EQ(p.getInt("coins"), 58) << "the game goes on with its own values";
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Nothing is set again after the failed flush: what waited has to have been kept and tried once
  // more.
  ASSERT_TRUE(p.flush(5));
  auto rows = rawRows(path);
  EXPECT_EQ(rows["coins"], "58");
  EXPECT_EQ(rows["completedLevels"], "4");
  EXPECT_EQ(rows["d"], "3");
}

TEST(BadSaveTable, QueuedWritesLandBeforeExitOnceTheLockIsFree) {
  std::string path = freshDir("exit") + "/progress.db";
  sqlite3* other = nullptr;
  {
    SqlitePrefs p(path, nullptr);
    // Nothing has been set yet; once this returns true nothing is waiting, so the lock alone holds
    // back the write below.
    ASSERT_TRUE(p.flush(5));
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    p.setInt("coins", 9);
    // Only this thread touches `other` until the join, so the connection is never used from two
    // threads at once.
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    });
    release.join();  // freed while the store still waits: its destructor lands the write
  }
  sqlite3_close(other);
  // Read after the block has ended, so the value can only have landed by the time the destructor
  // was done.
  EXPECT_EQ(rawRows(path)["coins"], "9");
}

TEST(BadSaveTable, ASaveDamagedDuringPlayIsSetAsideAndWrittenAnewFromWhatTheGameKnows) {
  std::string path = freshDir("damaged_in_play") + "/progress.db";
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  {
    auto saving = p.batch();
    p.setInt("coins", 51);
    p.setInt("completedLevels", 3);
  }
  ASSERT_TRUE(p.flush(5));
  // Another program breaks the table under the running game (through SQLite, so that the
  // game's connection sees it): the next write finds the save damaged.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // The number is needed to raise it by one below. A changed schema version makes other
  // connections load the schema again; without that, the game's connection could go on with the
  // table's right place from memory.
  sqlite3_prepare_v2(other, "PRAGMA schema_version;", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const int version = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  // Points the table at page 9999, far past the end of so small a file. The schema table can be
  // updated only while writable_schema is on.
  std::string damage = "PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage = 9999 WHERE name = 'prefs';"
                       "PRAGMA schema_version=" + std::to_string(version + 1) + "; PRAGMA writable_schema=OFF;";
  ASSERT_EQ(sqlite3_exec(other, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  {
    // The batch that runs into the damage. Its values must not be lost with the failed write, so
    // they are looked for in the new save.
    auto saving = p.batch();
    p.setInt("coins", 58);
    p.setInt("completedLevels", 4);
  }
  ASSERT_TRUE(p.flush(5));
  EXPECT_TRUE(p.isOpen());
  ASSERT_EQ(p.backups().size(), 1u);
  EXPECT_TRUE(fs::exists(p.backups()[0]));
  auto rows = rawRows(path);
  EXPECT_EQ(rows["coins"], "58") << "the new save holds all the game knew, the failed batch included";
  EXPECT_EQ(rows["completedLevels"], "4");
  bool told = false;
  // Asks for at least one notice and sets no upper limit, unlike the table of bad saves.
  for (const auto& r : p.takeReports()) told = told || !r.notice.empty();
  EXPECT_TRUE(told);
}

// Read-only saves: the game reads them, tells the player, and changes nothing.
struct ReadOnlyCase {
  const char* name;
  // The file is read-only in both cases; true takes the right to write from its directory too, so
  // no journal or backup can be created beside it.
  bool readOnlyDir;
};

struct ReadOnlySaves : ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlySaves, AreReadAndLeftUnchanged) {
  std::string dir = freshDir(GetParam().name);
  std::string path = dir + "/progress.db";
  goodSave(path);
  sql(path, "PRAGMA journal_mode=WAL;");  // as the game leaves it
  // Taken after the journal mode is set, as that changes the file as well.
  std::string before = bytesOf(path);
  // Everyone may read, because the child process may run as a user who does not own the file.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The right to execute stays, since a directory cannot be entered without it.
  if (GetParam().readOnlyDir) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                                       fs::perms::others_read | fs::perms::others_exec);
  // The body runs in a child process, so giving up root and calling exit do not touch the test
  // program itself.
  EXPECT_EXIT(unprivileged([&] {
                GameRun run = playOn(path);
                bool ok = run.sceneError.empty() && run.coins == 51 && run.notices.size() == 1 && !run.keeping;
                // Goes to stderr because EXPECT_EXIT matches its pattern there; on a failure the
                // same line shows what the run found.
                std::fprintf(stderr, "coins %d, %zu notices, keeping %d, %s\n", run.coins, run.notices.size(),
                             int(run.keeping), run.sceneError.c_str());
                std::exit(ok ? 0 : 1);
              }),
              ::testing::ExitedWithCode(0), "coins 51, 1 notices, keeping 0");
  // Gives the directory its rights back, so that it can be written to and cleared again after the
  // test.
  fs::permissions(dir, fs::perms::all);
  EXPECT_EQ(bytesOf(path), before) << "a read-only save is not touched";
}

INSTANTIATE_TEST_SUITE_P(Table, ReadOnlySaves,
                         ::testing::Values(ReadOnlyCase{"read_only_file", false}, ReadOnlyCase{"read_only_dir", true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bh
