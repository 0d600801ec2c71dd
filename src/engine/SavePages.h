#pragma once
// Reading a SQLite file's table rows straight from its pages, for a save SQLite itself refuses
// (cut short, a damaged page elsewhere in the file). It follows the file format: the 100-byte
// header (page size at offset 16, reserved bytes at 20), table b-tree pages (interior 0x05,
// leaf 0x0D), each cell's varint payload with its overflow chain, and the record header of
// serial types. Every row whose cell and payload lie whole in the file is read; what is not
// is counted, never guessed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bh::savepages {

// One column of a record, as the serial type stored it.
struct Column {
  enum Type { Null, Integer, Float, Text, Blob } type = Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // Text and Blob
};
using Record = std::vector<Column>;

// The pages of a file: its bytes, with page images laid over them (a journal's newer ones).
class Image {
 public:
  // False when the bytes do not start with a SQLite header of a sound page size.
  bool load(std::string fileBytes);
  uint32_t pageSize() const { return pageSize_; }
  uint32_t usableSize() const { return usable_; }
  // A page whole in the file (or laid over it); nullptr when it is not.
  const unsigned char* page(uint32_t number) const;
  void overlay(uint32_t number, std::string bytes);

 private:
  std::string bytes_;
  std::map<uint32_t, std::string> overlays_;
  uint32_t pageSize_ = 0, usable_ = 0;
};

// The page size a header gives (offset 16; 1 means 65536); 0 when it is not a sound one.
uint32_t pageSizeOf(const unsigned char* header);

struct TableRows {
  std::vector<Record> rows;  // read whole, in rowid order
  int unreadable = 0;        // cells found whose record does not read whole
  int missingPages = 0;      // pages the table points at that are not in the file or not its own
};

// Reads the table whose b-tree starts at `root`.
TableRows readTable(const Image& image, uint32_t root);

// The schema (page 1): each table's root page and column names in order.
struct Table {
  uint32_t root = 0;
  std::vector<std::string> columns;
};
std::map<std::string, Table> readSchema(const Image& image);

// The column names of a CREATE TABLE statement, in order ("" when it cannot be read).
std::vector<std::string> columnNames(const std::string& createSql);

}  // namespace bh::savepages
