/*
 * Turns a Tiled JSON map and its tilesets into an immutable, shared TiledMap, and merges grids of
 * solid cells into rectangles. loadTiledMap is the entry point: it normalises the path, reads the
 * text, and reuses the cached map if no text has changed. Otherwise parseTiledMap checks the
 * header, reads and sorts the tilesets, then flattens the layer tree into one list. Problems in
 * the data are thrown as LoadError, prefixed with the file and the place in it. The lookups by gid
 * depend on the tilesets having been sorted by first gid.
 */
#include "engine/TiledMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/Loader.h"
#include "engine/Registry.h"

namespace bh {

namespace {

// Errors inside one file: "<file>: <where>: <message>".
struct FileErrors {
  std::string display;
  [[noreturn]] void fail(const std::string& msg) const { throw LoadError(display + ": " + msg); }
};

// Returns a pointer into `j`, so it lasts only as long as that tree. Null means the key is absent;
// a key holding a JSON null still gives a pointer.
const Json* member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// The member itself, never a copy (a map's layers are most of its tree), or an empty list.
const Json& layersOf(const Json& j) {
  static const Json none = Json::array();
  const Json* v = member(j, "layers");
  return v ? *v : none;
}

// `where` is a ready-made prefix such as `layer "x": `, joined straight to the message. `fallback`
// counts only for an absent key that is not required; a value of the wrong type always fails.
int intAt(const Json& j, const char* key, const FileErrors& e, const std::string& where, int fallback, bool required) {
  const Json* v = member(j, key);
  if (!v) {
    if (required) e.fail(where + "missing \"" + key + "\"");
    return fallback;
  }
  if (!detail::fitsInt(*v))
    e.fail(where + "\"" + key + "\" must be an integer, got " + v->dump());
  return static_cast<int>(v->get<int64_t>());
}

double numAt(const Json& j, const char* key, const FileErrors& e, const std::string& where) {
  const Json* v = member(j, key);
  if (!v) return 0;
  if (!v->is_number()) e.fail(where + "\"" + key + "\" must be a number, got " + v->dump());
  return v->get<double>();
}

bool boolAt(const Json& j, const char* key, const FileErrors& e, const std::string& where, bool fallback) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  if (!v->is_boolean()) e.fail(where + "\"" + key + "\" must be true or false, got " + v->dump());
  return v->get<bool>();
}

// Absent, null and "" all come back as "". Callers use that as their "not given" case: an empty
// tileset source means embedded, an empty encoding means csv.
std::string strAt(const Json& j, const char* key, const FileErrors& e, const std::string& where) {
  const Json* v = member(j, key);
  if (!v || v->is_null()) return "";
  if (!v->is_string()) e.fail(where + "\"" + key + "\" must be a string, got " + v->dump());
  return v->get<std::string>();
}

// Keeps file order and duplicates; findProperty then returns the first of a name. The value stays
// raw JSON, unchecked against the declared type, so whoever uses it must test its type, as isDecor
// does.
TiledProperties readProperties(const Json& owner, const FileErrors& e, const std::string& where) {
  TiledProperties out;
  const Json* props = member(owner, "properties");
  if (!props) return out;
  if (!props->is_array()) e.fail(where + "\"properties\" must be a list");
  for (const auto& p : *props) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
      e.fail(where + "a property needs a \"name\" and a \"value\"");
    TiledProperty tp;
    tp.name = p["name"].get<std::string>();
    tp.type = strAt(p, "type", e, where + "property \"" + tp.name + "\": ");
    if (tp.type.empty()) tp.type = "string";
    tp.value = p["value"];
    out.push_back(std::move(tp));
  }
  return out;
}

// Inherited group properties come after the layer's own, so the layer's win in findProperty.
void inherit(TiledProperties& props, const TiledProperties& group) {
  // `group` already holds what it inherited itself, so the nearest group wins: with outer a=1 and
  // inner a=2, a layer without its own `a` gets 2.
  for (const auto& g : group)
    if (!findProperty(props, g.name)) props.push_back(g);
}

