#pragma once
// Which damage in a save already has a copy: a small table in the save itself, one row per
// damaged value ("\"coins\" holds -500, outside 0 to 9999999") naming the backup that keeps
// it. A save whose damage stays until the game writes the key again is then copied once, not
// on every start; damage of a new kind (another key, another value) gets its own copy.
//
// The table lives in the save so it travels with it: a save moved aside or restored by hand
// brings its own record, and a new save starts without one.
#include <string>
#include <vector>

struct sqlite3;

namespace bh::savedamage {

// The backup that already keeps `damage`, or "" (none, or the save has no record).
std::string keptIn(sqlite3* db, const std::string& damage);

// Notes that `backup` keeps each of `damages`, in one transaction; false when the save could
// not take it (the next start then makes another copy, which loses nothing).
// `alsoInTransaction`: SQL every write transaction on the save must carry (its journal mark).
bool note(sqlite3* db, const std::vector<std::string>& damages, const std::string& backup,
          const char* alsoInTransaction = nullptr);

}  // namespace bh::savedamage
