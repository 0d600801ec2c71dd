#pragma once
// The persistent key/value store for saved progress: int, float and string values under
// string keys. An absent int reads 0, an absent float 0, an absent string "".
//
// A value kept under another kind than the read asks for (a float where an integer is read)
// is reported once, and reads as the value asked for when it converts exactly (51.0 as 51),
// otherwise as absent. The store never reads a wrong value silently.
//
// Everything one game event writes goes into one batch, so that it reaches the disk in one
// transaction (a crash keeps all of it or none of it):
//
//   auto saving = prefs().batch();   // until the end of the scope
//   prefs().setInt("coins", ...);
//   prefs().setInt("completedLevels", ...);
//
// Reads see a write at once, also inside a batch. Batches nest; the outermost one writes.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace bh {

class Log;
class ValueLimits;

class Prefs {
 public:
  using Value = std::variant<int, float, std::string>;
  using Writes = std::vector<std::pair<std::string, Value>>;

  class [[nodiscard]] Batch {
   public:
    explicit Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.batchDepth_; }
    ~Batch() { prefs_.endBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Prefs& prefs_;
  };

  // What the player should be told about the save (it could not be read and was set aside,
  // was restored, cannot be kept): one short sentence each, taken once. The engine shows them
  // in the window. `log` lines go with them for the terminal.
  struct Report {
    std::string log;
    std::string notice;  // "" when the player need not know
  };

  Prefs() = default;
  virtual ~Prefs() = default;
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const { return values_.count(key) > 0; }

  void setInt(const std::string& key, int value) { put(key, value); }
  void setFloat(const std::string& key, float value) { put(key, value); }
  void setString(const std::string& key, const std::string& value) { put(key, value); }
  void deleteAll();

  Batch batch() { return Batch(*this); }

  // From now on `key` is kept in memory only: reads see what is written under it, the store
  // keeps what it held (a replay's own settings played over the player's saved ones).
  void keepInMemory(const std::string& key) { memoryOnly_.insert(key); }

  const std::map<std::string, Value>& values() const { return values_; }

  std::vector<Report> takeReports();

 protected:
  // One transaction: the writes of one batch (or one write made outside a batch), each key
  // once, in the order first written.
  virtual void persist(const Writes& writes) = 0;
  virtual void persistClear() = 0;
  // A read found `key` under another kind; called once per key and run.
  virtual void wrongKindRead(const std::string& /*key*/, const Value& /*stored*/, const char* /*wanted*/) const {}
  // Thread-safe: queues a report for takeReports().
  void report(Report r) const;

  std::map<std::string, Value> values_;

 private:
  void put(const std::string& key, Value value);
  void endBatch();
  void noteWrongKind(const std::string& key, const Value& stored, const char* wanted) const;

  int batchDepth_ = 0;
  Writes pending_;
  std::set<std::string> memoryOnly_;
  mutable std::mutex reportsMutex_;
  mutable std::vector<Report> reports_;
  mutable std::set<std::string> wrongKindSeen_;
};

// Keeps everything in memory: tests and headless runs without --save.
class MemoryPrefs final : public Prefs {
 protected:
  void persist(const Writes&) override {}
  void persistClear() override {}
};

// Backed by one SQLite file (WAL journal, full sync): every batch is one transaction.
//
// The file is read when the store is made; from then on reads come from memory and writes go
// to a queue that a writer thread lands off the frame. A save held by another program is
// retried until it is free (batches queued meanwhile land together, each still whole), and the
// destructor waits a bounded time for the queue to land (what is left then goes to the side
// file, below).
//
// Nothing is given up silently (docs/reliability.md lists every case):
// - a file that is not a readable save (damaged, foreign, a directory) is moved aside with its
//   -wal and -shm under a new numbered name (PATH.backup-N, never overwritten), what can still
//   be read from it (page by page where SQLite refuses it) is restored into a new save built
//   beside it and renamed into place (a restore a kill cuts short is finished or done again
//   on the next start), and the player is told;
// - a -wal that does not belong to the save (SaveJournal.h) is set aside before it is applied;
// - an older table layout (no kind column) is converted in place after a backup copy;
// - values of a wrong kind, NULL or out of range are reported and read as absent, after a
//   backup copy that keeps them (one per distinct damage, not one per start);
// - a read-only save is read, and the player is told progress cannot be kept;
// - a save locked by another program at start is not written this run (it could not be read);
// - a number outside the range `limits` gives its key reads as the nearest end of it, after a
//   backup copy (one per distinct damage: the save keeps a record of what its copies hold);
// - batches still queued when the exit wait runs out are kept in a side file (SaveSideFile.h)
//   and land at the next start, before anything reads the save;
// - a device, FIFO or socket at the save's path is left alone and progress is not kept.
class SqlitePrefs final : public Prefs {
 public:
  SqlitePrefs(const std::string& path, Log* log, const ValueLimits* limits = nullptr);
  ~SqlitePrefs() override;

  // Progress is being kept: writes go to the file.
  bool isOpen() const;
  const std::string& path() const { return path_; }
  // Waits until every queued write has landed, at most `seconds`; true when none is left.
  bool flush(double seconds);
  // The backups made by this store so far (main file paths), oldest first.
  std::vector<std::string> backups() const;
  // How long the destructor waits for a save held by another program (default 5 s) before it
  // keeps what is still queued in the side file.
  void setExitWait(double seconds) { exitWait_ = seconds; }
  // The platform's user data directory for the store ("progress.db" inside it).
  static std::string defaultPath();

 protected:
  void persist(const Writes& writes) override;
  void persistClear() override;
  void wrongKindRead(const std::string& key, const Value& stored, const char* wanted) const override;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
  std::string path_;
  Log* log_;
  double exitWait_ = 5.0;
};

}  // namespace bh
