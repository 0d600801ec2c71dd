/*
 * Turns the raw bytes of a SQLite file into rows without calling SQLite. Image holds the bytes and
 * hands out pages, an overlaid page before the file's own; load must come first, since it drops
 * earlier overlays and sets the page size the other calls depend on. readTable sends a Walker down
 * the b-tree from a root, which joins each leaf cell's payload with its overflow pages and has
 * decodeRecord split it into columns. Damage costs only the cell or subtree it is found in, and
 * the walk goes on with the next. readSchema is the same walk from page 1.
 */
#include "engine/SavePages.h"

#include <cstring>
#include <set>

namespace bh::savepages {

namespace {

uint32_t be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A SQLite varint at p (at most 9 bytes, none past end); false when it runs past the end.
bool varint(const unsigned char*& p, const unsigned char* end, uint64_t* out) {
  uint64_t v = 0;
  for (int i = 0; i < 9; ++i) {
    if (p >= end) return false;
    unsigned char b = *p++;
    // The first eight bytes give 7 bits each and the ninth all 8, which makes 64. The bytes 0x81
    // 0x00 read as 1 << 7 | 0 = 128.
    if (i == 8) {
      *out = v << 8 | b;
      return true;
    }
    v = v << 7 | (b & 0x7f);
    if (!(b & 0x80)) {
      *out = v;
      return true;
    }
  }
  return false;
}

// Bytes a serial type's value takes.
bool serialSize(uint64_t type, uint64_t* size) {
  // Types 8 and 9 are the constants 0 and 1 and take no body bytes. From 12 on the type holds the
  // length: 18 is a blob and 19 a text, both of 3 bytes.
  static const uint64_t fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (type < 10) {
    *size = fixed[type];
    return true;
  }
  if (type < 12) return false;  // reserved
  *size = (type - 12) / 2;
  return true;
}

// Walks the header's types and the body's values in step. *out is set only when every column fits,
// so a failed record leaves it as it was.
bool decodeRecord(const std::string& payload, Record* out) {
  auto* p = reinterpret_cast<const unsigned char*>(payload.data());
  auto* end = p + payload.size();
  const unsigned char* h = p;
  uint64_t headerSize;
  if (!varint(h, end, &headerSize) || headerSize > payload.size() || headerSize < 1) return false;
  const unsigned char* headerEnd = p + headerSize;
  const unsigned char* body = headerEnd;
  Record rec;
  while (h < headerEnd) {
    uint64_t type, size;
    if (!varint(h, headerEnd, &type) || !serialSize(type, &size)) return false;
    if (size > uint64_t(end - body)) return false;
    Column c;
    if (type == 0) {
      c.type = Column::Null;
    } else if (type <= 6) {
      c.type = Column::Integer;
      // Starting from all ones keeps short negative numbers negative: the single byte 0xFF gives
      // -1, not 255. The size check above guarantees that body[0] exists.
      uint64_t v = (body[0] & 0x80) ? ~uint64_t(0) : 0;  // sign-extended
      for (uint64_t i = 0; i < size; ++i) v = v << 8 | body[i];
      c.integer = int64_t(v);
    } else if (type == 7) {
      c.type = Column::Float;
      uint64_t v = 0;
      for (int i = 0; i < 8; ++i) v = v << 8 | body[i];
      std::memcpy(&c.real, &v, sizeof v);
    } else if (type == 8 || type == 9) {
      c.type = Column::Integer;
      c.integer = int64_t(type - 8);
    } else {
      c.type = type % 2 ? Column::Text : Column::Blob;
      c.bytes.assign(reinterpret_cast<const char*>(body), size_t(size));
    }
    body += size;
    rec.push_back(std::move(c));
  }
  *out = std::move(rec);
  return true;
}

struct Walker {
  const Image& image;
  TableRows out;
  std::set<uint32_t> seen;

