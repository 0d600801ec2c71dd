#include "engine/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/SavePages.h"

namespace bh::savejournal {

namespace {

constexpr size_t kReadLimit = 64u << 20;  // a save is a few pages; anything this big is not ours
constexpr uint32_t kMagicLittle = 0x377f0682, kMagicBig = 0x377f0683, kVersion = 3007000;

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.append(buf, size_t(in.gcount()));
    if (bytes.size() > kReadLimit) return std::nullopt;
  }
  return bytes;
}

// The journal's running checksum over `n` bytes (a multiple of 8), words in the byte order
// the magic names.
void checksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t* s1, uint32_t* s2) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint32_t x0, x1;
    if (bigEndian) {
      x0 = be32(p + i);
      x1 = be32(p + i + 4);
    } else {
      x0 = uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
      x1 = uint32_t(p[i + 4]) | uint32_t(p[i + 5]) << 8 | uint32_t(p[i + 6]) << 16 | uint32_t(p[i + 7]) << 24;
    }
    *s1 += x0 + *s2;
    *s2 += x1 + *s1;
  }
}

struct Frame {
  uint32_t page;
  size_t offset;  // of its page image in the journal
};

// The save's mark as a page image holds it.
struct Mark {
  std::string id;
  int64_t generation = 0;
};

std::optional<Mark> markIn(const savepages::Image& image, uint32_t root) {
  auto rows = savepages::readTable(image, root).rows;
  if (rows.size() != 1 || rows[0].size() < 2 || rows[0][0].type != savepages::Column::Text ||
      rows[0][1].type != savepages::Column::Integer)
    return std::nullopt;
  return Mark{rows[0][0].bytes, rows[0][1].integer};
}

// Another program has the save open right now: SQLite's connections hold a shared lock on the
// -shm's "dead man switch" byte (128, after the eight locks of the index) for as long as they
// are open. Its journal is live, being written, and not ours to judge.
bool openElsewhere(const std::string& path) {
  int fd = ::open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 128;
  lock.l_len = 1;
  const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace

Verdict inspect(const std::string& path) {
  Verdict v;
  if (openElsewhere(path)) return v;
  auto wal = readFile(path + "-wal");
  if (!wal || wal->empty()) return v;
  auto dbBytes = readFile(path);
  savepages::Image db;
  if (!dbBytes || !db.load(std::move(*dbBytes))) return v;  // the save's own checks say what is wrong

  auto* w = reinterpret_cast<const unsigned char*>(wal->data());
  if (wal->size() < 32) return {true, "it is too short to be a journal", 0};
  const uint32_t magic = be32(w);
  if ((magic != kMagicLittle && magic != kMagicBig) || be32(w + 4) != kVersion)
    return {true, "it is not a SQLite journal", 0};
  const bool bigEndian = magic == kMagicBig;
  uint32_t s1 = 0, s2 = 0;
  checksum(w, 24, bigEndian, &s1, &s2);
  if (s1 != be32(w + 24) || s2 != be32(w + 28)) return {true, "its header checksum is wrong", 0};
  const uint32_t pageSize = be32(w + 8);
  if (pageSize != db.pageSize())
    return {true, "its pages are " + std::to_string(pageSize) + " bytes, the save's " + std::to_string(db.pageSize()), 0};

  // The frames SQLite would apply, commit by commit.
  std::vector<std::vector<Frame>> commits;
  std::vector<Frame> open;
  for (size_t at = 32; at + 24 + pageSize <= wal->size(); at += 24 + pageSize) {
    const unsigned char* f = w + at;
    if (be32(f + 8) != be32(w + 16) || be32(f + 12) != be32(w + 20)) break;  // an older run of the journal
    checksum(f, 8, bigEndian, &s1, &s2);
    checksum(f + 24, pageSize, bigEndian, &s1, &s2);
    if (s1 != be32(f + 16) || s2 != be32(f + 20) || be32(f) == 0) break;
    open.push_back({be32(f), at + 24});
    if (be32(f + 4) != 0) commits.push_back(std::move(open)), open.clear();
  }
  v.commits = int(commits.size());
  if (commits.empty()) return v;  // SQLite applies nothing from it

  auto schema = savepages::readSchema(db);
  auto table = schema.find(kIdentityTable);
  if (table == schema.end()) return v;  // a save from before the mark: nothing to compare
  const uint32_t root = table->second.root;
  auto own = markIn(db, root);
  if (!own) return v;

  std::optional<int64_t> first, last;
  for (const auto& commit : commits) {
    const Frame* markFrame = nullptr;
    for (const auto& f : commit)
      if (f.page == root) markFrame = &f;
    if (!markFrame) return {true, "a commit in it does not carry this save's mark", v.commits};
    db.overlay(root, wal->substr(markFrame->offset, pageSize));
    auto mark = markIn(db, root);
    if (!mark || mark->id != own->id) return {true, "it belongs to another save", v.commits};
    if (last && mark->generation != *last + 1)
      return {true, "its commits do not follow one another", v.commits};
    if (!first) first = mark->generation;
    last = mark->generation;
  }
  if (own->generation < *first - 1 || own->generation > *last)
    return {true, "it is a stale journal of this save (the save is at " + std::to_string(own->generation) +
                      ", the journal holds " + std::to_string(*first) + " to " + std::to_string(*last) + ")",
            v.commits};
  return v;
}

}  // namespace bh::savejournal
