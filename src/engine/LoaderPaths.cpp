// Asset paths and files: data may only name files inside the asset root, and every error names
// the file as the player or author sees it.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/Loader.h"
#include "engine/Registry.h"

namespace bh {

namespace fs = std::filesystem;

bool normaliseAssetPath(const std::string& path, std::string* normalised, std::string* why) {
  auto refuse = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (path.empty()) return refuse("empty path");
  if (path.find('\0') != std::string::npos) return refuse("the path holds a NUL character");
  if (path.find('\\') != std::string::npos) return refuse("write paths with '/', not '\\'");
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return refuse("absolute paths are not allowed; name a file inside the asset directory");
  fs::path n = p.lexically_normal();
  std::string s = n.generic_string();
  if (s.empty() || s == "." || s.back() == '/') return refuse("the path names a directory, not a file");
  if (*n.begin() == "..") return refuse("the path leaves the asset directory");
  if (normalised) *normalised = s;
  return true;
}

std::string assetDisplayPath(const std::string& assetRoot, const std::string& path) {
  return (fs::path(assetRoot) / path).lexically_normal().string();
}

// Reads a file under the asset root as text; throws LoadError naming the file.
std::string readAssetText(const std::string& assetRoot, const std::string& path) {
  std::string display = assetDisplayPath(assetRoot, path);
  std::error_code ec;
  fs::path full = fs::path(assetRoot) / path;
  // One status for both checks, and the file read straight into its string: a scene load reads
  // every template it uses.
  const fs::file_status st = fs::status(full, ec);
  if (!fs::exists(st)) throw LoadError(display + ": missing file");
  if (!fs::is_regular_file(st)) throw LoadError(display + ": not a regular file");
  // Plain POSIX reads: a file stream's set-up cost more than reading a small template.
  const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw LoadError(display + ": cannot be read");
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
  // Read to the end, whatever the size said: a file may grow meanwhile, or not know its size.
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw LoadError(display + ": cannot be read");
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

JsonTooDeep::JsonTooDeep()
    : std::runtime_error("arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}

namespace {

// A map's tile data is not made of plain gids after all (a float, a negative number, anything
// but a number): it is read again the ordinary way, so that the map's reader says what is wrong.
struct NotPlainTileData {};

// Builds the document as the library's own DOM builder does, refusing an array or object that
// opens deeper than the bound before anything that deep is built. A SAX handler costs less than
// the parser's per-event callback. With packTileData, each "data" array of gids is kept as one
// binary value: a level's map has tens of thousands of cells, and a value for each was most of
// the time of reading it.
class BoundedDom {
 public:
  BoundedDom(Json& out, bool packTileData) : dom_(out, /*allow_exceptions=*/true), pack_(packTileData) {}

  bool null() { return plain() && dom_.null(); }
  bool boolean(bool v) { return plain() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return plain() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) {
    if (packing_) {
      if (v > 0xffffffffu) throw NotPlainTileData();
      const uint32_t gid = static_cast<uint32_t>(v);
      const size_t at = cells_.size();
      cells_.resize(at + sizeof gid);
      std::memcpy(cells_.data() + at, &gid, sizeof gid);
      return true;
    }
    key_ = Key::Other;
    return dom_.number_unsigned(v);
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return plain() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return plain() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return plain() && dom_.binary(v); }
  bool start_object(std::size_t n) {
    if (!plain()) return false;
    enter(!kinds_.empty() && kinds_.back() == Kind::LayerList ? Kind::Layer : Kind::Other);
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    key_ = !pack_ ? Key::Other : k == "data" ? Key::Data : k == "layers" ? Key::Layers : Key::Other;
    return dom_.key(k);
  }
  bool end_object() {
    leave();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    if (packing_) throw NotPlainTileData();
    const bool cells = key_ == Key::Data && !kinds_.empty() && kinds_.back() == Kind::Layer;
    enter(key_ == Key::Layers ? Kind::LayerList : Kind::Other);
    if (cells) {
      packing_ = true;
      cells_.clear();
      return true;
    }
    return dom_.start_array(n);
  }
  bool end_array() {
    leave();
    if (packing_) {
      packing_ = false;
      Json::binary_t cells(std::move(cells_));
      cells_ = {};
      return dom_.binary(cells);
    }
    return dom_.end_array();
  }
  bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& e) {
    return dom_.parse_error(pos, token, e);
  }

 private:
  // What an open array or object is, as far as finding tile data goes: the "data" of an object
  // in a "layers" list (a map's layers, or a group's).
  enum class Kind : std::uint8_t { Other, LayerList, Layer };
  enum class Key : std::uint8_t { Other, Data, Layers };

  void enter(Kind kind) {
    if (static_cast<int>(kinds_.size()) >= kMaxJsonDepth) throw JsonTooDeep();
    kinds_.push_back(kind);
    key_ = Key::Other;
  }
  void leave() {
    kinds_.pop_back();
    key_ = Key::Other;
  }
  // Any value but a gid inside tile data gives up packing; elsewhere it is the key's value.
  bool plain() {
    if (packing_) throw NotPlainTileData();
    key_ = Key::Other;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Kind> kinds_;
  bool pack_;
  Key key_ = Key::Other;
  bool packing_ = false;
  std::vector<std::uint8_t> cells_;
};

Json parseBounded(const std::string& text, bool allowComments, bool packTileData) {
  Json out;
  BoundedDom sax(out, packTileData);
  Json::sax_parse(text, &sax, Json::input_format_t::json, /*strict=*/true, allowComments);
  return out;
}

Json parseAsset(const std::string& text, const std::string& display, bool packTileData) {
  try {
    return parseBounded(text, /*allowComments=*/true, packTileData);
  } catch (const JsonTooDeep& e) {
    throw LoadError(display + ": malformed JSON: " + e.what());
  } catch (const Json::exception& e) {  // a syntax error, or a number too big for a double
    std::string msg = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
    if (auto at = msg.find("] "); at != std::string::npos) msg = msg.substr(at + 2);
    throw LoadError(display + ": malformed JSON: " + msg);
  }
}

}  // namespace

Json parseJsonBounded(const std::string& text, bool allowComments) {
  return parseBounded(text, allowComments, /*packTileData=*/false);
}

Json parseAssetJson(const std::string& text, const std::string& display) {
  return parseAsset(text, display, /*packTileData=*/false);
}

Json parseMapJson(const std::string& text, const std::string& display) {
  try {
    return parseAsset(text, display, /*packTileData=*/true);
  } catch (const NotPlainTileData&) {
    return parseAsset(text, display, /*packTileData=*/false);
  }
}

Json readAssetJson(const std::string& assetRoot, const std::string& path) {
  return parseAssetJson(readAssetText(assetRoot, path), assetDisplayPath(assetRoot, path));
}

}  // namespace bh
