// Asset paths and files: data may only name files inside the asset root, and every error names
// the file as the player or author sees it.
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/Loader.h"
#include "engine/Registry.h"
#include "engine/TiledMap.h"

namespace bh {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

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
// but a number), or one of its object lists holds something the direct reading leaves to the
// map's reader: the map is read again the ordinary way, so that the reader says what is wrong.
struct NotPlainMap {};

// One value that is neither an array nor an object, as the parser hands it over.
struct PlainValue {
  enum class Type : std::uint8_t { Null, Bool, Int, Unsigned, Float, String } type;
  bool b = false;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  std::string* s = nullptr;
  bool isNumber() const { return type == Type::Int || type == Type::Unsigned || type == Type::Float; }
  double number() const {
    return type == Type::Int ? static_cast<double>(i) : type == Type::Unsigned ? static_cast<double>(u) : d;
  }
  Json json() const {
    switch (type) {
      case Type::Null: return Json(nullptr);
      case Type::Bool: return Json(b);
      case Type::Int: return Json(i);
      case Type::Unsigned: return Json(u);
      case Type::Float: return Json(d);
      case Type::String: return Json(std::move(*s));
    }
    return Json();
  }
};

// Reads a map layer's "objects" list straight into TiledObjects, exactly as the map's reader
// (TiledMap.cpp) reads them from JSON: the same fields, the same defaults, the last of a
// repeated key. Whatever that reader would refuse, and any array or object where it expects a
// plain value (a property whose value is an object), gives up: NotPlainMap.
class ObjectListReader {
 public:
  std::vector<TiledObject> objects;
  bool done() const { return depth_ == 0 && skip_ == 0; }

  void value(const PlainValue& v) {
    if (skip_) return;
    if (depth_ == 1) objectValue(v);
    else if (depth_ == 3) propertyValue(v);
    else throw NotPlainMap();  // an object or a property that is not a JSON object
  }
  void key(const std::string& key) {
    if (skip_) return;
    const std::string_view k = key;  // compared by length first: a map has tens of thousands of keys
    if (depth_ == 1) {
      objKey_ = k == "id"sv ? K::Id : k == "name"sv ? K::Name : k == "class"sv ? K::Class : k == "type"sv ? K::Type
              : k == "x"sv ? K::X : k == "y"sv ? K::Y : k == "width"sv ? K::Width : k == "height"sv ? K::Height
              : k == "rotation"sv ? K::Rotation : k == "point"sv ? K::Point : k == "ellipse"sv ? K::Ellipse
              : k == "gid"sv ? K::Gid : k == "properties"sv ? K::Properties : k == "template"sv ? K::Template : K::Other;
    } else if (depth_ == 3) {
      propKey_ = k == "name"sv ? P::Name : k == "type"sv ? P::Type : k == "value"sv ? P::Value : P::Other;
    }
  }
  void startObject() {
    if (skip_) {
      ++skip_;
    } else if (depth_ == 0) {
      object_ = TiledObject{};
      cls_.clear();
      type_.clear();
      depth_ = 1;
    } else if (depth_ == 2) {
      property_ = TiledProperty{};
      hasName_ = hasValue_ = false;
      depth_ = 3;
    } else {
      skipOrGiveUp();
    }
  }
  void startArray() {
    if (skip_) {
      ++skip_;
    } else if (depth_ == 1 && objKey_ == K::Properties) {
      object_.properties.clear();
      depth_ = 2;
    } else {
      skipOrGiveUp();
    }
  }
  void endObject() {
    if (skip_) {
      --skip_;
    } else if (depth_ == 1) {
      object_.cls = cls_.empty() ? type_ : cls_;
      objects.push_back(std::move(object_));
      depth_ = 0;
    } else if (depth_ == 3) {
      if (!hasName_ || !hasValue_) throw NotPlainMap();
      if (property_.type.empty()) property_.type = "string";
      object_.properties.push_back(std::move(property_));
      depth_ = 2;
    }
  }
  void endArray() {
    if (skip_) --skip_;
    else if (depth_ == 2) depth_ = 1;
  }

 private:
  enum class K : std::uint8_t { Id, Name, Class, Type, X, Y, Width, Height, Rotation, Point, Ellipse, Gid, Properties, Template, Other };
  enum class P : std::uint8_t { Name, Type, Value, Other };
  using T = PlainValue::Type;

