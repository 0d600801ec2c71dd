/*
 * Turns batches of unsaved progress into checked text and back, and moves that text to and from
 * disk. write has format build the whole text in memory before it touches a file; read takes the
 * whole file into memory and hands it to parse, which steps through it with one Cursor. Batches
 * reach the caller only after the end line's count and check sum match, so a failure part way
 * leaves the caller's list untouched. The functions keep no state between calls. write and remove
 * both finish with syncFolder, since a changed folder entry is durable only once the folder is
 * synced.
 */
#include "engine/SaveSideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace bh::sidefile {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "brickhop pending progress 1\n";
// Far beyond any batch the game writes; a bigger file is not one of ours.
constexpr size_t kMaxBytes = 16u << 20;

uint64_t checksum(const std::string& text, size_t length) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (size_t i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(text[i]);
    h *= 1099511628211ull;
  }
  return h;
}

// Always 16 digits with leading zeros, because parse compares the check sum as text: 0x1f becomes
// 000000000000001f.
std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// Reads the records of a side file in order; every method fails with a line number.
struct Cursor {
  const std::string& text;
  // Never passes text.size(): each step checks what is left before it moves. compare in literal
  // and the subtraction in bytes depend on that.
  size_t pos = 0;
  int line = 1;
  std::string* error;

  bool fail(const std::string& what) {
    *error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  // A mismatch moves nothing and sets no error, so parse can try one record kind after another at
  // the same place.
  bool literal(const char* s) {
    size_t n = std::strlen(s);
    if (text.compare(pos, n, s) != 0) return false;
    pos += n;
    return true;
  }
  bool space() { return pos < text.size() && text[pos] == ' ' ? (++pos, true) : fail("a space expected"); }
  bool endOfLine() {
    if (pos >= text.size() || text[pos] != '\n') return fail("the line goes on where it should end");
    ++pos;
    ++line;
    return true;
  }
  // Characters up to the next space or line end.
  std::string word() {
    size_t start = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '\n') ++pos;
    return text.substr(start, pos - start);
  }
  bool count(size_t limit, size_t* out) {
    std::string w = word();
    // Nine digits at most keep stoul from overflowing, and digits alone keep out the signs and
    // blanks it would accept.
    if (w.empty() || w.size() > 9 || w.find_first_not_of("0123456789") != std::string::npos)
      return fail("a count expected, found \"" + w + "\"");
    *out = std::stoul(w);
    if (*out > limit) return fail("a count of " + w + " is more than the file holds");
    return true;
  }
  bool bytes(size_t n, std::string* out) {
    if (text.size() - pos < n) return fail("the file ends inside a key or text");
    *out = text.substr(pos, n);
    pos += n;
    return true;
  }
  bool value(char kind, Prefs::Value* out) {
    if (kind == 's') {
      // The length comes first and the bytes are taken unread, so spaces and line ends inside a
      // string do not end it.
      size_t n;
      std::string s;
      if (!count(text.size(), &n) || !space() || !bytes(n, &s)) return false;
      *out = std::move(s);
      return true;
    }
    std::string w = word();
    errno = 0;
    char* end = nullptr;
    if (kind == 'i') {
      long long v = w.empty() ? 0 : std::strtoll(w.c_str(), &end, 10);
      // The empty word is tested first because `end` is still null then. strtoll reads 64 bits, so
      // a number beyond int is seen here and refused, not cut down.
      if (w.empty() || *end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return fail("an integer expected, found \"" + w + "\"");
      *out = static_cast<int>(v);
      return true;
    }
    float v = w.empty() ? 0 : std::strtof(w.c_str(), &end);
    // An overflow comes back as a huge value with ERANGE and is refused; a number too small for a
    // float may read as 0.
    if (w.empty() || *end || (errno == ERANGE && v != 0)) return fail("a float expected, found \"" + w + "\"");
    *out = v;
    return true;
  }
};

bool syncFolder(const std::string& path, std::string* error) {
  std::string dir = fs::path(path).parent_path().string();
  // A bare file name has no parent part; its folder is the current one.
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    *error = "cannot sync the folder " + dir + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

bool writeAll(int fd, const std::string& data) {
  for (size_t done = 0; done < data.size();) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    // A signal may interrupt a write before any byte went out, and a write may take only part of
    // the data; both go on from `done`.
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done += size_t(w);
  }
  return true;
}

}  // namespace

std::string pathFor(const std::string& savePath) { return savePath + ".pending"; }

// Each batch that is not a clear needs at least one write, and no key twice: parse refuses the
// whole file otherwise.
std::string format(const std::vector<Batch>& batches) {
  std::string out = kHeader;
  for (const auto& b : batches) {
    if (b.clear) {
      out += "clear\n";
      continue;
    }
    out += "batch " + std::to_string(b.writes.size()) + "\n";
    for (const auto& [key, value] : b.writes) {
      const std::string head = " " + std::to_string(key.size()) + " " + key + " ";
      if (auto* i = std::get_if<int>(&value)) {
        out += "i" + head + std::to_string(*i) + "\n";
      } else if (auto* f = std::get_if<float>(&value)) {
        char buf[64];
        // Hexadecimal loses no bits, so parse gets back the same float: 0.5 is written as 0x1p-1.
        std::snprintf(buf, sizeof buf, "%a", double(*f));
        out += "f" + head + buf + "\n";
      } else {
        const auto& s = std::get<std::string>(value);
        out += "s" + head + std::to_string(s.size()) + " " + s + "\n";
      }
    }
  }
  // The check sum covers all that stands before "end ", the same stretch parse measures with
  // recordStart.
  const size_t body = out.size();
  return out + "end " + std::to_string(batches.size()) + " " + hex(checksum(out, body)) + "\n";
}

