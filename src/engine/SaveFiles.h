#pragma once
// Files of a SQLite save on disk: the main file with its -wal and -shm companions, and the
// numbered backups made of them ("progress.db.backup-1", "progress.db.backup-1-wal", ...).
// A backup name is never reused, so a second backup never overwrites the first, and the
// companions keep SQLite's naming, so a backup opens as a save with its newest commits.
#include <string>

namespace bh::savefiles {

// The companions SQLite keeps next to a save.
inline const char* const kCompanions[] = {"-wal", "-shm"};

// Moves `path` (a file or a directory) and its companions to the first free backup name;
// the new main path in *moved. False with *error when the main file could not be moved.
bool moveAside(const std::string& path, std::string* moved, std::string* error);

// Copies `path` and its companions to the first free backup name, leaving them in place.
bool copyAside(const std::string& path, std::string* copied, std::string* error);

// The first backup name ("PATH.backup-N") that is free for the file and its companions.
std::string freeBackupName(const std::string& path);

// Moves only the companions of `path` (its -wal and -shm) to the first free backup name,
// in *moved (the main path of that name, which stays free). False when none could be moved.
bool moveCompanionsAside(const std::string& path, std::string* moved, std::string* error);

// rename() that never replaces an existing target.
bool moveNoReplace(const std::string& from, const std::string& to, std::string* error);

// Writes `bytes` as the whole of `path` in one step (a temporary beside it, synced, renamed
// over it, the folder synced): a crash leaves the old file or the new one.
bool writeAtomically(const std::string& path, const std::string& bytes, std::string* error);

// Syncs the folder holding `path`, so that a rename or removal in it is on the disk.
bool syncFolder(const std::string& path);

// The file name without its directory, as messages for the player show it.
std::string shortName(const std::string& path);

}  // namespace bh::savefiles
