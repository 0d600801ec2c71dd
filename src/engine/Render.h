#pragma once
// World rendering as the game logic sees it: sprite displays, the camera and tile layers.
//
// Everything here is plain state plus pure queries; the window draws from it and never writes
// back, so a headless run (which uses the engine's screenSize, 1280x720 by default) computes the
// same bounds and viewport positions as a windowed one.
//
// Draw order: sortingOrder ascending, then creation order of the object (tile layers and
// particle systems take part with their own sortingOrder).
#include <string>
#include <vector>

#include "engine/Component.h"

namespace bh {

class Scene;

// An axis-aligned box in world units.
struct Bounds {
  Vec2 center;
  Vec2 size;
  Vec2 extents() const { return size * 0.5f; }
  Vec2 min() const { return center - extents(); }
  Vec2 max() const { return center + extents(); }
  bool contains(Vec2 p) const {
    Vec2 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y;
  }
  bool intersects(const Bounds& o) const {
    Vec2 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y;
  }
};

// A sprite display. The sprite is centred on the object's world position and sized by the
// object's world scale (16 sprite pixels = 1 unit at scale 1). A mirrored object ((0,180,0) in
// its chain) draws flipped horizontally; the z rotation of the chain turns it.
class SpriteRenderer : public Component {
  BH_COMPONENT(SpriteRenderer)
 public:
  Sprite sprite;
  bool flipX = false;
  bool flipY = false;
  Color color = Color::white();  // tint, alpha included
  int sortingOrder = 0;

  // World-space box of the drawn sprite (zero size, at the object's position, without a sprite).
  Bounds bounds() const;
  // Whether the drawn picture is mirrored horizontally (flipX xor a mirrored transform).
  bool drawnFlippedX() const;
};

// An orthographic camera looking down -z. The main camera is the Camera on the object named
// "Main Camera", otherwise the first live Camera.
class Camera : public Component {
  BH_COMPONENT(Camera)
 public:
  float orthographicSize = 5.0f;  // half the view height in units
  Color backgroundColor{0.36f, 0.58f, 0.99f, 1.0f};

  // Screen width / height, from the engine's screen size.
  float aspect() const;
  Vec2 viewSize() const { return {orthographicSize * 2.0f * aspect(), orthographicSize * 2.0f}; }
  Bounds viewBounds() const;
  // (0,0) is the bottom-left corner of the view, (1,1) the top-right; z is the distance in
  // front of the camera, as a viewport point carries it.
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  // Screen pixels, (0,0) top-left, for the engine's screen size.
  Vec2 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec2 screen) const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
};

// The main camera of a scene (see Camera), or null.
Camera* mainCamera(const Scene& scene);

// One Tiled tile layer, drawn tile by tile (only the tiles inside the camera's view).
// The object's world position is the map's top-left corner; map column c, row r (row 0 at the
// top, as Tiled stores it) covers x in [c, c+1) * tileWidth/16 and y in
// (-(r+1), -r] * tileHeight/16 from there. Gid 0 is empty; Tiled's flip bits (31 horizontal,
// 30 vertical, 29 diagonal) are honoured; gids outside the tileset are skipped.
class TilemapRenderer : public Component {
  BH_COMPONENT(TilemapRenderer)
 public:
  std::vector<int> gids;         // width * height entries, row-major from the top row
  int width = 0;                 // tiles
  int height = 0;                // tiles
  std::string tileset;           // image path relative to the asset root, "tilesets/tiles.png"
  int tileWidth = 16;            // pixels
  int tileHeight = 16;           // pixels
  int columns = 1;               // tiles per row of the tileset image
  int firstGid = 1;
  int tileCount = 0;             // tiles in the tileset; 0 = as many as the image holds
  int margin = 0;                // pixels, as in the .tsj
  int spacing = 0;               // pixels, as in the .tsj
  int sortingOrder = 0;
  Color color = Color::white();

  static constexpr uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
  // Raw gid at a cell (flip bits included), 0 outside the map.
  uint32_t gidAt(int column, int row) const;
  Vec2 tileSizeUnits() const { return {tileWidth / 16.0f, tileHeight / 16.0f}; }
  Bounds bounds() const;

  // Checks the tileset image once at awake so a bad path is reported with the object's name.
  void awake() override;
};

}  // namespace bh
