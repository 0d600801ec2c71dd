// Saved progress: absent values, types, persistence across reopening, a corrupt file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace bh {
namespace {

std::string tempPath(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("brickhop-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::filesystem::remove(p);
  std::filesystem::remove(p.string() + "-wal");
  std::filesystem::remove(p.string() + "-shm");
  std::filesystem::remove(p.string() + ".corrupt");
  return p.string();
}

TEST(PrefsTest, AbsentAndMistypedKeysReadAsDefaults) {
  MemoryPrefs p;
  EXPECT_EQ(p.getInt("coins"), 0);
  EXPECT_EQ(p.getString("trM"), "");
  EXPECT_EQ(p.getFloat("xPosition"), 0.0f);
  p.setString("coins", "lots");
  EXPECT_EQ(p.getInt("coins"), 0) << "a string is not an int";
  p.setInt("coins", 12);
  EXPECT_EQ(p.getInt("coins"), 12);
  EXPECT_EQ(p.getString("coins"), "");
}

TEST(PrefsTest, ValuesSurviveReopening) {
  std::string path = tempPath("progress.db");
  Log log;
  {
    SqlitePrefs p(path, &log);
    ASSERT_TRUE(p.isOpen());
    p.setInt("coins", 120);
    p.setInt("completedLevels", 3);
    p.setFloat("xPosition", 0.0f);
    p.setString("trS2", "tr2");
    p.setInt("coins", 125);  // overwritten, not duplicated
  }
  SqlitePrefs again(path, &log);
  EXPECT_EQ(again.getInt("coins"), 125);
  EXPECT_EQ(again.getInt("completedLevels"), 3);
  EXPECT_TRUE(again.hasKey("xPosition"));
  EXPECT_EQ(again.getString("trS2"), "tr2");
  EXPECT_EQ(again.getInt("d"), 0);
}

TEST(PrefsTest, ACorruptFileIsKeptAsideAndANewSaveStarts) {
  std::string path = tempPath("broken.db");
  {
    std::ofstream out(path, std::ios::binary);
    out << "this is not a database, just some bytes that happen to be here";
  }
  Log log;
  log.setQuiet(true);
  SqlitePrefs p(path, &log);
  EXPECT_TRUE(p.isOpen());
  EXPECT_EQ(p.getInt("coins"), 0);
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt")) << "the unreadable save is not deleted";
  p.setInt("coins", 7);
  SqlitePrefs again(path, &log);
  EXPECT_EQ(again.getInt("coins"), 7);
}

TEST(PrefsTest, ASaveThatAnotherProgramHoldsIsLeftAsItIs) {
  std::string path = tempPath("busy.db");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES('coins', 0, 40); BEGIN EXCLUSIVE;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  Log log;
  {
    SqlitePrefs p(path, &log);  // waits for the lock, then gives up
    EXPECT_FALSE(p.isOpen());
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt")) << "a sound save is not moved aside";
    p.setInt("coins", 1);
  }
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  SqlitePrefs again(path, &log);
  EXPECT_EQ(again.getInt("coins"), 40);
}

}  // namespace
}  // namespace bh
