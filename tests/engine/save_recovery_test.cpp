// Reading a damaged save page by page, telling a save's own journal from a foreign one, and a
// restore killed at each of its steps.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>

#include "engine/Prefs.h"
#include "engine/SaveJournal.h"
#include "engine/SavePages.h"
#include "support/SaveSupport.h"

namespace bh {
namespace {

using namespace savetest;

// Every row of the prefs table as the page reader gives it: key -> quote()-like text.
std::map<std::string, std::string> pageRows(const std::string& path, savepages::TableRows* read = nullptr) {
  savepages::Image image;
  std::map<std::string, std::string> rows;
  if (!image.load(bytesOf(path))) return rows;
  auto schema = savepages::readSchema(image);
  auto t = schema.find("prefs");
  if (t == schema.end()) return rows;
  EXPECT_EQ(t->second.columns, (std::vector<std::string>{"key", "kind", "value"}));
  auto table = savepages::readTable(image, t->second.root);
  for (const auto& r : table.rows) {
    const auto& v = r.at(2);
    std::string text = v.type == savepages::Column::Integer ? std::to_string(v.integer)
                       : v.type == savepages::Column::Text  ? "'" + v.bytes + "'"
                       : v.type == savepages::Column::Float ? std::to_string(v.real)
                                                            : "?";
    rows[r.at(0).bytes] = text;
  }
  if (read) *read = table;
  return rows;
}

TEST(SavePages, ReadTheRowsSqliteHoldsThroughInteriorAndOverflowPages) {
  std::string path = freshDir("pages_whole") + "/progress.db";
  goodSave(path);
  addFiller(path, 600);  // interior pages over many leaves
  sql(path, "INSERT INTO prefs VALUES('long', 2, '" + std::string(20000, 'L') + "'), ('neg', 0, -70000),"
            "('big', 0, 1099511627776), ('zero', 0, 0), ('one', 0, 1);");
  auto expected = rawRows(path);
  savepages::TableRows read;
  auto got = pageRows(path, &read);
  ASSERT_EQ(got.size(), expected.size());
  for (const auto& [k, v] : expected)
    if (k != "xPosition") {
      EXPECT_EQ(got[k], v) << k;
    }
  EXPECT_EQ(got["long"].size(), 20002u) << "the overflow chain is followed";
  EXPECT_EQ(read.unreadable, 0);
  EXPECT_EQ(read.missingPages, 0);
}

TEST(SavePages, ACutFileGivesOnlyRowsThatReadWholeAndCountsWhatIsMissing) {
  std::string dir = freshDir("pages_cut");
  std::string path = dir + "/progress.db";
  goodSave(path);
  addFiller(path, 600);
  sql(path, "INSERT INTO prefs VALUES('long', 2, '" + std::string(20000, 'L') + "');");
  auto whole = rawRows(path);
  const std::string bytes = bytesOf(path);
  // Cuts at page bounds and inside pages; a value is either read as it was or not at all.
  for (size_t cut : {size_t(100), size_t(4096), size_t(8192), bytes.size() / 3, bytes.size() / 2 + 1234,
                     bytes.size() - 4096, bytes.size() - 1}) {
    std::string file = dir + "/cut" + std::to_string(cut);
    writeBytes(file, bytes.substr(0, cut));
    savepages::TableRows read;
    auto got = pageRows(file, &read);
    for (const auto& [k, v] : got)
      if (k != "xPosition") {
        EXPECT_EQ(v, whole[k]) << "cut at " << cut << ": " << k;
      }
    if (cut < bytes.size() && cut > 4096) {
      EXPECT_GT(read.missingPages + read.unreadable, 0) << "cut at " << cut << ": the loss is counted";
    }
    if (cut >= bytes.size() / 3) {
      EXPECT_GT(got.size(), 0u) << "cut at " << cut;
    }
  }
}

TEST(SavePages, BytesThatAreNoSaveGiveNothingAndNeverReadOutOfBounds) {
  std::string dir = freshDir("pages_bad");
  std::string path = dir + "/progress.db";
  goodSave(path);
  addFiller(path, 100);
  std::string bytes = bytesOf(path);
  std::mt19937 rng(11);
  // Random damage all over the pages: whatever is read must not crash or hang.
  for (int round = 0; round < 200; ++round) {
    std::string damaged = bytes;
    for (int i = 0; i < 40; ++i) damaged[100 + rng() % (damaged.size() - 100)] = char(rng());
    savepages::Image image;
    ASSERT_TRUE(image.load(damaged));
    auto schema = savepages::readSchema(image);
    if (auto t = schema.find("prefs"); t != schema.end()) savepages::readTable(image, t->second.root);
  }
  savepages::Image image;
  EXPECT_FALSE(image.load("SQLite format 3"));
  EXPECT_FALSE(image.load(std::string(4096, 'x')));
  std::string oddSize = bytes;
  oddSize[16] = 0x03;  // a page size that is no power of two
  EXPECT_FALSE(image.load(oddSize));
}

// ---------------------------------------------------------------------------- journals

// The game's own save, and its journal as a kill would leave it after `writes`.
std::string gameJournal(const std::string& p, const std::function<void(Prefs&)>& writes) {
  SqlitePrefs store(p, nullptr);
  writes(store);
  store.flush(5);
  return bytesOf(p + "-wal");
}

struct JournalCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves a save and a -wal at `path`
  bool foreign;
  int commits;  // that SQLite would apply
};

std::ostream& operator<<(std::ostream& os, const JournalCase& c) { return os << c.name; }

struct Journals : ::testing::TestWithParam<JournalCase> {};

TEST_P(Journals, AreToldApartBeforeSqliteOpensTheSave) {
  const JournalCase& c = GetParam();
  std::string path = freshDir(c.name) + "/progress.db";
  c.make(path);
  ASSERT_TRUE(fs::exists(path + "-wal"));
  auto v = savejournal::inspect(path);
  EXPECT_EQ(v.foreign, c.foreign) << v.why;
  EXPECT_EQ(v.commits, c.commits) << v.why;
}

void setCoins(Prefs& s, int coins) { s.setInt("coins", coins); }

const JournalCase kJournals[] = {
    {"own_after_a_kill",
     [](const std::string& p) {
       { SqlitePrefs first(p, nullptr); setCoins(first, 1); }
       std::string wal = gameJournal(p, [](Prefs& s) { setCoins(s, 2); setCoins(s, 3); });
       writeBytes(p + "-wal", wal);
     },
     false, 2},
    {"own_of_a_new_save",
     [](const std::string& p) {
       std::string wal = gameJournal(p, [](Prefs& s) { setCoins(s, 2); });
       writeBytes(p + "-wal", wal);
     },
     false, 1},
    {"own_partly_checkpointed",
     [](const std::string& p) {
       std::string wal = gameJournal(p, [&](Prefs& s) {
         setCoins(s, 2);
         static_cast<SqlitePrefs&>(s).flush(5);
         // A reader keeps the journal from starting over, and a checkpoint copies the first
         // commit into the save: the save is now inside the journal's run of commits.
         sqlite3* reader = nullptr;
         sqlite3_open(p.c_str(), &reader);
         sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr);
         sql(p, "PRAGMA wal_checkpoint(PASSIVE);");
         setCoins(s, 3);
         static_cast<SqlitePrefs&>(s).flush(5);
         sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
         sqlite3_close(reader);
       });
       writeBytes(p + "-wal", wal);
     },
     false, 2},
    {"of_another_save",
     [](const std::string& p) {
       std::string wal = gameJournal(p + ".other", [](Prefs& s) { setCoins(s, 9999); });
       { SqlitePrefs own(p, nullptr); setCoins(own, 51); }
       writeBytes(p + "-wal", wal);
     },
     true, 1},
    {"stale_of_this_save",
     [](const std::string& p) {
       { SqlitePrefs first(p, nullptr); setCoins(first, 51); }
       fs::copy_file(p, p + ".old");
       { SqlitePrefs second(p, nullptr); setCoins(second, 60); }
       std::string wal = gameJournal(p, [](Prefs& s) { setCoins(s, 70); });
       fs::remove(p);
       fs::rename(p + ".old", p);
       writeBytes(p + "-wal", wal);
     },
     true, 1},
    {"written_by_another_program",
     [](const std::string& p) {
       { SqlitePrefs own(p, nullptr); setCoins(own, 51); }
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 99 WHERE key = 'coins';", nullptr,
                    nullptr, nullptr);
       std::string wal = bytesOf(p + "-wal");
       sqlite3_close(db);
       writeBytes(p + "-wal", wal);
     },
     true, 1},
    {"not_a_journal",
     [](const std::string& p) {
       { SqlitePrefs own(p, nullptr); setCoins(own, 51); }
       writeBytes(p + "-wal", std::string(5000, 'j'));
     },
     true, 0},
    {"with_its_first_frame_broken",
     [](const std::string& p) {
       std::string wal = gameJournal(p + ".other", [](Prefs& s) { setCoins(s, 9999); });
       { SqlitePrefs own(p, nullptr); setCoins(own, 51); }
       wal[32 + 24 + 100] ^= 0x55;  // SQLite stops at a frame whose checksum fails: nothing applies
       writeBytes(p + "-wal", wal);
     },
     false, 0},
    {"beside_a_save_from_before_the_mark",
     [](const std::string& p) {
       goodSave(p);
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 52 WHERE key = 'coins';",
                    nullptr, nullptr, nullptr);
       std::string wal = bytesOf(p + "-wal");
       sqlite3_close(db);
       writeBytes(p + "-wal", wal);
     },
     false, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, Journals, ::testing::ValuesIn(kJournals),
                         [](const ::testing::TestParamInfo<JournalCase>& i) { return std::string(i.param.name); });