// Each character adds 6 bits to `acc`, and a byte leaves as soon as 8 are waiting. "AQAA" has the
// values 0, 16, 0, 0: after Q there are 12 bits, 16 >> 4 gives byte 1, and the other two bytes are
// 0. `ok` tells bad input from input that is merely empty, since both return an empty list.
std::vector<uint8_t> base64Decode(const std::string& in, bool* ok) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  *ok = true;
  for (char c : in) {
    // Padding and line breaks carry no bits. The 2 or 4 bits left over before padding never reach
    // 8, so they are dropped: "AQ==" gives one byte.
    if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    int v = value(c);
    if (v < 0) {
      *ok = false;
      return {};
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bits already written out stay in the upper part of `acc`; the mask removes them here, and
      // the unsigned shift eventually pushes them out.
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
    }
  }
  return out;
}

// Accepts four forms of cell data and brings them all to one list of `count` gids. Flag bits
// outside kTiledGidMask are kept in the result; lookups mask them off themselves.
std::vector<uint32_t> readTileData(const Json& layer, int count, const FileErrors& e, const std::string& where) {
  const Json* data = member(layer, "data");
  if (!data) e.fail(where + "missing \"data\"");
  std::string encoding = strAt(layer, "encoding", e, where);
  std::vector<uint32_t> gids;
  auto push = [&](double v) {
    // The range is tested before the cast because converting an out-of-range double to uint32_t is
    // undefined. A double holds every 32-bit integer exactly, so nothing is lost on the way.
    if (v < 0 || v > 4294967295.0 || v != std::floor(v)) e.fail(where + "tile data holds an invalid gid");
    gids.push_back(static_cast<uint32_t>(v));
  };
  if (data->is_binary()) {  // plain gids, packed as the map was parsed (parseMapJson)
    const auto& cells = data->get_binary();
    // The bytes are copied in the machine's own byte order, unlike the base64 branch, which
    // assembles little-endian values by hand.
    gids.resize(cells.size() / sizeof(uint32_t));
    std::memcpy(gids.data(), cells.data(), gids.size() * sizeof(uint32_t));
  } else if (data->is_array()) {
    for (const auto& g : *data) {
      if (!g.is_number()) e.fail(where + "tile data must be numbers, got " + g.dump());
      push(g.get<double>());
    }
  } else if (data->is_string() && (encoding.empty() || encoding == "csv")) {
    // Hand-written csv text: "1,2,0,\n3,..."
    std::string s = data->get<std::string>(), cell;
    // Trims and stores one cell. Blank cells are skipped, so a trailing comma adds nothing:
    // "1,2,0,\n3," gives four gids. The digits-only test comes before std::stod, which would
    // otherwise accept signs, fractions and exponents.
    auto flush = [&] {
      auto b = cell.find_first_not_of(" \t\r\n"), t = cell.find_last_not_of(" \t\r\n");
      if (b != std::string::npos) {
        std::string c = cell.substr(b, t - b + 1);
        if (c.find_first_not_of("0123456789") != std::string::npos) e.fail(where + "bad csv tile value \"" + c + "\"");
        push(std::stod(c));
      }
      cell.clear();
    };
    for (char c : s) {
      if (c == ',') flush();
      else cell += c;
    }
    // The last value has no comma after it, so it is still waiting in `cell`.
    flush();
  } else if (data->is_string() && encoding == "base64") {
    std::string compression = strAt(layer, "compression", e, where);
    if (!compression.empty())
      e.fail(where + "compressed tile data (" + compression +
             ") is not supported; set the map's Tile Layer Format to CSV or uncompressed Base64");
    bool ok = false;
    auto bytes = base64Decode(data->get<std::string>(), &ok);
    if (!ok || bytes.size() % 4 != 0) e.fail(where + "malformed base64 tile data");
    // Four bytes make a gid, lowest first: 1, 0, 0, 128 becomes 0x80000001, which is gid 1 with
    // the top bit set.
    for (size_t i = 0; i < bytes.size(); i += 4)
      gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                     uint32_t(bytes[i + 3]) << 24);
  } else {
    e.fail(where + "unsupported tile data encoding \"" + encoding + "\"");
  }
  // Every form of data passes this check, so a tile layer that loads has exactly width times
  // height gids. It also catches csv cells that were skipped as blank.
  if (static_cast<int>(gids.size()) != count)
    e.fail(where + "tile data has " + std::to_string(gids.size()) + " cells, expected " + std::to_string(count));
  return gids;
}

