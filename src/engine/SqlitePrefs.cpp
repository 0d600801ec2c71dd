// The SQLite save: reading it at start (with every way a save can be bad), and the writer
// thread that lands batches off the frame. Prefs.h describes the behaviour; the table of
// bad saves it handles is in docs/reliability.md.
#include <sqlite3.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <optional>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <thread>

#include "engine/BrowserSave.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SaveDamage.h"
#include "engine/SaveFiles.h"
#include "engine/SavePath.h"
#include "engine/SaveSideFile.h"
#include "engine/ValueLimits.h"
#include "engine/SaveJournal.h"
#include "engine/SavePages.h"

namespace bh {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The browser build has no threads: there batches land on the game's thread as they are made
// (a few milliseconds in memory), and each landed one is handed to the page's copy to
// IndexedDB (engine/BrowserSave.h; docs/reliability.md tells why).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif

namespace {

constexpr int kInt = 0, kFloat = 1, kString = 2;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
// The save's mark (SaveJournal.h tells how a journal is checked against it).
constexpr const char* kCreateIdentity =
    "CREATE TABLE IF NOT EXISTS save_identity(id TEXT NOT NULL, generation INTEGER NOT NULL);"
    "INSERT INTO save_identity SELECT lower(hex(randomblob(16))), 0 WHERE NOT EXISTS (SELECT 1 FROM save_identity);";
constexpr const char* kRaiseGeneration = "UPDATE save_identity SET generation = generation + 1;";

int primary(int code) { return code & 0xff; }

bool isBusy(int code) { return primary(code) == SQLITE_BUSY || primary(code) == SQLITE_LOCKED; }
bool isDamage(int code) { return primary(code) == SQLITE_NOTADB || primary(code) == SQLITE_CORRUPT; }

// A failed SQLite call: its code and message.
struct Failure {
  int code = SQLITE_OK;
  std::string message;
  explicit operator bool() const { return code != SQLITE_OK; }
};

Failure failureOf(sqlite3* db, int code) {
  return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

Failure exec(sqlite3* db, const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  Failure f;
  if (rc != SQLITE_OK) {
    f.code = sqlite3_extended_errcode(db);
    if (primary(f.code) == SQLITE_OK) f.code = rc;
    f.message = msg ? msg : sqlite3_errmsg(db);
  }
  sqlite3_free(msg);
  return f;
}

std::string inQuotes(const std::string& key) { return "\"" + key + "\""; }

const char* kindName(const Prefs::Value& v) {
  return std::holds_alternative<int>(v) ? "an integer" : std::holds_alternative<float>(v) ? "a float" : "a string";
}

std::string describe(const Prefs::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
  return inQuotes(std::get<std::string>(v));
}

// How the save's "prefs" object looks.
struct TableLayout {
  enum Kind { Missing, Current, Convertible, Foreign } kind = Missing;
  bool readable = false;  // rows can be read from it (key and value columns, a view too)
  bool hasKind = false;   // the rows carry a kind column
  bool otherObjects = false;
  std::string why;       // Foreign / Convertible: what differs
};

Failure readLayout(sqlite3* db, TableLayout* out) {
  TableLayout l;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, type FROM sqlite_master;", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failureOf(db, sqlite3_extended_errcode(db));
  std::string prefsType;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    std::string n = name ? name : "", t = type ? type : "";
    if (n == "prefs") prefsType = t;
    else if (n.rfind("sqlite_autoindex_prefs", 0) != 0 && n != savejournal::kIdentityTable) l.otherObjects = true;
  }
  Failure f = rc == SQLITE_DONE ? Failure{} : failureOf(db, sqlite3_extended_errcode(db));
  sqlite3_finalize(st);
  if (f) return f;
  if (prefsType.empty()) {
    l.kind = l.otherObjects ? TableLayout::Foreign : TableLayout::Missing;
    l.why = "it holds no progress table";
  } else if (prefsType != "table" && prefsType != "view") {
    l.kind = TableLayout::Foreign;
    l.why = "its progress is a " + prefsType + ", not a table";
  } else {
    bool key = false, kind = false, value = false, keyIsPrimary = false;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs);", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failureOf(db, sqlite3_extended_errcode(db));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      std::string n = name ? name : "";
      key = key || n == "key";
      kind = kind || n == "kind";
      value = value || n == "value";
      if (n == "key" && sqlite3_column_int(st, 5) == 1) keyIsPrimary = true;
    }
    f = rc == SQLITE_DONE ? Failure{} : failureOf(db, sqlite3_extended_errcode(db));
    sqlite3_finalize(st);
    if (f) return f;
    l.hasKind = kind;
    l.readable = key && value;
    if (prefsType == "view") {
      l.kind = TableLayout::Foreign;  // readable, but not a place to keep progress
      l.why = "its progress is a view, not a table";
    } else if (key && kind && value && keyIsPrimary) {
      l.kind = TableLayout::Current;
    } else if (key && value) {
      l.kind = TableLayout::Convertible;
      l.why = !kind ? "its table has no kind column" : "its keys are not unique";
    } else {
      l.kind = TableLayout::Foreign;
      l.why = "its progress table has no key and value columns";
    }
  }
  *out = l;
  return {};
}

// The rows of a save, each checked: good values, and one line per value that is not.
struct Rows {
  std::map<std::string, Prefs::Value> values;
  std::vector<std::string> problems;
};

using savepages::Column;

// A column of the current row as the page reader would give it, so that both readers check
// values the same way.
Column columnOf(sqlite3_stmt* st, int col) {
  Column c;
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
      c.type = Column::Integer;
      c.integer = sqlite3_column_int64(st, col);
      break;
    case SQLITE_FLOAT:
      c.type = Column::Float;
      c.real = sqlite3_column_double(st, col);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      c.type = sqlite3_column_type(st, col) == SQLITE_TEXT ? Column::Text : Column::Blob;
      auto* b = static_cast<const char*>(sqlite3_column_blob(st, col));
      c.bytes.assign(b ? b : "", size_t(sqlite3_column_bytes(st, col)));
      break;
    }
    default:
      break;
  }
  return c;
}

