#pragma once
// Reading Tiled maps (.tmj, JSON) with their tilesets (external .tsj or embedded), into plain
// data that the scene loader turns into colliders, tile renderers and placed templates.
// Nothing here touches a scene; every error is a LoadError naming the map or tileset file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Registry.h"

namespace bh {

// Tiled keeps flip and rotation flags in the top four bits of a gid.
constexpr uint32_t kTiledGidMask = 0x0fffffffu;

struct TiledProperty {
  std::string name;
  std::string type;  // "bool", "int", "float", "string", "color", "object", "file", "class"
  Json value;
};
using TiledProperties = std::vector<TiledProperty>;
const TiledProperty* findProperty(const TiledProperties& props, const std::string& name);

struct TiledTileset {
  int firstGid = 1;
  std::string source;  // the .tsj it came from, relative to the asset root ("" when embedded)
  std::string name;
  std::string image;   // relative to the asset root ("" for an image-collection tileset)
  int imageWidth = 0, imageHeight = 0;
  int tileWidth = 0, tileHeight = 0;
  int columns = 0, tileCount = 0, margin = 0, spacing = 0;
  std::map<int, TiledProperties> tileProperties;  // by local tile id
};

struct TiledObject {
  int id = 0;
  std::string name;
  std::string cls;  // "class" (Tiled 1.9+) or "type" (Tiled 1.8)
  double x = 0, y = 0, width = 0, height = 0, rotation = 0;  // pixels; rotation clockwise degrees
  bool point = false, ellipse = false;
  uint32_t gid = 0;  // tile objects: (x, y) is the bottom-left corner
  TiledProperties properties;
};

struct TiledLayer {
  enum class Kind { Tiles, Objects };
  Kind kind = Kind::Tiles;
  int id = 0;
  std::string name;
  bool visible = true;
  double offsetX = 0, offsetY = 0;  // pixels
  TiledProperties properties;       // a group's properties are inherited where a layer has none
  int width = 0, height = 0;        // tiles
  std::vector<uint32_t> gids;       // raw (flip bits kept), row-major from the top row
  std::vector<TiledObject> objects;
};

struct TiledMap {
  std::string path;         // relative to the asset root
  std::string displayPath;  // as errors show it
  int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  std::vector<TiledTileset> tilesets;  // ascending firstGid
  std::vector<TiledLayer> layers;      // group layers flattened, in drawing order

  // The tileset a gid belongs to (flip bits ignored), or null for 0 and unknown gids.
  const TiledTileset* tilesetFor(uint32_t gid) const;
  // A tile whose tileset tile has the bool property "decor" = true never collides.
  bool isDecor(uint32_t gid) const;
};

// Reads `path` (relative to `assetRoot`) and its external tilesets; throws LoadError. A map is
// kept, shared, while its file and tilesets stay as they were: a reload reads nothing again.
std::shared_ptr<const TiledMap> loadTiledMap(const std::string& assetRoot, const std::string& path);

// A rectangle of tiles: column x, row y (0 at the top), w x h tiles.
struct TileRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TileRect&) const = default;
};
// Covers the solid cells with few rectangles: maximal horizontal runs per row, then runs with
// the same start and length on consecutive rows become one rectangle.
std::vector<TileRect> mergeTileRects(const std::vector<bool>& solid, int width, int height);

}  // namespace bh