  // An array or object under a key the map's reader passes over is skipped whole; under any
  // other key (or as an element of a list of objects) it is for the reader to refuse.
  void skipOrGiveUp() {
    const bool passedOver = (depth_ == 1 && objKey_ == K::Other) || (depth_ == 3 && propKey_ == P::Other);
    if (!passedOver) throw NotPlainMap();
    skip_ = 1;
  }
  static std::string text(const PlainValue& v) {
    if (v.type == T::Null) return "";
    if (v.type != T::String) throw NotPlainMap();
    return *v.s;
  }
  static double number(const PlainValue& v) {
    if (!v.isNumber()) throw NotPlainMap();
    return v.number();
  }
  static bool flag(const PlainValue& v) {
    if (v.type != T::Bool) throw NotPlainMap();
    return v.b;
  }
  void objectValue(const PlainValue& v) {
    switch (objKey_) {
      case K::Id:
        if (v.type == T::Unsigned && v.u <= uint64_t(std::numeric_limits<int>::max())) object_.id = static_cast<int>(v.u);
        else if (v.type == T::Int && v.i >= std::numeric_limits<int>::min() && v.i <= std::numeric_limits<int>::max())
          object_.id = static_cast<int>(v.i);
        else throw NotPlainMap();
        break;
      case K::Name: object_.name = text(v); break;
      case K::Class: cls_ = text(v); break;
      case K::Type: type_ = text(v); break;
      case K::X: object_.x = number(v); break;
      case K::Y: object_.y = number(v); break;
      case K::Width: object_.width = number(v); break;
      case K::Height: object_.height = number(v); break;
      case K::Rotation: object_.rotation = number(v); break;
      case K::Point: object_.point = flag(v); break;
      case K::Ellipse: object_.ellipse = flag(v); break;
      case K::Gid:
        if (v.type == T::Unsigned) object_.gid = static_cast<uint32_t>(static_cast<int64_t>(v.u));
        else if (v.type == T::Int) object_.gid = static_cast<uint32_t>(v.i);
        else throw NotPlainMap();
        break;
      case K::Properties:
      case K::Template: throw NotPlainMap();
      case K::Other: break;
    }
  }
  void propertyValue(const PlainValue& v) {
    switch (propKey_) {
      case P::Name:
        if (v.type != T::String) throw NotPlainMap();
        property_.name = *v.s;
        hasName_ = true;
        break;
      case P::Type: property_.type = text(v); break;
      case P::Value:
        property_.value = v.json();
        hasValue_ = true;
        break;
      case P::Other: break;
    }
  }

  int depth_ = 0;  // 0 in the list, 1 in an object, 2 in its properties, 3 in one property
  int skip_ = 0;   // open arrays and objects being skipped
  K objKey_ = K::Other;
  P propKey_ = P::Other;
  TiledObject object_;
  TiledProperty property_;
  std::string cls_, type_;
  bool hasName_ = false, hasValue_ = false;
};

// Builds the document as the library's own DOM builder does, refusing an array or object that
// opens deeper than the bound before anything that deep is built. A SAX handler costs less than
// the parser's per-event callback. For a map (packTileData), each "data" array of gids is kept
// as one binary value: a level's map has tens of thousands of cells, and a value for each was
// most of the time of reading it; and with `objectLists`, each layer's "objects" list is read
// straight into its objects (ObjectListReader).
class BoundedDom {
 public:
  BoundedDom(Json& out, bool packTileData, std::vector<std::vector<TiledObject>>* objectLists)
      : dom_(out, /*allow_exceptions=*/true), pack_(packTileData), lists_(packTileData ? objectLists : nullptr) {}

