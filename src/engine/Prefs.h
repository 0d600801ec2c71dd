#pragma once
// The persistent key/value store for saved progress: int, float and string values under
// string keys. An absent int reads 0, an absent float 0, an absent string "". A value stored
// under another type reads as absent.
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace bh {

class Log;

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;
  virtual ~Prefs() = default;

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const { return values_.count(key) > 0; }

  void setInt(const std::string& key, int value) { put(key, value); }
  void setFloat(const std::string& key, float value) { put(key, value); }
  void setString(const std::string& key, const std::string& value) { put(key, value); }
  void deleteAll();

  const std::map<std::string, Value>& values() const { return values_; }

 protected:
  virtual void persist(const std::string& key, const Value& value) = 0;
  virtual void persistClear() = 0;
  std::map<std::string, Value> values_;

 private:
  void put(const std::string& key, Value value);
};

// Keeps everything in memory: tests and headless runs without --save.
class MemoryPrefs final : public Prefs {
 protected:
  void persist(const std::string&, const Value&) override {}
  void persistClear() override {}
};

// Backed by one SQLite file; every write is its own transaction, so a crash or a closed
// window never leaves a half-written save. A file that is not a readable store is moved
// aside (to PATH.corrupt) and a fresh store is started, with a message in the log. A sound
// store that cannot be opened now (locked by another program, read-only) is left untouched, and
// the run keeps its progress in memory only.
class SqlitePrefs final : public Prefs {
 public:
  SqlitePrefs(const std::string& path, Log* log);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  // The platform's user data directory for the store ("progress.db" inside it).
  static std::string defaultPath();

 protected:
  void persist(const std::string& key, const Value& value) override;
  void persistClear() override;

 private:
  bool open(std::string* error);
  bool loadAll(std::string* error);
  void close();

  std::string path_;
  Log* log_;
  sqlite3* db_ = nullptr;
};

}  // namespace bh
