#include "engine/Prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"

namespace bh {

int Prefs::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void Prefs::put(const std::string& key, Value value) {
  values_[key] = value;
  persist(key, value);
}

void Prefs::deleteAll() {
  values_.clear();
  persistClear();
}

namespace {
constexpr int kInt = 0, kFloat = 1, kString = 2;

bool exec(sqlite3* db, const char* sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    if (error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
  }
  return true;
}
}  // namespace

SqlitePrefs::SqlitePrefs(const std::string& path, Log* log) : path_(path), log_(log) {
  std::string error;
  if (open(&error) && loadAll(&error)) return;
  const int code = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_CANTOPEN;
  close();
  values_.clear();
  std::error_code ec;
  if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT && std::filesystem::exists(path_, ec)) {
    // Locked by another program, read-only, a full disk: the save itself is sound, so it stays
    // where it is, untouched, and this run does not write to it.
    if (log_) log_->engine("cannot open saved progress " + path_ + ": " + error + "; progress will not be kept this run");
    return;
  }
  // The file exists but cannot be read as a store: keep it for inspection, start afresh.
  if (std::filesystem::exists(path_, ec)) {
    std::string aside = path_ + ".corrupt";
    std::filesystem::rename(path_, aside, ec);
    if (log_) {
      log_->engine("saved progress " + path_ + " is unreadable (" + error + "); moved it to " + aside +
                   " and started a new save");
    }
  }
  std::string second;
  if (!open(&second) || !loadAll(&second)) {
    close();
    if (log_) log_->engine("cannot open saved progress " + path_ + ": " + second + "; progress will not be kept");
  }
}

SqlitePrefs::~SqlitePrefs() { close(); }

bool SqlitePrefs::open(std::string* error) {
  std::error_code ec;
  auto parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  return exec(db_, "PRAGMA journal_mode=WAL;", error) && exec(db_, "PRAGMA synchronous=FULL;", error) &&
         exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
              error);
}

bool SqlitePrefs::loadAll(std::string* error) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs;", -1, &st, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!key) continue;
    switch (sqlite3_column_int(st, 1)) {
      case kInt: values_[key] = sqlite3_column_int(st, 2); break;
      case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
      case kString: {
        const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        values_[key] = std::string(s ? s : "");
        break;
      }
      default: break;  // a kind from a newer build: ignore it rather than fail the whole save
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void SqlitePrefs::close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void SqlitePrefs::persist(const std::string& key, const Value& value) {
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?);", -1, &st,
                         nullptr) != SQLITE_OK) {
    if (log_) log_->engine("cannot save " + key + ": " + sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(st, 2, kInt);
    sqlite3_bind_int(st, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(st, 2, kFloat);
    sqlite3_bind_double(st, 3, *f);
  } else {
    sqlite3_bind_int(st, 2, kString);
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_text(st, 3, s.c_str(), -1, SQLITE_TRANSIENT);
  }
  if (sqlite3_step(st) != SQLITE_DONE && log_) log_->engine("cannot save " + key + ": " + sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

void SqlitePrefs::persistClear() {
  if (!db_) return;
  std::string error;
  if (!exec(db_, "DELETE FROM prefs;", &error) && log_) log_->engine("cannot clear saved progress: " + error);
}

std::string SqlitePrefs::defaultPath() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "brickhop" / "progress.db").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "brickhop" / "progress.db").string();
  return "progress.db";
}

}  // namespace bh