  bool null() { return plain({PlainValue::Type::Null}) ? dom_.null() : true; }
  bool boolean(bool v) {
    PlainValue p{PlainValue::Type::Bool};
    p.b = v;
    return plain(p) ? dom_.boolean(v) : true;
  }
  bool number_integer(Json::number_integer_t v) {
    PlainValue p{PlainValue::Type::Int};
    p.i = v;
    return plain(p) ? dom_.number_integer(v) : true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    if (packing_) {
      if (v > 0xffffffffu) throw NotPlainMap();
      const uint32_t gid = static_cast<uint32_t>(v);
      const size_t at = cells_.size();
      cells_.resize(at + sizeof gid);
      std::memcpy(cells_.data() + at, &gid, sizeof gid);
      return true;
    }
    PlainValue p{PlainValue::Type::Unsigned};
    p.u = v;
    return plain(p) ? dom_.number_unsigned(v) : true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    PlainValue p{PlainValue::Type::Float};
    p.d = v;
    return plain(p) ? dom_.number_float(v, s) : true;
  }
  bool string(Json::string_t& v) {
    PlainValue p{PlainValue::Type::String};
    p.s = &v;
    return plain(p) ? dom_.string(v) : true;
  }
  bool binary(Json::binary_t& v) { return plain({PlainValue::Type::Null}) ? dom_.binary(v) : true; }
  bool start_object(std::size_t n) {
    if (packing_) throw NotPlainMap();
    enter(!kinds_.empty() && kinds_.back() == Kind::LayerList ? Kind::Layer : Kind::Other);
    if (objects_) {
      objects_->startObject();
      return true;
    }
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    if (objects_) {
      objects_->key(k);
      return true;
    }
    const std::string_view name = k;
    key_ = !pack_ ? Key::Other : name == "data"sv ? Key::Data : name == "layers"sv ? Key::Layers
         : name == "objects"sv ? Key::Objects : Key::Other;
    return dom_.key(k);
  }
  bool end_object() {
    leave();
    if (objects_) {
      objects_->endObject();
      return true;
    }
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    if (packing_) throw NotPlainMap();
    const bool inLayer = !kinds_.empty() && kinds_.back() == Kind::Layer;
    const bool cells = key_ == Key::Data && inLayer;
    const bool objects = !objects_ && lists_ && key_ == Key::Objects && inLayer;
    enter(key_ == Key::Layers ? Kind::LayerList : Kind::Other);
    if (objects_) {
      objects_->startArray();
      return true;
    }
    if (objects) {
      objects_.emplace();
      return true;
    }
    if (cells) {
      packing_ = true;
      cells_.clear();
      return true;
    }
    return dom_.start_array(n);
  }
  bool end_array() {
    leave();
    if (objects_) {
      if (!objects_->done()) {
        objects_->endArray();
        return true;
      }
      const uint32_t index = static_cast<uint32_t>(lists_->size());
      lists_->push_back(std::move(objects_->objects));
      objects_.reset();
      Json::binary_t marker(std::vector<std::uint8_t>(sizeof index));
      std::memcpy(marker.data(), &index, sizeof index);
      return dom_.binary(marker);
    }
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
  // What an open array or object is, as far as finding tile data and objects goes: the "data"
  // or "objects" of an object in a "layers" list (a map's layers, or a group's).
  enum class Kind : std::uint8_t { Other, LayerList, Layer };
  enum class Key : std::uint8_t { Other, Data, Layers, Objects };

  void enter(Kind kind) {
    if (static_cast<int>(kinds_.size()) >= kMaxJsonDepth) throw JsonTooDeep();
    kinds_.push_back(kind);
    key_ = Key::Other;
  }
  void leave() {
    kinds_.pop_back();
    key_ = Key::Other;
  }
  // Any value but a gid inside tile data gives up packing; inside an object list it is the
  // object's; elsewhere it is the key's value. False: the value is not the DOM's.
  bool plain(const PlainValue& v) {
    if (packing_) throw NotPlainMap();
    key_ = Key::Other;
    if (objects_) {
      objects_->value(v);
      return false;
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Kind> kinds_;
  bool pack_;
  std::vector<std::vector<TiledObject>>* lists_;
  std::optional<ObjectListReader> objects_;
  Key key_ = Key::Other;
  bool packing_ = false;
  std::vector<std::uint8_t> cells_;
};

Json parseBounded(const std::string& text, bool allowComments, bool packTileData,
                  std::vector<std::vector<TiledObject>>* objectLists = nullptr) {
  Json out;
  BoundedDom sax(out, packTileData, objectLists);
  Json::sax_parse(text, &sax, Json::input_format_t::json, /*strict=*/true, allowComments);
  return out;
}

Json parseAsset(const std::string& text, const std::string& display, bool packTileData,
                std::vector<std::vector<TiledObject>>* objectLists = nullptr) {
  try {
    return parseBounded(text, /*allowComments=*/true, packTileData, objectLists);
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

Json parseMapJson(const std::string& text, const std::string& display,
                  std::vector<std::vector<TiledObject>>* objectLists) {
  try {
    return parseAsset(text, display, /*packTileData=*/true, objectLists);
  } catch (const NotPlainMap&) {
    if (objectLists) objectLists->clear();
    return parseAsset(text, display, /*packTileData=*/false);
  }
}

Json readAssetJson(const std::string& assetRoot, const std::string& path) {
  return parseAssetJson(readAssetText(assetRoot, path), assetDisplayPath(assetRoot, path));
}

}  // namespace bh
