#pragma once
// Whether the -wal beside a save belongs to it, decided before SQLite opens the save (SQLite
// would apply any journal whose own header and checksums are sound, whoever wrote it).
//
// Sound frames alone do not tie a journal to a file: a -wal copied from another save, or one
// left beside a save put back by hand, reads just as well. So every save carries a mark of its
// own, the table save_identity: a random id made with the save and a generation that every
// transaction the game commits raises by one. Each commit in a journal therefore carries the
// page of that table, and the journal belongs to the save when
//   - its header is a WAL header (magic, version, checksum) for pages of the save's size,
//   - every commit SQLite would apply (frames whose salts match the header, checksums chained
//     without a break, up to the last commit frame) holds the save's id,
//   - their generations follow one another, and the save's own generation lies where that run
//     of commits starts or inside it (a checkpoint may have copied some of them already).
// A journal of another save fails the id, a stale journal of this save the generation. A save
// made before the mark existed cannot be told apart and keeps its journal, as before. (On a
// clean exit SQLite's last connection checkpoints the journal into the save and deletes it, so
// a journal found at start is a kill's, another program's, or one that does not belong.)
#include <string>

namespace bh::savejournal {

inline const char* const kIdentityTable = "save_identity";

struct Verdict {
  bool foreign = false;
  std::string why;  // why it does not belong, for the log
  int commits = 0;  // the commits SQLite would apply from it
};

// Inspects `path`-wal against `path`. Not foreign when there is no journal, when it holds
// nothing SQLite would apply, when the save itself cannot be read page by page, or when
// another program has the save open (its journal is live).
Verdict inspect(const std::string& path);

}  // namespace bh::savejournal
