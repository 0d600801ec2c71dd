/*
 * Moves, copies and replaces save files with POSIX calls, reporting failure as false. The backup
 * functions take one number from firstFreeName and use it for the main file and its companions,
 * then go through renameNoReplace or copyNoReplace, which refuse a target they find in place. Only
 * writeAtomically replaces its target. Nothing is remembered between calls, and the moves do not
 * sync the folder: a caller that needs the new names on disk calls syncFolder afterwards.
 */
#include "engine/SaveFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bh::savefiles {

namespace fs = std::filesystem;

namespace {

// Looks at the link itself, so a dangling symlink still counts as a taken name.
bool exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The first N whose backup name and companions are all free.
std::string firstFreeName(const std::string& path) {
  // A leftover companion blocks its number too: with only "progress.db.backup-1-wal" on disk, the
  // result is "progress.db.backup-2". Otherwise SQLite could pair the old -wal with the new
  // backup.
  for (int n = 1;; ++n) {
    std::string name = path + ".backup-" + std::to_string(n);
    bool free = !exists(name);
    for (const char* c : kCompanions) free = free && !exists(name + c);
    if (free) return name;
  }
}

// rename() that fails instead of replacing an existing target.
bool renameNoReplace(const std::string& from, const std::string& to, std::string* error) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two codes mean the kernel or file system lacks the flag, so the plain rename below is
  // tried. Any other error, such as an existing target, is final.
  if (errno != EINVAL && errno != ENOSYS) {
    *error = std::strerror(errno);
    return false;
  }
#endif
  // A file system without no-replace renames: the name was checked free just before.
  if (exists(to)) {
    *error = to + " already exists";
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool copyNoReplace(const std::string& from, const std::string& to, std::string* error) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *error = "cannot read " + from + ": " + std::strerror(errno);
    return false;
  }
  // O_EXCL fails on an existing name, so the unlink at the end can only remove a file this call
  // created.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    *error = "cannot create " + to + ": " + std::strerror(errno);
    ::close(in);
    return false;
  }
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "cannot read " + from + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    // A write may take less than asked: if 40000 of 65536 bytes go out, the next round sends the
    // remaining 25536.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        *error = "cannot write " + to + ": " + std::strerror(errno);
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  // The copy is what protects the old progress: it must be on the disk before anything is
  // written over the original.
  if (ok && ::fsync(out) != 0) {
    *error = "cannot write " + to + ": " + std::strerror(errno);
    ok = false;
  }
  ::close(out);
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

bool moveAside(const std::string& path, std::string* moved, std::string* error) {
  std::string name = firstFreeName(path);
  if (!renameNoReplace(path, name, error)) return false;
  // The -wal holds the newest commits: it travels with its file (as does the -shm index).
  for (const char* c : kCompanions)
    if (exists(path + c)) {
      std::string ignored;
      renameNoReplace(path + c, name + c, &ignored);
    }
  *moved = name;
  return true;
}

// The main file is copied first, then each companion present, each synced before the next starts.
// *copied is set only once all of them succeeded.
bool copyAside(const std::string& path, std::string* copied, std::string* error) {
  std::string name = firstFreeName(path);
  if (!copyNoReplace(path, name, error)) return false;
  for (const char* c : kCompanions)
    if (exists(path + c) && !copyNoReplace(path + c, name + c, error)) return false;
  *copied = name;
  return true;
}

// Only looks at the disk and reserves nothing, so a later move to this name can still be refused.
std::string freeBackupName(const std::string& path) { return firstFreeName(path); }

bool moveCompanionsAside(const std::string& path, std::string* moved, std::string* error) {
  std::string name = firstFreeName(path);
  bool any = false;
  for (const char* c : kCompanions)
    if (exists(path + c)) {
      if (!renameNoReplace(path + c, name + c, error)) return false;
      any = true;
    }
  // Having no companion gives false with this message, though no rename failed.
  if (!any) *error = "there is no journal";
  *moved = name;
  return any;
}

bool moveNoReplace(const std::string& from, const std::string& to, std::string* error) {
  return renameNoReplace(from, to, error);
}

bool syncFolder(const std::string& path) {
  // A bare "progress.db" has an empty parent, so the current directory is opened instead.
  std::string dir = fs::path(path).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool writeAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  // Being in the same folder keeps the rename within one file system, where it replaces the target
  // in one step. A leftover temporary is truncated and reused.
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) ok = false;
    else done += size_t(w);
  }
  // The bytes must reach the disk before the rename, or a crash could leave the final name on
  // incomplete content.
  ok = ok && ::fsync(fd) == 0;
  if (!ok) *error = "cannot write " + temp + ": " + std::strerror(errno);
  ::close(fd);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    *error = "cannot rename " + temp + ": " + std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  // When only the folder sync fails, the result is false although `path` already holds the new
  // bytes.
  return ok && syncFolder(path);
}

std::string shortName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace bh::savefiles