TiledObject readObject(const Json& j, const FileErrors& e, const std::string& layerWhere) {
  if (!j.is_object()) e.fail(layerWhere + "an object must be a JSON object");
  TiledObject o;
  o.id = intAt(j, "id", e, layerWhere, 0, false);
  // The prefix is built in two steps: an error in the name itself can only be reported by id,
  // while later errors show both.
  std::string where = layerWhere + "object " + std::to_string(o.id) + ": ";
  o.name = strAt(j, "name", e, where);
  where = layerWhere + "object " + std::to_string(o.id) + (o.name.empty() ? "" : " \"" + o.name + "\"") + ": ";
  if (j.contains("template"))
    e.fail(where + "Tiled object templates are not supported; detach the template (or name a template in the class)");
  // The class may be stored under either key; "class" wins unless it is absent or empty.
  o.cls = strAt(j, "class", e, where);
  if (o.cls.empty()) o.cls = strAt(j, "type", e, where);
  o.x = numAt(j, "x", e, where);
  o.y = numAt(j, "y", e, where);
  o.width = numAt(j, "width", e, where);
  o.height = numAt(j, "height", e, where);
  o.rotation = numAt(j, "rotation", e, where);
  o.point = boolAt(j, "point", e, where, false);
  o.ellipse = boolAt(j, "ellipse", e, where, false);
  if (const Json* g = member(j, "gid")) {
    // intAt would not do here, since a gid with its top bit set, such as 2147483649, does not fit
    // an int.
    if (!g->is_number_unsigned() && !g->is_number_integer()) e.fail(where + "\"gid\" must be an integer");
    o.gid = static_cast<uint32_t>(g->get<int64_t>());
  }
  o.properties = readProperties(j, e, where);
  return o;
}

// A layer's objects that the map's parsing read straight (parseMapJson), by their index there.
using ObjectLists = std::vector<std::vector<TiledObject>>;