// Reads a row's value as the kind says; a problem line when it is not a sound value.
std::optional<Prefs::Value> checkedValue(const Column& c, int kind, const std::string& key, std::string* problem) {
  if (c.type == Column::Null) {
    *problem = inQuotes(key) + " is empty (NULL)";
    return std::nullopt;
  }
  switch (kind) {
    case kInt: {
      if (c.type == Column::Integer) {
        if (c.integer < INT_MIN || c.integer > INT_MAX) {
          *problem = inQuotes(key) + " holds " + std::to_string(c.integer) + ", too big for an integer";
          return std::nullopt;
        }
        return Prefs::Value(static_cast<int>(c.integer));
      }
      if (c.type == Column::Float) {
        *problem = inQuotes(key) + " holds the float " + std::to_string(c.real) + " where an integer is kept";
        return std::nullopt;
      }
      *problem = inQuotes(key) + " holds text where an integer is kept";
      return std::nullopt;
    }
    case kFloat: {
      if (c.type == Column::Integer || c.type == Column::Float) {
        double d = c.type == Column::Integer ? double(c.integer) : c.real;
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
          *problem = inQuotes(key) + " holds " + std::to_string(d) + ", too big for a float";
          return std::nullopt;
        }
        return Prefs::Value(static_cast<float>(d));
      }
      *problem = inQuotes(key) + " holds text where a float is kept";
      return std::nullopt;
    }
    case kString: {
      if (c.type == Column::Text) return Prefs::Value(c.bytes);
      *problem = inQuotes(key) + " holds a number or bytes where text is kept";
      return std::nullopt;
    }
    default:
      *problem = inQuotes(key) + " has an unknown kind " + std::to_string(kind);
      return std::nullopt;
  }
}

// Checks one row (`kind` null when the layout has no kind column: the value's own type says)
// and adds it to *out.
void addRow(const Column& keyCol, const Column* kindCol, const Column& value, Rows* out) {
  if (keyCol.type != Column::Text) {
    out->problems.push_back("a value without a key");
    return;
  }
  // Text up to its first NUL, as SQLite's own text reading gives it.
  std::string key = keyCol.bytes.substr(0, keyCol.bytes.find('\0'));
  int kind;
  if (kindCol) {
    if (kindCol->type != Column::Integer) {
      out->problems.push_back(inQuotes(key) + " has no valid kind");
      return;
    }
    kind = kindCol->integer >= 0 && kindCol->integer <= 2 ? int(kindCol->integer) : -1;
    if (kind < 0) {
      out->problems.push_back(inQuotes(key) + " has an unknown kind " + std::to_string(kindCol->integer));
      return;
    }
  } else {
    kind = value.type == Column::Integer ? kInt : value.type == Column::Float ? kFloat : kString;
  }
  std::string problem;
  if (auto v = checkedValue(value, kind, key, &problem)) {
    if (out->values.count(key)) out->problems.push_back(inQuotes(key) + " is kept twice; the last one is used");
    out->values[key] = *v;
  } else {
    out->problems.push_back(problem);
  }
}

// Reads every row it can. A layout without a kind column gives each value the kind its
// SQLite type says. On a read error the rows before it are kept in *out.
Failure readRows(sqlite3* db, bool hasKind, Rows* out) {
  const char* sql = hasKind ? "SELECT key, kind, value FROM prefs;" : "SELECT key, value FROM prefs;";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return failureOf(db, sqlite3_extended_errcode(db));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // A key reads as text whatever SQLite keeps it as.
    Column key;
    if (auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) {
      key.type = Column::Text;
      key.bytes = k;
    }
    Column kind = hasKind ? columnOf(st, 1) : Column{};
    addRow(key, hasKind ? &kind : nullptr, columnOf(st, hasKind ? 2 : 1), out);
  }
  Failure f = rc == SQLITE_DONE ? Failure{} : failureOf(db, sqlite3_extended_errcode(db));
  sqlite3_finalize(st);
  return f;
}

// What reading a damaged file page by page gave: its rows, and what it could not read.
struct PageRead {
  Rows rows;
  int unreadable = 0;     // rows found that do not read whole
  bool partial = false;   // pages of the table are missing
};

// Reads the prefs table of `file` straight from its pages (the file alone, not its -wal).
PageRead readPages(const std::string& file) {
  PageRead out;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return out;
  std::string bytes;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0 && bytes.size() < (64u << 20)) bytes.append(buf, n);
  std::fclose(in);
  savepages::Image image;
  if (!image.load(std::move(bytes))) return out;
  auto schema = savepages::readSchema(image);
  auto table = schema.find("prefs");
  if (table == schema.end()) return out;
  int key = -1, kind = -1, value = -1;
  const auto& cols = table->second.columns;
  for (int i = 0; i < int(cols.size()); ++i) {
    if (cols[i] == "key") key = i;
    if (cols[i] == "kind") kind = i;
    if (cols[i] == "value") value = i;
  }
  if (key < 0 || value < 0) return out;
  auto read = savepages::readTable(image, table->second.root);
  out.unreadable = read.unreadable;
  out.partial = read.missingPages > 0;
  const Column none;
  for (const auto& r : read.rows) {
    auto at = [&](int i) -> const Column& { return i < int(r.size()) ? r[size_t(i)] : none; };
    addRow(at(key), kind >= 0 ? &at(kind) : nullptr, at(value), &out.rows);
  }
  return out;
}