  // A table leaf cell at `cell` of a page ending at `end`: its record, overflow chain followed.
  bool leafCell(const unsigned char* cell, const unsigned char* end, Record* rec) {
    uint64_t payloadSize, rowid;
    if (!varint(cell, end, &payloadSize) || !varint(cell, end, &rowid)) return false;
    const uint64_t u = image.usableSize();
    const uint64_t maxLocal = u - 35, minLocal = (u - 12) * 32 / 255 - 23;
    uint64_t local = payloadSize;
    // A payload too long for the page keeps a part here, chosen so the overflow pages come out
    // full if that part fits. With u = 4096 (maxLocal 4061, minLocal 489), 5000 bytes give k = 489
    // + 4511 % 4092 = 908, and the other 4092 fill one overflow page exactly. For 4500 bytes k is
    // 4500, over the limit, so 489 stay.
    if (payloadSize > maxLocal) {
      uint64_t k = minLocal + (payloadSize - minLocal) % (u - 4);
      local = k <= maxLocal ? k : minLocal;
    }
    if (local > uint64_t(end - cell)) return false;
    std::string payload(reinterpret_cast<const char*>(cell), size_t(local));
    if (local < payloadSize) {
      if (uint64_t(end - cell) < local + 4) return false;
      uint32_t next = be32(cell + local);
      std::set<uint32_t> chain;
      // The payload size comes from the file and may be nonsense. The loop still ends, because a
      // page that is absent or already in the chain fails the cell.
      while (payload.size() < payloadSize) {
        const unsigned char* page = next ? image.page(next) : nullptr;
        if (!page || !chain.insert(next).second) return false;
        size_t take = size_t(std::min<uint64_t>(u - 4, payloadSize - payload.size()));
        payload.append(reinterpret_cast<const char*>(page + 4), take);
        next = be32(page);
      }
    }
    return decodeRecord(payload, rec);
  }

