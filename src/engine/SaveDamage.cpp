/*
 * Looks up and records damage rows over a connection that the caller opens and keeps. The lookup
 * leaves the save unchanged; the write creates the table when needed, in the same transaction as
 * its rows. Both go by the exact damage text, so another value under the same key is a new row.
 */
#include "engine/SaveDamage.h"

#include <sqlite3.h>

namespace bh::savedamage {

std::string keptIn(sqlite3* db, const std::string& damage) {
  if (!db) return "";
  sqlite3_stmt* st = nullptr;
  // A save without the table has no damage on record: the statement does not prepare.
  if (sqlite3_prepare_v2(db, "SELECT backup FROM kept_damage WHERE damage = ?;", -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return "";
  }
  sqlite3_bind_text(st, 1, damage.c_str(), int(damage.size()), SQLITE_TRANSIENT);
  std::string backup;
  if (sqlite3_step(st) == SQLITE_ROW) {
    // The text belongs to the statement, so it is copied before the finalize below frees it.
    auto* b = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    backup = b ? b : "";
  }
  sqlite3_finalize(st);
  return backup;
}

bool note(sqlite3* db, const std::vector<std::string>& damages, const std::string& backup, const char* alsoInTransaction) {
  if (!db || damages.empty()) return false;
  // Takes the write lock up front, so a locked save fails here with nothing changed. It also fails
  // when the connection is already in a transaction.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  if ((alsoInTransaction && sqlite3_exec(db, alsoInTransaction, nullptr, nullptr, nullptr) != SQLITE_OK) ||
      sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kept_damage(damage TEXT PRIMARY KEY NOT NULL, backup TEXT NOT NULL);",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kept_damage(damage, backup) VALUES(?, ?);", -1, &st,
                               nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < damages.size(); ++i) {
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, damages[i].c_str(), int(damages[i].size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, backup.c_str(), int(backup.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(st);
  ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  // A COMMIT that fails can leave the transaction open; rolling back frees the connection for
  // later use.
  if (!ok) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  return ok;
}

}  // namespace bh::savedamage
