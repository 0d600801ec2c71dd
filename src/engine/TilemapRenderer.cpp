// A Tiled tile layer as drawn: its cells, bounds and the check of its tileset at awake.
#include "engine/Render.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace bh {

void TilemapRenderer::describe(ClassBuilder<TilemapRenderer>& c) {
  c.summary("Draws one tile layer of a Tiled map (the map loader fills it in); the object sits at the map's top-left corner.")
      .field("gids", &TilemapRenderer::gids, "tile ids, width × height, row by row from the top, Tiled's flip bits included; 0 is empty")
      .field("width", &TilemapRenderer::width, "layer width, tiles")
      .field("height", &TilemapRenderer::height, "layer height, tiles")
      .field("tileset", &TilemapRenderer::tileset, "tileset image, path from the asset root")
      .field("tileWidth", &TilemapRenderer::tileWidth, "tile width, pixels (16 pixels = 1 unit)")
      .field("tileHeight", &TilemapRenderer::tileHeight, "tile height, pixels")
      .field("columns", &TilemapRenderer::columns, "tiles per row of the tileset image")
      .field("firstGid", &TilemapRenderer::firstGid, "id of the tileset's first tile")
      .field("tileCount", &TilemapRenderer::tileCount, "tiles in the tileset; 0: as many as the image holds")
      .field("margin", &TilemapRenderer::margin, "pixels around the tileset image's edge")
      .field("spacing", &TilemapRenderer::spacing, "pixels between the tileset image's tiles")
      .field("sortingOrder", &TilemapRenderer::sortingOrder, "draw order among sprites (higher draws in front)")
      .field("color", &TilemapRenderer::color, "tint multiplied into every tile");
}
BH_REGISTER_COMPONENT(TilemapRenderer)

uint32_t TilemapRenderer::gidAt(int column, int row) const {
  // Cells outside the layer read as 0, the same value as an empty cell, so a caller may ask for
  // neighbours past the edge.
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  // The cast comes first so that the product is worked out in size_t. In a layer 10 wide, column 3
  // of row 2 is cell 2 * 10 + 3 = 23.
  size_t i = static_cast<size_t>(row) * width + column;
  // A list shorter than width x height reads as empty past its end. Flip bits stay in the result.
  return i < gids.size() ? static_cast<uint32_t>(gids[i]) : 0u;
}

// The object marks the top-left corner and y points up, so the centre lies half a size to the
// right and half a size down: 20 x 10 tiles of one unit at (0, 0) have their centre at (10, -5).
Bounds TilemapRenderer::bounds() const {
  Vec2 tl = transform().position().xy();
  Vec2 size{width * tileSizeUnits().x, height * tileSizeUnits().y};
  return {{tl.x + size.x * 0.5f, tl.y - size.y * 0.5f}, size};
}

// Both checks only log and change nothing; gidAt copes with a list of the wrong length by its own
// range test.
void TilemapRenderer::awake() {
  if (static_cast<size_t>(width) * height != gids.size())
    log().engine("TilemapRenderer on \"" + gameObject().path() + "\": " + std::to_string(gids.size()) +
                 " gids for a " + std::to_string(width) + "x" + std::to_string(height) + " layer");
  if (tileWidth <= 0 || tileHeight <= 0 || columns <= 0)
    log().engine("TilemapRenderer on \"" + gameObject().path() + "\": tile size and columns must be positive");
}

}  // namespace bh