bool parse(const std::string& text, std::vector<Batch>* batches, std::string* error) {
  Cursor c{text, 0, 1, error};
  if (!c.literal(kHeader)) return c.fail("not a pending progress file (its first line is not \"" +
                                         std::string(kHeader, std::strlen(kHeader) - 1) + "\")");
  // The header literal includes its line end, so endOfLine did not count this line.
  ++c.line;
  std::vector<Batch> out;
  for (;;) {
    const size_t recordStart = c.pos;
    if (c.literal("end ")) {
      size_t n;
      if (!c.count(text.size(), &n) || !c.space()) return false;
      std::string sum = c.word();
      if (!c.endOfLine()) return false;
      if (c.pos != text.size()) return c.fail("more follows the end line");
      if (n != out.size())
        return c.fail("it says " + std::to_string(n) + " batches, but holds " + std::to_string(out.size()));
      if (sum != hex(checksum(text, recordStart))) return c.fail("the check sum does not match: the file was changed");
      *batches = std::move(out);
      return true;
    }
    if (c.literal("clear")) {
      if (!c.endOfLine()) return false;
      out.push_back({true, {}});
      continue;
    }
    if (!c.literal("batch ")) {
      if (c.pos >= text.size()) return c.fail("the file ends before its end line (it was cut short)");
      return c.fail("a batch, clear or end line expected");
    }
    size_t n;
    // A value line takes more than 4 bytes, so a 400-byte file cannot hold over 100 of them, and a
    // wild count is refused before the loop.
    if (!c.count(text.size() / 4, &n) || !c.endOfLine()) return false;
    Batch b;
    for (size_t i = 0; i < n; ++i) {
      if (c.pos >= text.size()) return c.fail("the file ends inside a batch");
      const char kind = text[c.pos++];
      if (kind != 'i' && kind != 'f' && kind != 's') return c.fail("a value line (i, f or s) expected");
      size_t keyLength;
      std::string key;
      Prefs::Value value;
      if (!c.space() || !c.count(text.size(), &keyLength) || !c.space() || !c.bytes(keyLength, &key) || !c.space() ||
          !c.value(kind, &value) || !c.endOfLine())
        return false;
      for (const auto& w : b.writes)
        if (w.first == key) return c.fail("\"" + key + "\" is written twice in one batch");
      b.writes.emplace_back(std::move(key), std::move(value));
    }
    if (b.writes.empty()) return c.fail("an empty batch");
    out.push_back(std::move(b));
  }
}

bool write(const std::string& path, const std::vector<Batch>& batches, std::string* error) {
  const std::string tmp = path + ".tmp";
  const std::string text = format(batches);
  // O_TRUNC empties a temporary file left by an earlier run; O_NOFOLLOW makes the open fail when a
  // symbolic link stands at that name.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  // The data must be on disk before the rename. Otherwise a crash could leave the final name on a
  // file whose contents never arrived.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // close and unlink may change errno, so the reason is kept first.
  const int err = errno;
  ::close(fd);
  if (!ok) {
    *error = "cannot write " + tmp + ": " + std::strerror(err);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    *error = "cannot move " + tmp + " to " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // On false from here the new file already stands at `path`; only its survival of a crash is
  // uncertain.
  return syncFolder(path, error);
}

Read read(const std::string& path, std::vector<Batch>* batches, std::string* error) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link is not a regular file here. The kind is
  // checked before the open because opening a FIFO to read would wait for a writer.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Read::none;
    *error = std::strerror(errno);
    return Read::damaged;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = "it is not a regular file";
    return Read::damaged;
  }
  if (size_t(st.st_size) > kMaxBytes) {
    *error = "it is " + std::to_string(st.st_size) + " bytes, more than a pending progress file holds";
    return Read::damaged;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return Read::damaged;
  }
  std::string text;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::strerror(errno);
      ::close(fd);
      return Read::damaged;
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
    // The size is checked again because the file may have grown since lstat.
    if (text.size() > kMaxBytes) {
      *error = "it is more than a pending progress file holds";
      ::close(fd);
      return Read::damaged;
    }
  }
  ::close(fd);
  return parse(text, batches, error) ? Read::ok : Read::damaged;
}

bool remove(const std::string& path, std::string* error) {
  // A file already gone counts as removed, and the folder is still synced, which also settles an
  // unlink whose sync failed before.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    *error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
  }
  return syncFolder(path, error);
}

// A clear without writes adds nothing, so 0 does not mean that there is nothing to land.
size_t valueCount(const std::vector<Batch>& batches) {
  size_t n = 0;
  for (const auto& b : batches) n += b.writes.size();
  return n;
}

}  // namespace bh::sidefile