  void walk(uint32_t number, int depth) {
    const unsigned char* page = image.page(number);
    // `seen` spans the whole walk, so a page reached twice is read once and a loop in damaged
    // pointers cannot repeat rows or recurse for ever.
    if (!page || depth > 20 || !seen.insert(number).second) {
      ++out.missingPages;
      return;
    }
    const unsigned char* end = page + image.usableSize();
    const unsigned char* head = page + (number == 1 ? 100 : 0);
    const unsigned char type = head[0];
    if (type != 0x0D && type != 0x05) {
      ++out.missingPages;  // not a table page: overwritten or never ours
      return;
    }
    const uint32_t headerSize = type == 0x0D ? 8 : 12;
    const uint32_t cells = be16(head + 3);
    const unsigned char* pointers = head + headerSize;
    if (pointers + 2 * size_t(cells) > end) {
      ++out.missingPages;
      return;
    }
    for (uint32_t i = 0; i < cells; ++i) {
      const uint32_t offset = be16(pointers + 2 * i);
      // Offsets count from the start of the page, on page 1 too, where the b-tree header sits
      // behind the 100 bytes of the file header. A cell cannot begin inside the pointer array or
      // the reserved tail.
      if (offset < (pointers - page) + 2 * cells || offset >= image.usableSize()) {
        ++out.unreadable;
        continue;
      }
      const unsigned char* cell = page + offset;
      if (type == 0x05) {
        if (end - cell < 4) continue;
        walk(be32(cell), depth + 1);
      } else {
        Record rec;
        if (leafCell(cell, end, &rec)) out.rows.push_back(std::move(rec));
        else ++out.unreadable;
      }
    }
    // The rightmost child holds the largest rowids and has its pointer in the page header, not in
    // a cell. Walking it last keeps the rows in rowid order.
    if (type == 0x05) walk(be32(head + 8), depth + 1);
  }
};

}  // namespace

uint32_t pageSizeOf(const unsigned char* header) {
  uint32_t size = be16(header + 16);
  if (size == 1) size = 65536;
  if (size < 512 || size > 65536 || (size & (size - 1))) return 0;
  return size;
}

bool Image::load(std::string fileBytes) {
  bytes_ = std::move(fileBytes);
  overlays_.clear();
  pageSize_ = usable_ = 0;
  // The 16 bytes compared include the literal's closing NUL, which is part of the magic.
  if (bytes_.size() < 100 || std::memcmp(bytes_.data(), "SQLite format 3", 16) != 0) return false;
  auto* h = reinterpret_cast<const unsigned char*>(bytes_.data());
  pageSize_ = pageSizeOf(h);
  // At least 480 bytes must stay usable, so a 512-byte page may reserve 32 at most. The
  // subtractions from the usable size in leafCell rely on this.
  if (!pageSize_ || h[20] > pageSize_ - 480) {
    pageSize_ = 0;
    return false;
  }
  usable_ = pageSize_ - h[20];
  return true;
}

// The pointer leads into the image's own storage: do not keep it across a load or an overlay of
// the same page.
const unsigned char* Image::page(uint32_t number) const {
  if (number == 0 || !pageSize_) return nullptr;
  if (auto it = overlays_.find(number); it != overlays_.end())
    return reinterpret_cast<const unsigned char*>(it->second.data());
  const uint64_t start = uint64_t(number - 1) * pageSize_;
  if (start + pageSize_ > bytes_.size()) return nullptr;
  return reinterpret_cast<const unsigned char*>(bytes_.data() + start);
}

void Image::overlay(uint32_t number, std::string bytes) {
  if (bytes.size() == pageSize_) overlays_[number] = std::move(bytes);
}

TableRows readTable(const Image& image, uint32_t root) {
  Walker w{image, {}, {}};
  w.walk(root, 0);
  return std::move(w.out);
}

// Splits at the commas outside inner parentheses and takes the first word of each part. "t(a INT,
// b DECIMAL(10,2), PRIMARY KEY(a))" gives a and b: the comma in (10,2) is at depth 1.
std::vector<std::string> columnNames(const std::string& sql) {
  std::vector<std::string> names;
  size_t open = sql.find('('), close = sql.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return names;
  int depth = 0;
  std::string part;
  auto finish = [&] {
    size_t a = part.find_first_not_of(" \t\r\n");
    if (a != std::string::npos) {
      size_t b = part.find_first_of(" \t\r\n", a);
      std::string name = part.substr(a, b == std::string::npos ? std::string::npos : b - a);
      if (name.size() >= 2 && (name[0] == '"' || name[0] == '`' || name[0] == '[')) name = name.substr(1, name.size() - 2);
      // Table constraints are not columns.
      std::string upper;
      for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
      if (upper != "PRIMARY" && upper != "UNIQUE" && upper != "CHECK" && upper != "FOREIGN" && upper != "CONSTRAINT")
        names.push_back(name);
    }
    part.clear();
  };
  for (size_t i = open + 1; i < close; ++i) {
    char c = sql[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) finish();
    else part += c;
  }
  finish();
  return names;
}

std::map<std::string, Table> readSchema(const Image& image) {
  std::map<std::string, Table> tables;
  // sqlite_master: type, name, tbl_name, rootpage, sql
  for (const Record& r : readTable(image, 1).rows) {
    // Skips indexes, views and triggers, and tables without a root page of their own, such as
    // virtual ones, whose rootpage is 0.
    if (r.size() < 5 || r[0].type != Column::Text || r[0].bytes != "table" || r[1].type != Column::Text ||
        r[3].type != Column::Integer || r[3].integer <= 0 || r[3].integer > UINT32_MAX)
      continue;
    tables[r[1].bytes] = {uint32_t(r[3].integer), r[4].type == Column::Text ? columnNames(r[4].bytes)
                                                                              : std::vector<std::string>{}};
  }
  return tables;
}

}  // namespace bh::savepages