Failure writeRow(sqlite3_stmt* st, const std::string& key, const Prefs::Value& value) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  sqlite3_bind_text(st, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(st, 2, kInt);
    sqlite3_bind_int(st, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(st, 2, kFloat);
    sqlite3_bind_double(st, 3, *f);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_int(st, 2, kString);
    sqlite3_bind_text(st, 3, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return {};
  return failureOf(sqlite3_db_handle(st), sqlite3_extended_errcode(sqlite3_db_handle(st)));
}

std::string joinProblems(const std::vector<std::string>& problems) {
  std::string out;
  const size_t shown = std::min<size_t>(problems.size(), 6);
  for (size_t i = 0; i < shown; ++i) out += (i ? "; " : "") + problems[i];
  if (problems.size() > shown) out += "; and " + std::to_string(problems.size() - shown) + " more";
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------- the store

struct SqlitePrefs::Store {
  struct Job {
    // Backup: a copy before a damaged value is written over (`damage` says which);
    // ForgetPending: the side file's batches queued before it have landed.
    enum Kind { Write, Clear, Backup, ForgetPending } kind = Write;
    Writes writes;
    std::string damage;
  };

  SqlitePrefs& owner;
  std::string path;
  Log* log;
  sqlite3* db = nullptr;  // the writer thread's after start
  std::atomic<bool> keeping{false};
  std::map<std::string, Value> disk;  // what the file holds, for a rewrite after damage
  bool backedUp = false;              // a copy holding everything read at start exists
  ValueLimits limits;

  // Crash tests: the process kills itself at this write (docs/reliability.md).
  long crashAtWrite = 0;
  long writes = 0;

  std::mutex m;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  bool stopping = false;
  bool working = false;
  Clock::time_point exitDeadline;
  std::vector<std::string> backups;
  std::thread thread;

  Store(SqlitePrefs& o, std::string p, Log* l) : owner(o), path(std::move(p)), log(l) {}

  // ---- messages
  // Start-up messages are logged at once; the writer thread's go with the report.
  void say(const std::string& line, const std::string& notice, bool fromWriter) {
    if (!fromWriter && log) log->engine(line);
    owner.report({fromWriter ? line : std::string(), notice});
  }

  // ---- opening
  void closeDb() {
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  Failure openDb(int flags, const std::string& file) {
    closeDb();
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      Failure f = failureOf(db, db ? sqlite3_extended_errcode(db) : rc);
      closeDb();
      return f;
    }
    sqlite3_extended_result_codes(db, 1);
    return {};
  }

  // Reads the save at `path` with `flags`; fills `rows` and `layout`.
  Failure readSave(int flags, const std::string& file, TableLayout* layout, Rows* rows) {
    if (Failure f = openDb(flags, file)) return f;
    sqlite3_busy_timeout(db, 1000);  // start-up only: the writer thread never waits here
    if (Failure f = readLayout(db, layout)) return f;
    if (layout->readable) return readRows(db, layout->hasKind, rows);
    return {};
  }

  void backupCopy(const std::string& why, bool fromWriter) {
    std::string copy, err;
    if (savefiles::copyAside(path, &copy, &err)) {
      {
        std::lock_guard<std::mutex> lock(m);
        backups.push_back(copy);
      }
      say("saved progress " + path + ": " + why + "; a copy of the save is kept as " + copy, "", fromWriter);
      backedUp = true;
    } else {
      say("saved progress " + path + ": " + why + "; cannot keep a copy: " + err, "", fromWriter);
    }
  }

  // ---- restoring a damaged save
  // The restored save is built beside the damaged one and moved into its place; a marker says
  // the restored save is whole and where the damaged one goes, so that a kill at any step
  // leaves the damaged save in place (restored again on the next start) or a marker the next
  // start finishes from. The save's path never reads as a new, empty save while a backup
  // holds more.
  std::string restoringPath() const { return path + ".restoring"; }
  std::string markerPath() const { return path + ".restore"; }

  // Crash tests: the process kills itself at this step of a restore (docs/reliability.md).
  long crashAtRestoreStep = 0;
  long restoreSteps = 0;
  void restoreStep() {
    ++restoreSteps;
    if (crashAtRestoreStep > 0 && restoreSteps == crashAtRestoreStep) std::raise(SIGKILL);
  }

  // What a finished restore left to tell once the save is read (its backup), or "".
  std::string finishedRestore;

  void removeLeftovers(const std::string& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* c : {"-journal", "-wal", "-shm"}) fs::remove(file + c, ec);
  }

  // Builds the restored save at restoringPath(), whole and on the disk.
  Failure buildRestored(const std::map<std::string, Value>& values) {
    removeLeftovers(restoringPath());
    restoreStep();
    // A rollback journal while it is built: one file, synced at its commit.
    Failure f = openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, restoringPath());
    if (!f) f = exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE;");
    if (!f) f = exec(db, kCreateTable);
    if (!f) f = exec(db, kCreateIdentity);
    if (!f) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?);", -1, &st, nullptr) != SQLITE_OK)
        f = failureOf(db, sqlite3_extended_errcode(db));
      for (auto it = values.begin(); !f && it != values.end(); ++it) {
        f = writeRow(st, it->first, it->second);
        restoreStep();
      }
      sqlite3_finalize(st);
    }
    if (!f) f = exec(db, "COMMIT;");
    closeDb();
    if (!f) restoreStep();
    if (f) removeLeftovers(restoringPath());
    return f;
  }

  // Moves the damaged save (and its -wal and -shm) to `backup` and the restored one into its
  // place. Each move is skipped when done already, so the next start can finish it.
  bool swapInRestored(const std::string& backup, std::string* err) {
    for (const char* c : {"-wal", "-shm", ""}) {
      std::error_code ec;
      if (fs::symlink_status(path + c, ec).type() == fs::file_type::not_found) continue;
      if (!savefiles::moveNoReplace(path + c, backup + c, err)) return false;
      restoreStep();
    }
    if (!savefiles::moveNoReplace(restoringPath(), path, err)) return false;
    savefiles::syncFolder(path);
    restoreStep();
    return true;
  }

  // The marker goes once the player has been told: a kill before that tells again next time.
  void dropMarker() {
    std::error_code ec;
    if (!fs::remove(markerPath(), ec)) return;
    savefiles::syncFolder(path);
    restoreStep();
  }

  // Replaces the save by a new one holding `restored`; the old one becomes *backup.
  Failure restoreInPlace(const std::map<std::string, Value>& restored, std::string* backup) {
    closeDb();
    if (Failure f = buildRestored(restored)) return f;
    *backup = savefiles::freeBackupName(path);
    std::string err;
    if (!savefiles::writeAtomically(markerPath(), *backup + "\n", &err)) {
      removeLeftovers(restoringPath());
      return {SQLITE_CANTOPEN, err};
    }
    restoreStep();
    if (!swapInRestored(*backup, &err)) return {SQLITE_CANTOPEN, err};
    return {};
  }

  // At start: finishes a restore a kill cut short (its marker is there), or clears away one
  // cut short before its restored save was whole (the damaged save is still in place and is
  // restored again).
  void finishInterruptedRestore() {
    std::error_code ec;
    fs::remove(markerPath() + ".tmp", ec);  // a marker a kill stopped before it was whole
    std::FILE* in = std::fopen(markerPath().c_str(), "rb");
    if (!in) {
      if (fs::exists(restoringPath(), ec)) {
        if (log) log->engine("saved progress " + path + ": a restore was cut short before it was whole; it is done again");
        removeLeftovers(restoringPath());
      }
      return;
    }
    char buf[4096];
    size_t n = std::fread(buf, 1, sizeof buf - 1, in);
    std::fclose(in);
    std::string backup(buf, n);
    while (!backup.empty() && (backup.back() == '\n' || backup.back() == '\r')) backup.pop_back();
    const std::string prefix = path + ".backup-";
    const bool sound = backup.size() > prefix.size() && backup.compare(0, prefix.size(), prefix) == 0 &&
                       backup.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
    if (!sound) {
      if (log) log->engine("saved progress " + path + ": the restore marker " + markerPath() + " is not one the game wrote; it is removed");
      fs::remove(markerPath(), ec);
      removeLeftovers(restoringPath());
      return;
    }
    std::string err;
    if (fs::exists(restoringPath(), ec) && !swapInRestored(backup, &err)) {
      if (log) log->engine("saved progress " + path + ": cannot finish the restore cut short (" + err + ")");
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m);
      backups.push_back(backup);
    }
    finishedRestore = backup;
  }

  // Sets the save aside and starts a new one holding what could still be read from it.
  void setAside(const std::string& why, bool fromWriter, const std::map<std::string, Value>* current) {
    closeDb();
    // What the old file still gives (or, after damage in play, what this run knew it held).
    std::map<std::string, Value> restored;
    int unreadable = 0;
    bool partial = false;
    if (current) {
      restored = *current;
    } else if (!fs::is_directory(path)) {
      Rows rows;
      TableLayout layout;
      Failure f = readSave(SQLITE_OPEN_READONLY, path, &layout, &rows);
      closeDb();
      if (f || !layout.readable) {
        // What SQLite cannot read, the pages may still hold; SQLite's own rows come first.
        PageRead pages = readPages(path);
        for (auto& [k, v] : pages.rows.values) rows.values.emplace(k, v);
        unreadable = pages.unreadable;
        partial = pages.partial;
      }
      restored = std::move(rows.values);
    }
    std::string moved;
    Failure f = restoreInPlace(restored, &moved);
    if (!f) f = openDb(SQLITE_OPEN_READWRITE, path);
    if (!f) f = configure();
    if (f) {
      closeDb();
      keeping = false;
      if (moved.empty() || fs::exists(path)) {
        say("saved progress " + path + " " + why + " and cannot be restored (" + f.message +
                "); progress will not be kept this run",
            "Your saved progress could not be read, and this run's progress cannot be kept.", fromWriter);
        return;
      }
      say("saved progress " + path + " " + why + "; moved it to " + moved + ", but cannot start a new save: " +
              f.message + "; progress will not be kept this run",
          "Your saved progress could not be read (it was kept as " + savefiles::shortName(moved) +
              "), and this run's progress cannot be kept.",
          fromWriter);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m);
      backups.push_back(moved);
    }
    hasIdentity = true;
    disk = restored;
    keeping = true;
    if (!current) owner.values_ = restored;
    std::string kept = savefiles::shortName(moved);
    const std::string count = std::to_string(restored.size());
    const std::string ofAll = unreadable ? count + " of " + std::to_string(restored.size() + size_t(unreadable)) : count;
    const std::string missing = partial ? "; part of the file is missing" : "";
    if (restored.empty()) {
      say("saved progress " + path + " " + why + "; moved it to " + moved + " and started a new save",
          "Your saved progress could not be read. It was kept as " + kept + " and a new save was started.",
          fromWriter);
    } else {
      say("saved progress " + path + " " + why + "; moved it to " + moved + " and restored " + ofAll +
              " values from it into a new save" + missing,
          "Your saved progress was damaged and has been restored (" + ofAll + " values" + missing +
              "). The damaged file was kept as " + kept + ".",
          fromWriter);
    }
    dropMarker();
  }

  // ---- the journal
  // A -wal that is not the save's own is moved aside before SQLite can apply it.
  void setAsideForeignJournal() {
    savejournal::Verdict v = savejournal::inspect(path);
    if (!v.foreign) return;
    std::string moved, err;
    if (!savefiles::moveCompanionsAside(path, &moved, &err)) {
      say("saved progress " + path + ": its journal " + path + "-wal does not belong to it (" + v.why +
              ") and cannot be moved aside: " + err,
          "", false);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m);
      backups.push_back(moved + "-wal");
    }
    say("saved progress " + path + ": its journal does not belong to it (" + v.why + "); moved it to " + moved +
            "-wal and read the save without it",
        "A journal beside your save did not belong to it and was set aside as " + savefiles::shortName(moved) +
            "-wal; your save was read without it.",
        false);
  }

  // The save's mark: made once for a save from before it, and put in the file itself, so that
  // any journal found later can be checked against it.
  bool hasIdentity = false;

  // Every write transaction on the save starts here: each commit must carry the save's mark,
  // or a journal holding it would read as another program's after a kill (SaveJournal.h).
  Failure beginWrite() {
    if (Failure f = exec(db, "BEGIN IMMEDIATE;")) return f;
    if (hasIdentity) exec(db, kRaiseGeneration);  // a save without the table: nothing to raise
    return {};
  }

  void ensureIdentity() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'save_identity';", -1, &st, nullptr) == SQLITE_OK)
      hasIdentity = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (hasIdentity || exec(db, "BEGIN IMMEDIATE;")) return;
    if (exec(db, kCreateIdentity) || exec(db, "COMMIT;")) {
      exec(db, "ROLLBACK;");
      return;
    }
    hasIdentity = true;
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
  }

  Failure configure() {
    // WAL with full sync: a commit is on the disk when it returns, and readers never see half
    // of one. A save that is busy now keeps its journal mode; commits stay atomic in either.
    // In the browser a rollback journal instead: the save's files live in memory, WAL's shared
    // memory index buys nothing there, and a copy to IndexedDB taken in the middle of a
    // transaction would hold its journal, which rolls it back on the next start.
    Failure f = exec(db, kWriterThread ? "PRAGMA journal_mode=WAL;" : "PRAGMA journal_mode=DELETE;");
    if (f && !isBusy(f.code)) return f;
    return exec(db, "PRAGMA synchronous=FULL;");
  }

  // Converts an older or foreign-but-readable table to the current layout, in one
  // transaction, after a backup copy. The old table stays in the file as prefs_old.
  Failure convert(const Rows& rows) {
    if (Failure f = beginWrite()) return f;
    std::string oldName = "prefs_old";
    for (int n = 2;; ++n) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = ?;", -1, &st, nullptr);
      sqlite3_bind_text(st, 1, oldName.c_str(), -1, SQLITE_TRANSIENT);
      bool taken = sqlite3_step(st) == SQLITE_ROW;
      sqlite3_finalize(st);
      if (!taken) break;
      oldName = "prefs_old" + std::to_string(n);
    }
    std::string rename = "ALTER TABLE prefs RENAME TO " + oldName + ";";
    Failure f = exec(db, rename.c_str());
    if (!f) f = exec(db, kCreateTable);
    if (!f) f = insertAll(rows.values, false);
    if (!f) f = exec(db, "COMMIT;");
    if (f) exec(db, "ROLLBACK;");
    return f;
  }

  Failure insertAll(const std::map<std::string, Value>& values, bool counted) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?);", -1, &st,
                           nullptr) != SQLITE_OK)
      return failureOf(db, sqlite3_extended_errcode(db));
    Failure f;
    for (const auto& [k, v] : values) {
      if ((f = writeRow(st, k, v))) break;
      if (counted) countWrite();
    }
    sqlite3_finalize(st);
    return f;
  }

  void countWrite() {
    ++writes;
    if (crashAtWrite > 0 && writes == crashAtWrite) std::raise(SIGKILL);
  }

  void notKept(const std::string& line, const std::string& notice) {
    closeDb();
    say(line, notice, false);
  }

  void open() {
    std::error_code ec;
    auto parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    finishInterruptedRestore();
    openSave();
    if (keeping && db) ensureIdentity();
    if (!finishedRestore.empty()) {
      const std::string count = std::to_string(owner.values_.size());
      const std::string kept = savefiles::shortName(finishedRestore);
      say("saved progress " + path + ": finished restoring it after a kill cut the restore short; " + count +
              " values restored, the damaged file is kept as " + finishedRestore,
          owner.values_.empty()
              ? "Your saved progress could not be read. It was kept as " + kept + " and a new save was started."
              : "Your saved progress was damaged and has been restored (" + count + " values). The damaged file was kept as " +
                    kept + ".",
          false);
      dropMarker();
    }
  }

  void openSave() {
    std::error_code ec;
    auto status = fs::status(path, ec);
    const bool existed = fs::exists(status);
    if (std::string what = savepath::notAFile(status); !what.empty())
      return notKept("saved progress " + path + " " + what + "; it is left as it is and progress will not be kept this run",
                     "Your save's path is not a file: this run's progress will not be kept.");
    if (existed && !fs::is_regular_file(status))
      return setAside(fs::is_directory(status) ? "is a directory, not a save file" : "is not a save file", false,
                      nullptr);
    if (existed && !hasSqliteHeader()) return setAside("is damaged (it is not a SQLite file)", false, nullptr);
    if (existed) setAsideForeignJournal();

    // First a look without write access: a damaged save is then set aside exactly as it was
    // (a writing connection would checkpoint or drop its -wal on closing). A save this cannot
    // read (a crash left a journal only a writer may roll back; a directory where SQLite cannot
    // keep its index) is read by the writing connection below, or, when there is none, as the
    // file alone.
    TableLayout layout;
    Rows rows;
    bool inspected = false;
    auto busyNotice = [&](const Failure& f) {
      notKept("saved progress " + path + " is in use by another program (" + f.message +
                  "); progress will not be kept this run",
              "Your save is in use by another program: this run's progress will not be kept.");
    };
    if (existed) {
      Failure f = readSave(SQLITE_OPEN_READONLY, path, &layout, &rows);
      closeDb();
      if (f && isDamage(f.code)) return setAside("is damaged (" + f.message + ")", false, nullptr);
      if (f && isBusy(f.code)) return busyNotice(f);
      inspected = !f;
      if (!f && layout.kind == TableLayout::Foreign)
        return setAside("is not this game's save (" + layout.why + ")", false, nullptr);
    }

    // Then the writing connection.
    Failure f = openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path);
    if (!f) {
      sqlite3_busy_timeout(db, 1000);
      f = configure();
      if (!f && sqlite3_db_readonly(db, "main") == 1) f = {SQLITE_READONLY, "the file is read-only"};
    }
    if (f && !existed)
      return notKept("cannot create saved progress " + path + ": " + f.message + "; progress will not be kept this run",
                     "Progress cannot be saved here: this run's progress will not be kept.");
    if (f && !isBusy(f.code) && !inspected) {
      // Read-only, and only the file itself can be read: WAL commits SQLite cannot reach here
      // stay in their -wal, untouched.
      closeDb();
      layout = TableLayout();
      rows = Rows();
      Failure r = readSave(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "file:" + path + "?immutable=1", &layout, &rows);
      closeDb();
      if (r && isDamage(r.code)) {
        return notKept("saved progress " + path + " is damaged (" + r.message + ") and read-only; progress will not be kept",
                       "Your saved progress could not be read, and this run's progress cannot be kept.");
      }
      if (r)
        return notKept("cannot read saved progress " + path + ": " + r.message + "; progress will not be kept this run",
                       "Your saved progress could not be read, and this run's progress cannot be kept.");
    }
    if (!f && existed && !inspected) {
      if (Failure r = readSave(SQLITE_OPEN_READWRITE, path, &layout, &rows)) {
        if (isDamage(r.code)) return setAside("is damaged (" + r.message + ")", false, nullptr);
        if (isBusy(r.code)) return busyNotice(r);
        return notKept("cannot read saved progress " + path + ": " + r.message + "; progress will not be kept this run",
                       "Your saved progress could not be read, and this run's progress cannot be kept.");
      }
      if (layout.kind == TableLayout::Foreign) return setAside("is not this game's save (" + layout.why + ")", false, nullptr);
      sqlite3_busy_timeout(db, 1000);
      configure();
    }
    if (f && !isBusy(f.code)) {
      owner.values_ = std::move(rows.values);
      for (const auto& p : rows.problems) say("saved progress " + path + ": " + p, "", false);
      return notKept("saved progress " + path + " cannot be written (" + f.message + "); progress will not be kept this run",
                     "Your progress cannot be saved (the save is read-only): this run's progress will not be kept.");
    }
    // A save that another program is writing right now is still ours: the writer retries.
    switch (layout.kind) {
      case TableLayout::Missing:
        if (Failure c = exec(db, kCreateTable)) {
          if (isBusy(c.code)) return busyNotice(c);
          return notKept("cannot create saved progress " + path + ": " + c.message + "; progress will not be kept this run",
                         "Progress cannot be saved here: this run's progress will not be kept.");
        }
        break;
      case TableLayout::Convertible:
        backupCopy("converting it to the current layout (" + layout.why + ")", false);
        if (Failure c = convert(rows)) {
          owner.values_ = rows.values;
          if (isBusy(c.code)) return busyNotice(c);
          return notKept("saved progress " + path + " cannot be converted (" + c.message +
                             "); progress will not be kept this run",
                         "Your saved progress could not be converted, and this run's progress cannot be kept.");
        }
        break;
      case TableLayout::Current:
      case TableLayout::Foreign:
        break;
    }
    if (!rows.problems.empty()) {
      // The copy keeps the values as they are; until the game writes them again, the file does.
      const std::string copy = keepCopyFor(rows.problems, "some values cannot be read", false);
      say("saved progress " + path + ": " + joinProblems(rows.problems) + "; they read as absent",
          "Some of your saved progress could not be read" +
              (!copy.empty() ? "; a copy of the save was kept as " + savefiles::shortName(copy) + "."
                             : std::string(".")),
          false);
    }
    owner.values_ = rows.values;
    disk = std::move(rows.values);
    keeping = true;
  }

  bool hasSqliteHeader() const {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return true;  // unreadable: SQLite says why
    char head[16] = {};
    size_t n = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    // An empty file is a new save.
    return n == 0 || (n == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0);
  }

  // ---- the writer thread
  void start() {
    if (!keeping || !kWriterThread) return;
    thread = std::thread([this] { run(); });
  }

  // Takes the next job: one batch, one transaction (batches only merge while the save is
  // busy, see run()).
  bool next(Job* job) {
    std::unique_lock<std::mutex> lock(m);
    wake.wait(lock, [&] { return stopping || !jobs.empty(); });
    if (jobs.empty()) return false;
    *job = std::move(jobs.front());
    jobs.pop_front();
    working = true;
    return true;
  }

  static void merge(Writes* into, std::pair<std::string, Value> w) {
    for (auto& [k, v] : *into)
      if (k == w.first) {
        v = std::move(w.second);
        return;
      }
    into->push_back(std::move(w));
  }

  Failure land(const Job& job) {
    if (job.kind == Job::Backup) {
      keepCopyFor({job.damage}, "a value of the wrong kind was read", true);
      return {};
    }
    if (job.kind == Job::ForgetPending) {
      forgetPending();
      return {};
    }
    if (Failure f = beginWrite()) return f;
    Failure f;
    if (job.kind == Job::Clear) {
      f = exec(db, "DELETE FROM prefs;");
    } else {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?);", -1, &st,
                             nullptr) != SQLITE_OK) {
        f = failureOf(db, sqlite3_extended_errcode(db));
      } else {
        for (const auto& [k, v] : job.writes) {
          if ((f = writeRow(st, k, v))) break;
          countWrite();
        }
        sqlite3_finalize(st);
      }
    }
    if (!f) f = exec(db, "COMMIT;");
    if (f) exec(db, "ROLLBACK;");
    if (!f) {
      if (job.kind == Job::Clear) disk.clear();
      for (const auto& [k, v] : job.writes) disk[k] = v;
    }
    return f;
  }

  void run() {
    sqlite3_busy_timeout(db, 50);
    Job job;
    bool busyReported = false, troubleReported = false;
    Clock::time_point busySince{};
    while (next(&job)) {
      auto wait = std::chrono::milliseconds(20);
      for (;;) {
        Failure f = land(job);
        if (!f) {
          if (busyReported) say("saved progress " + path + " is free again; the queued progress was saved", "", true);
          busyReported = troubleReported = false;
          busySince = {};
          break;
        }
        if (isDamage(f.code)) {
          // Damaged under us: set it aside and write everything this run knows into a new save.
          auto current = disk;
          for (const auto& [k, v] : job.writes) current[k] = v;
          if (job.kind == Job::Clear) current.clear();
          setAside("was damaged while playing (" + f.message + ")", true, &current);
          break;
        }
        if (primary(f.code) == SQLITE_READONLY) {
          say("saved progress " + path + " became read-only (" + f.message + "); progress will not be kept",
              "Your progress cannot be saved any more (the save became read-only).", true);
          keeping = false;
          break;
        }
        const bool busy = isBusy(f.code);
        if (busy && busySince == Clock::time_point{}) busySince = Clock::now();
        if (busy && !busyReported && Clock::now() - busySince > std::chrono::seconds(2)) {
          say("saved progress " + path + " is in use by another program; progress is saved as soon as it is free",
              "Your save is in use by another program; progress will be saved when it is free.", true);
          busyReported = true;
        }
        if (!busy && !troubleReported) {
          say("cannot save progress to " + path + ": " + f.message + "; retrying",
              "Your progress could not be saved (" + f.message + "); the game keeps trying.", true);
          troubleReported = true;
        }
        std::unique_lock<std::mutex> lock(m);
        if (stopping && Clock::now() >= exitDeadline) {
          std::deque<Job> left;
          left.push_back(std::move(job));
          for (auto& j : jobs) left.push_back(std::move(j));
          jobs.clear();
          lock.unlock();
          keepInSideFile(left, f.message);
          keeping = false;
          break;
        }
        // Wait, but take newer batches along on the next try (still one transaction each).
        wake.wait_for(lock, wait);
        while (job.kind == Job::Write && !jobs.empty() && jobs.front().kind == Job::Write) {
          for (auto& w : jobs.front().writes) merge(&job.writes, std::move(w));
          jobs.pop_front();
        }
        wait = std::min(wait * 2, std::chrono::milliseconds(busy ? 250 : 1000));
      }
      std::lock_guard<std::mutex> lock(m);
      working = false;
      if (!keeping) jobs.clear();
      if (jobs.empty()) idle.notify_all();
      if (!keeping) break;
    }
    std::lock_guard<std::mutex> lock(m);
    working = false;
    idle.notify_all();
  }

  void queue(Job job) {
    if (!keeping) return;
    {
      std::lock_guard<std::mutex> lock(m);
      jobs.push_back(std::move(job));
    }
    if (!kWriterThread) return landHere();
    wake.notify_one();
  }

  // Without a writer thread: lands what is queued, one transaction per batch, in order. A
  // batch that fails for another reason than damage stays queued and is tried again with the
  // next one (or at flush and exit).
  bool troubleTold = false;
  void landHere() {
    while (keeping && !jobs.empty()) {
      Failure f = land(jobs.front());
      if (f && isDamage(f.code)) {
        auto current = disk;
        for (const auto& [k, v] : jobs.front().writes) current[k] = v;
        if (jobs.front().kind == Job::Clear) current.clear();
        jobs.pop_front();
        setAside("was damaged while playing (" + f.message + ")", true, &current);
        continue;
      }
      if (f && primary(f.code) == SQLITE_READONLY) {
        say("saved progress " + path + " became read-only (" + f.message + "); progress will not be kept",
            "Your progress cannot be saved any more (the save became read-only).", true);
        keeping = false;
        jobs.clear();
        break;
      }
      if (f) {
        if (!troubleTold)
          say("cannot save progress to " + path + ": " + f.message + "; retrying",
              "Your progress could not be saved (" + f.message + "); the game keeps trying.", true);
        troubleTold = true;
        break;
      }
      troubleTold = false;
      jobs.pop_front();
      browsersave::changed();
    }
  }

  bool flush(double seconds) {
    if (!kWriterThread) {
      landHere();
      return jobs.empty();
    }
    std::unique_lock<std::mutex> lock(m);
    return idle.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return jobs.empty() && !working; });
  }

  void stop(double exitWait) {
    {
      std::lock_guard<std::mutex> lock(m);
      stopping = true;
      exitDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(exitWait));
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    if (!kWriterThread) landHere();
    closeDb();
  }

  // ---- damage, limits and the side file (ValueLimits.h, SaveDamage.h, SaveSideFile.h)

  // Makes sure a copy of the save keeps each of `damages` before anything is written over
  // them: a copy made earlier (this run or another) for the same damage is enough. The copy
  // that keeps them, or "" when none could be made.
  std::string keepCopyFor(const std::vector<std::string>& damages, const std::string& why, bool fromWriter) {
    std::vector<std::string> fresh;
    std::string earlier;
    for (const auto& d : damages) {
      std::string kept = savedamage::keptIn(db, d);
      if (kept.empty()) fresh.push_back(d);
      else earlier = kept;
    }
    if (fresh.empty()) return earlier;
    if (!backedUp) backupCopy(why, fromWriter);
    if (!backedUp) return "";
    std::string copy;
    {
      std::lock_guard<std::mutex> lock(m);
      copy = backups.back();
    }
    savedamage::note(db, fresh, copy, hasIdentity ? kRaiseGeneration : nullptr);
    return copy;
  }

  // Lands the batches the last run kept in the side file, ahead of everything this run
  // writes, and gives the game their values at once.
  void adoptPending() {
    const std::string side = sidefile::pathFor(path);
    std::vector<sidefile::Batch> batches;
    std::string err;
    const sidefile::Read r = sidefile::read(side, &batches, &err);
    if (r == sidefile::Read::none) return;
    if (r == sidefile::Read::damaged) {
      std::string moved, why;
      if (savefiles::moveAside(side, &moved, &why)) {
        say("the progress kept in " + side + " cannot be read (" + err + "); nothing of it was applied; it was moved to " +
                moved,
            "Progress the game could not save when it last closed was damaged and not applied; it was kept as " +
                savefiles::shortName(moved) + ".",
            false);
      } else {
        say("the progress kept in " + side + " cannot be read (" + err + "); nothing of it was applied; it cannot be moved aside (" +
                why + ")",
            "Progress the game could not save when it last closed was damaged and not applied.", false);
      }
      return;
    }
    const size_t values = sidefile::valueCount(batches);
    if (!keeping) {
      say("saved progress " + path + " cannot be written this run; the " + std::to_string(values) +
              " values kept in " + side + " wait there for a later run",
          "", false);
      return;
    }
    for (auto& b : batches) {
      if (b.clear) {
        owner.values_.clear();
        jobs.push_back({Job::Clear, {}, {}});
        continue;
      }
      for (const auto& [k, v] : b.writes) owner.values_[k] = v;
      jobs.push_back({Job::Write, std::move(b.writes), {}});
    }
    jobs.push_back({Job::ForgetPending, {}, {}});
    say("saved progress " + path + ": saving the " + std::to_string(values) + " values the last run kept in " + side,
        "", false);
  }

  // The writer: the side file's batches have landed.
  void forgetPending() {
    const std::string side = sidefile::pathFor(path);
    std::string err;
    if (!sidefile::remove(side, &err)) {
      say("saved progress " + path + ": the values kept in " + side + " are saved, but " + err, "", true);
      return;
    }
    say("saved progress " + path + ": the values the last run kept in " + side + " are saved; it was removed",
        "The progress the game could not save when it last closed has now been saved.", true);
  }

  // The writer at exit: the save is still held, so what is queued goes to the side file.
  void keepInSideFile(const std::deque<Job>& left, const std::string& holdUp) {
    std::vector<sidefile::Batch> batches;
    for (const auto& j : left) {
      if (j.kind == Job::Clear) batches.push_back({true, {}});
      if (j.kind == Job::Write && !j.writes.empty()) batches.push_back({false, j.writes});
    }
    // A batch of the side file still queued rewrites it whole, with this run's after it.
    if (batches.empty()) return;
    const std::string side = sidefile::pathFor(path);
    const size_t values = sidefile::valueCount(batches);
    std::string err;
    if (sidefile::write(side, batches, &err)) {
      say("saved progress " + path + " could not be written before exit (" + holdUp + "); " + std::to_string(values) +
              " values in " + std::to_string(batches.size()) + (batches.size() == 1 ? " batch" : " batches") +
              " are kept in " + side +
              " and are saved at the next start",
          "", true);
    } else {
      say("saved progress " + path + ": " + std::to_string(values) + " values could not be saved (" + holdUp +
              ") nor kept in " + side + " (" + err + ")",
          "", true);
    }
  }

  // Takes every limited number into its range; the save keeps its values until the game
  // writes them, after a copy.
  void applyLimits() {
    auto clamps = limits.apply(&owner.values_);
    if (clamps.empty()) return;
    for (const auto& c : clamps)
      if (disk.count(c.key) && disk[c.key] == c.stored) disk[c.key] = c.read;
    std::vector<std::string> damages;
    for (const auto& c : clamps) damages.push_back(c.problem);
    const std::string line = "saved progress " + path + ": " + joinProblems(damages) + "; read as the nearest value in range";
    if (!keeping) {
      say(line, "Some saved values were out of range and have been corrected.", false);
      return;
    }
    const size_t copiesBefore = backups.size();
    const std::string copy = keepCopyFor(damages, "some values are out of range", false);
    const bool newCopy = backups.size() > copiesBefore;
    if (copy.empty()) {
      say(line, "Some saved values were out of range and have been corrected.", false);
    } else if (newCopy) {
      say(line, "Some saved values were out of range and have been corrected; a copy of the save was kept as " +
                    savefiles::shortName(copy) + ".",
          false);
    } else {
      // Told when the copy was made: the same damage is only logged.
      say(line + " (a copy keeping them is " + copy + ")", "", false);
    }
  }
};

