#pragma once
// Helpers shared by the save tests: a fresh folder, SQL on a file, and a save's rows and bytes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace bh::savetest {

namespace fs = std::filesystem;

// A fresh directory per test, open to every user (the read-only cases run unprivileged).
inline std::string freshDir(const std::string& name) {
  auto dir = fs::temp_directory_path() / ("brickhop-prefs-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::permissions(dir.parent_path(), fs::perms::all);
  fs::permissions(dir, fs::perms::all);
  return dir.string();
}

inline void sql(const std::string& path, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

// The rows of a save as SQLite holds them: key -> quote(value) ("51", "51.0", "'tr0'", "NULL").
inline std::map<std::string, std::string> rawRows(const std::string& path, const std::string& table = "prefs") {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    std::string q = "SELECT key, quote(value) FROM " + table + ";";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        rows[k ? k : "(null)"] = v ? v : "";
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

inline std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The progress a player had: written the way the game writes it.
inline constexpr const char* kTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
inline void goodSave(const std::string& path) {
  sql(path, std::string(kTable) +
                "INSERT INTO prefs VALUES('coins', 0, 51), ('completedLevels', 0, 3), ('trS0', 2, 'tr0'),"
                "('xPosition', 1, 0.0);");
}

// Rows enough to spread the save over several pages.
inline void addFiller(const std::string& path, int rows) {
  std::string statements = "BEGIN;";
  for (int i = 0; i < rows; ++i)
    statements += "INSERT INTO prefs VALUES('filler" + std::to_string(i) + "', 2, '" + std::string(40, 'x') + "');";
  sql(path, statements + "COMMIT;");
}

}  // namespace bh::savetest