TEST(JournalsDamaged, DamageNeverAddsACommitAndNeverCrashes) {
  std::string path = freshDir("journal_damaged") + "/progress.db";
  { SqlitePrefs first(path, nullptr); setCoins(first, 1); }
  const std::string wal = gameJournal(path, [](Prefs& s) { setCoins(s, 2); setCoins(s, 3); setCoins(s, 4); });
  writeBytes(path + "-wal", wal);
  const int whole = savejournal::inspect(path).commits;
  ASSERT_EQ(whole, 3);
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = wal;
    for (int i = 0; i < 4; ++i) damaged[rng() % damaged.size()] = char(rng());
    if (round % 5 == 0) damaged.resize(rng() % damaged.size());
    writeBytes(path + "-wal", damaged);
    auto v = savejournal::inspect(path);
    EXPECT_LE(v.commits, whole) << "round " << round;
  }
}

TEST(JournalsInUse, AJournalAnotherProgramHasOpenIsNeverSetAside) {
  std::string path = freshDir("journal_in_use") + "/progress.db";
  { SqlitePrefs own(path, nullptr); setCoins(own, 51); }
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Another program: it commits without the game's mark and keeps the save open.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 99 WHERE key = 'coins';", nullptr, nullptr,
                 nullptr);
    char c = 1;
    if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
    sqlite3_close(db);
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  auto live = savejournal::inspect(path);
  std::string wal = bytesOf(path + "-wal");
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  ::waitpid(pid, nullptr, 0);
  EXPECT_FALSE(live.foreign) << "a live journal is left to the program writing it: " << live.why;
  // The same journal once nobody has it open is not the save's own.
  writeBytes(path + "-wal", wal);
  EXPECT_TRUE(savejournal::inspect(path).foreign);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// ---------------------------------------------------------------------------- killed restores