SqlitePrefs::SqlitePrefs(const std::string& path, Log* log, const ValueLimits* limits)
    : store_(std::make_unique<Store>(*this, path, log)), path_(path), log_(log) {
  if (const char* k = std::getenv("BRICKHOP_CRASH_AT_WRITE"); k && *k) store_->crashAtWrite = std::atol(k);
  if (limits) store_->limits = *limits;
  if (const char* k = std::getenv("BRICKHOP_CRASH_AT_RESTORE"); k && *k) store_->crashAtRestoreStep = std::atol(k);
  store_->open();
  // Before anything reads the values: the last run's unsaved batches, then the ranges.
  store_->adoptPending();
  store_->applyLimits();
  store_->start();
}

SqlitePrefs::~SqlitePrefs() {
  store_->stop(exitWait_);
  // What the writer reported after the engine last looked goes to the terminal at least.
  for (const auto& r : takeReports())
    if (log_ && !r.log.empty()) log_->engine(r.log);
}

bool SqlitePrefs::isOpen() const { return store_->keeping; }

bool SqlitePrefs::flush(double seconds) { return store_->flush(seconds); }

std::vector<std::string> SqlitePrefs::backups() const {
  std::lock_guard<std::mutex> lock(store_->m);
  return store_->backups;
}

void SqlitePrefs::persist(const Writes& writes) { store_->queue({Store::Job::Write, writes, {}}); }

void SqlitePrefs::persistClear() { store_->queue({Store::Job::Clear, {}, {}}); }

void SqlitePrefs::wrongKindRead(const std::string& key, const Value& stored, const char* wanted) const {
  std::string line = "saved progress " + path_ + ": " + inQuotes(key) + " holds " + kindName(stored) + " (" +
                     describe(stored) + ") where " + wanted + " is read";
  if (log_) log_->engine(line);
  if (!store_->keeping) {
    report({"", "Some of your saved progress could not be read as expected."});
    return;
  }
  report({"", "Some of your saved progress could not be read as expected; a copy of the save was kept."});
  // The copy is made by the writer, before anything queued after this read lands.
  store_->queue({Store::Job::Backup, {}, line.substr(("saved progress " + path_ + ": ").size())});
}

std::string SqlitePrefs::defaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "brickhop" / "progress.db").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "brickhop" / "progress.db").string();
  return "progress.db";
}

}  // namespace bh