// Walks the tree depth first and appends to map.layers in file order. Groups leave no layer of
// their own; they pass down their offset, visibility and properties. Groups offset by 8 and 16
// around a layer offset by 2 place it at 26, and one hidden group hides everything inside it.
void readLayers(const Json& list, TiledMap& map, const FileErrors& e, const TiledProperties& inherited,
                double offX, double offY, bool visible, ObjectLists& lists) {
  if (!list.is_array()) e.fail("\"layers\" must be a list");
  for (const auto& j : list) {
    if (!j.is_object()) e.fail("a layer must be a JSON object");
    std::string name = strAt(j, "name", e, "");
    std::string where = "layer \"" + name + "\": ";
    std::string type = strAt(j, "type", e, where);
    TiledProperties props = readProperties(j, e, where);
    inherit(props, inherited);
    double ox = offX + numAt(j, "offsetx", e, where), oy = offY + numAt(j, "offsety", e, where);
    bool vis = boolAt(j, "visible", e, where, true) && visible;
    if (type == "group") {
      readLayers(layersOf(j), map, e, props, ox, oy, vis, lists);
      continue;
    }
    // Skipped only after the shared fields were read, so a malformed offset or property on an
    // image layer still fails the load.
    if (type == "imagelayer") continue;  // backdrops are scene objects, not map data
    TiledLayer layer;
    layer.id = intAt(j, "id", e, where, 0, false);
    layer.name = name;
    layer.visible = vis;
    layer.offsetX = ox;
    layer.offsetY = oy;
    layer.properties = std::move(props);
    if (type == "tilelayer") {
      // Tested before the data is read, so that a chunked layer gets this advice and not a
      // complaint about missing "data".
      if (j.contains("chunks")) e.fail(where + "infinite maps are not supported; turn off \"Infinite\" in the map properties");
      layer.kind = TiledLayer::Kind::Tiles;
      layer.width = intAt(j, "width", e, where, 0, true);
      layer.height = intAt(j, "height", e, where, 0, true);
      // Must come before the size limit: two negative sides have a positive product and would pass
      // it.
      if (layer.width < 0 || layer.height < 0) e.fail(where + "negative size");
      // Multiplied in 64 bits, with at most 67108864 cells allowed, so the plain int product on
      // the next line cannot overflow.
      if (int64_t(layer.width) * layer.height > (1 << 26)) e.fail(where + "the layer is too large");
      layer.gids = readTileData(j, layer.width * layer.height, e, where);
    } else if (type == "objectgroup") {
      layer.kind = TiledLayer::Kind::Objects;
      if (const Json* objects = member(j, "objects"); objects && objects->is_binary()) {
        // Here "objects" is only a placeholder holding an index into `lists`. The list is moved
        // out, so each index can be used once; an index out of range makes at() throw.
        uint32_t index = 0;
        std::memcpy(&index, objects->get_binary().data(), sizeof index);
        layer.objects = std::move(lists.at(index));
      } else if (objects) {
        if (!objects->is_array()) e.fail(where + "\"objects\" must be a list");
        for (const auto& o : *objects) layer.objects.push_back(readObject(o, e, where));
      }
    } else {
      e.fail(where + "unknown layer type \"" + type + "\"");
    }
    map.layers.push_back(std::move(layer));
  }
}

// `fileDir` is the asset-relative directory that the tileset's own paths are relative to.
void readTileset(const Json& j, const std::string& fileDir, TiledTileset& ts, const FileErrors& e) {
  // The caller has already set firstGid and, for an external tileset, source, as those belong to
  // the map's entry. The rest is filled in here, and only the tile size is required.
  if (!j.is_object()) e.fail("a tileset must be a JSON object");
  ts.name = strAt(j, "name", e, "tileset: ");
  std::string where = "tileset \"" + ts.name + "\": ";
  ts.tileWidth = intAt(j, "tilewidth", e, where, 0, true);
  ts.tileHeight = intAt(j, "tileheight", e, where, 0, true);
  ts.columns = intAt(j, "columns", e, where, 0, false);
  ts.tileCount = intAt(j, "tilecount", e, where, 0, false);
  ts.margin = intAt(j, "margin", e, where, 0, false);
  ts.spacing = intAt(j, "spacing", e, where, 0, false);
  ts.imageWidth = intAt(j, "imagewidth", e, where, 0, false);
  ts.imageHeight = intAt(j, "imageheight", e, where, 0, false);
  std::string image = strAt(j, "image", e, where);
  if (!image.empty()) {
    std::string why;
    // The image is written relative to the file that names it, so it is joined to that directory
    // before being normalised to an asset path.
    if (!normaliseAssetPath((std::filesystem::path(fileDir) / image).string(), &ts.image, &why))
      e.fail(where + "image \"" + image + "\": " + why);
  }
  if (const Json* tiles = member(j, "tiles")) {
    if (!tiles->is_array()) e.fail(where + "\"tiles\" must be a list");
    for (const auto& t : *tiles) {
      int id = intAt(t, "id", e, where, 0, true);
      auto props = readProperties(t, e, where + "tile " + std::to_string(id) + ": ");
      // Keyed by the id local to the tileset, not by gid. Tiles without properties get no entry,
      // so a failed lookup means "no properties".
      if (!props.empty()) ts.tileProperties[id] = std::move(props);
    }
  }
}

}  // namespace

// The first match wins, which is what gives a layer's own properties precedence. The pointer goes
// into `props` and is invalidated when that list grows.
const TiledProperty* findProperty(const TiledProperties& props, const std::string& name) {
  for (const auto& p : props)
    if (p.name == name) return &p;
  return nullptr;
}

