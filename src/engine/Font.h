#pragma once
// The pixel font: a sheet of fixed cells (assets/fonts/pixel.png) with per-character advance
// widths (assets/fonts/pixel.json: {"cellWidth","cellHeight","columns","first","advance"}).
// Text is drawn at a whole multiple of the cell so the glyphs stay crisp.
#include <array>
#include <string>

#include "engine/Assets.h"

namespace bh {

class Font {
 public:
  // Reads `<root>/fonts/<name>.json` and the glyph cells of `<name>.png` through the store.
  // False with `error` naming the file and the problem.
  bool load(AssetStore& store, const std::string& name, std::string* error);
  bool loaded() const { return loaded_; }

  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }
  // Advance of a character in font pixels (unknown characters advance like '?').
  int advance(unsigned char c) const;
  // Width of a line in font pixels (no trailing gap after the last glyph).
  int measure(const std::string& text) const;
  // The glyph's cell as a sprite region of the sheet, or null when the sheet lacks it.
  const SpriteAsset* glyph(unsigned char c) const;
  // Whole-number scale for a line height in screen pixels: the largest whose line is no
  // taller than that (at least 1).
  int scaleFor(float lineHeightPixels) const;
  // The scale a text is drawn at in a box: scaleFor(lineHeightPixels), lowered until every
  // line ('\n' separates them) fits the width and all lines fit the height (at least 1).
  int fitScale(const std::string& text, float lineHeightPixels, float maxWidth, float maxHeight) const;
  // Widest line and line count of a text, in font pixels.
  int widestLine(const std::string& text) const;
  static int lineCount(const std::string& text);

 private:
  bool loaded_ = false;
  int cellWidth_ = 8, cellHeight_ = 8, columns_ = 16, first_ = 32;
  std::array<int, 256> advance_{};
  std::array<const SpriteAsset*, 256> glyphs_{};
};

}  // namespace bh