// Opens the save in a child process that kills itself at step `step` of a restore; true when
// it was killed there (false: the restore has fewer steps and the child ran to its end).
bool openKilledAtRestoreStep(const std::string& path, int step) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("BRICKHOP_CRASH_AT_RESTORE", std::to_string(step).c_str(), 1);
    { SqlitePrefs store(path, nullptr); }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(KilledRestores, EveryStepLeavesTheDamagedSaveOrARestoreTheNextStartFinishes) {
  std::string dir = freshDir("killed_restores");
  int kills = 0;
  for (int step = 1; step < 100; ++step) {
    std::string path = dir + "/step" + std::to_string(step) + ".db";
    goodSave(path);
    addFiller(path, 20);
    const std::string damaged = bytesOf(path).substr(0, 8192);
    writeBytes(path, damaged);
    if (!openKilledAtRestoreStep(path, step)) break;
    ++kills;
    // Right after the kill: the damaged save still in place, or a marker that says where it
    // went, or (a kill after the marker went) the restore done.
    const bool marked = fs::exists(path + ".restore");
    const bool done = !marked && !fs::exists(path + ".restoring") && rawRows(path).size() == 24u;
    if (!marked && !done) {
      EXPECT_EQ(bytesOf(path), damaged) << "step " << step;
    }
    SqlitePrefs next(path, nullptr);
    EXPECT_EQ(next.getString("trS0"), "tr0") << "step " << step;
    EXPECT_EQ(next.getInt("coins"), 51) << "step " << step;
    EXPECT_EQ(next.values().size(), 24u) << "step " << step;
    EXPECT_EQ(bytesOf(path + ".backup-1"), damaged) << "step " << step << ": the damaged save is kept whole";
    EXPECT_FALSE(fs::exists(path + ".backup-2")) << "step " << step;
    EXPECT_FALSE(fs::exists(path + ".restoring")) << "step " << step;
    EXPECT_FALSE(fs::exists(path + ".restore")) << "step " << step;
    bool told = false;
    for (const auto& r : next.takeReports()) told = told || r.notice.find("restored (24 values)") != std::string::npos;
    EXPECT_EQ(told, !done) << "step " << step << ": told unless the killed run had told already";
  }
  // Before the build, after each of the 24 rows, the commit, the marker, the move, the
  // rename, the marker's removal.
  EXPECT_EQ(kills, 1 + 24 + 1 + 1 + 1 + 1 + 1);
}

}  // namespace
}  // namespace bh