// Picks the last tileset starting at or below the gid, which is right only while tilesets are in
// ascending firstGid order. With first gids 1 and 101, gid 100 belongs to the first and 101 to the
// second. Gid 0 is an empty cell and has no tileset.
const TiledTileset* TiledMap::tilesetFor(uint32_t gid) const {
  gid &= kTiledGidMask;
  if (gid == 0) return nullptr;
  const TiledTileset* found = nullptr;
  for (const auto& ts : tilesets)
    if (static_cast<uint32_t>(ts.firstGid) <= gid) found = &ts;
  return found;
}

// Masks again because tilesetFor strips the flags only from its own copy. Gid 105 in a tileset
// starting at 101 is local tile 4. Only a JSON true counts; the string "true" does not.
bool TiledMap::isDecor(uint32_t gid) const {
  const TiledTileset* ts = tilesetFor(gid);
  if (!ts) return false;
  auto it = ts->tileProperties.find(static_cast<int>((gid & kTiledGidMask) - ts->firstGid));
  if (it == ts->tileProperties.end()) return false;
  const TiledProperty* p = findProperty(it->second, "decor");
  return p && p->value.is_boolean() && p->value.get<bool>();
}

namespace {

// `map` arrives with path and displayPath filled in, as error messages and relative tileset paths
// need them from the start.
TiledMap parseTiledMap(const std::string& assetRoot, TiledMap map, const std::string& text) {
  FileErrors e{map.displayPath};
  // Filled by parseMapJson and emptied by readLayers, so it has to live across both calls.
  ObjectLists lists;
  Json j = parseMapJson(text, map.displayPath, &lists);
  if (!j.is_object()) e.fail("a map must be a JSON object");
  std::string orientation = strAt(j, "orientation", e, "");
  if (!orientation.empty() && orientation != "orthogonal")
    e.fail("only orthogonal maps are supported, this one is " + orientation);
  if (boolAt(j, "infinite", e, "", false)) e.fail("infinite maps are not supported; turn off \"Infinite\" in the map properties");
  map.width = intAt(j, "width", e, "", 0, true);
  map.height = intAt(j, "height", e, "", 0, true);
  map.tileWidth = intAt(j, "tilewidth", e, "", 0, true);
  map.tileHeight = intAt(j, "tileheight", e, "", 0, true);
  if (map.tileWidth <= 0 || map.tileHeight <= 0) e.fail("the tile size must be positive");

  std::string mapDir = std::filesystem::path(map.path).parent_path().string();
  if (const Json* sets = member(j, "tilesets")) {
    if (!sets->is_array()) e.fail("\"tilesets\" must be a list");
    for (const auto& s : *sets) {
      TiledTileset ts;
      ts.firstGid = intAt(s, "firstgid", e, "tileset: ", 0, true);
      // Gid 0 is reserved for empty cells, so no tileset may claim it.
      if (ts.firstGid < 1) e.fail("tileset: \"firstgid\" must be at least 1");
      std::string source = strAt(s, "source", e, "tileset: ");
      // An embedded tileset resolves its image against the map's directory and reports errors
      // under the map's name; an external one uses its own directory and name.
      if (source.empty()) {
        readTileset(s, mapDir, ts, e);
      } else {
        std::string why;
        if (!normaliseAssetPath((std::filesystem::path(mapDir) / source).string(), &ts.source, &why))
          e.fail("tileset \"" + source + "\": " + why);
        std::string ext = std::filesystem::path(ts.source).extension().string();
        if (ext == ".tsx")
          e.fail("tileset \"" + source + "\" is in XML format; save it as a JSON tileset (.tsj)");
        Json tj = readAssetJson(assetRoot, ts.source);
        FileErrors te{assetDisplayPath(assetRoot, ts.source)};
        readTileset(tj, std::filesystem::path(ts.source).parent_path().string(), ts, te);
      }
      map.tilesets.push_back(std::move(ts));
    }
  }
  // tilesetFor depends on this order, and the file's order is not relied on.
  std::sort(map.tilesets.begin(), map.tilesets.end(),
            [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
  // The root adds no offset, hides nothing and has no properties to inherit. A map without
  // "layers" simply ends up with none.
  readLayers(layersOf(j), map, e, {}, 0, 0, true, lists);
  return map;
}

// A level's map is read again by every reload of its scene (a retry, the next level): parsed
// once per content of the map and its tilesets.
struct CachedMap {
  std::string text;
  std::vector<std::pair<std::string, std::string>> tilesetTexts;  // external tileset path, text
  // Shared, so a scene still holding an old map keeps it alive after the entry is replaced.
  std::shared_ptr<const TiledMap> map;
};

}  // namespace

// Reads the files on every call and saves only the parsing, so an edited map or tileset is picked
// up on the next load. Unchanged content returns the very same object. If parsing throws, the
// previous entry stays in place.
std::shared_ptr<const TiledMap> loadTiledMap(const std::string& assetRoot, const std::string& path) {
  TiledMap map;
  {
    std::string why;
    if (!normaliseAssetPath(path, &map.path, &why)) throw LoadError("map \"" + path + "\": " + why);
  }
  map.displayPath = assetDisplayPath(assetRoot, map.path);
  std::string text = readAssetText(assetRoot, map.path);
  static std::map<std::string, CachedMap> cache;  // by the map file as messages show it
  auto it = cache.find(map.displayPath);
  if (it != cache.end() && it->second.text == text) {
    bool same = true;
    // After the first difference, `same` short-circuits and no further tilesets are read. A map
    // with only embedded tilesets has nothing to compare, as its own text covers them.
    for (const auto& [source, tilesetText] : it->second.tilesetTexts)
      same = same && readAssetText(assetRoot, source) == tilesetText;
    if (same) return it->second.map;
  }
  CachedMap entry;
  // Copied now because the next line moves `map` away.
  const std::string key = map.displayPath;
  entry.map = std::make_shared<const TiledMap>(parseTiledMap(assetRoot, std::move(map), text));
  for (const auto& ts : entry.map->tilesets)
    if (!ts.source.empty()) entry.tilesetTexts.push_back({ts.source, readAssetText(assetRoot, ts.source)});
  entry.text = std::move(text);
  // Taken before `entry` is moved into the cache.
  auto out = entry.map;
  cache[key] = std::move(entry);
  return out;
}

// `solid` is row by row and needs at least width * height cells. Each horizontal run extends a
// rectangle from the row above only if start and width are equal. Rows 110, 110, 111 give
// {0,0,2,2} and {0,2,3,1}: the wider third run starts a new one. The results cover each solid cell
// exactly once.
std::vector<TileRect> mergeTileRects(const std::vector<bool>& solid, int width, int height) {
  std::vector<TileRect> done;
  std::vector<TileRect> open;  // rectangles that may still grow downwards
  for (int y = 0; y < height; ++y) {
    std::vector<TileRect> next;
    int x = 0;
    while (x < width) {
      if (!solid[static_cast<size_t>(y) * width + x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < width && solid[static_cast<size_t>(y) * width + x]) ++x;
      auto same = std::find_if(open.begin(), open.end(),
                               [&](const TileRect& r) { return r.x == start && r.w == x - start; });
      if (same != open.end()) {
        TileRect r = *same;
        r.h++;
        // Taken out of `open`, so what remains there after the row is exactly what did not
        // continue.
        open.erase(same);
        next.push_back(r);
      } else {
        next.push_back({start, y, x - start, 1});
      }
    }
    // These found no equal run in this row, so they can no longer grow.
    for (const auto& r : open) done.push_back(r);
    open = std::move(next);
  }
  for (const auto& r : open) done.push_back(r);
  // Rectangles are finished in the order they end, not where they begin. No two share a top-left
  // cell, so this order is unambiguous.
  std::sort(done.begin(), done.end(), [](const TileRect& a, const TileRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return done;
}

}  // namespace bh
