#include "engine/Font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bh {

bool Font::load(AssetStore& store, const std::string& name, std::string* error) {
  loaded_ = false;
  std::string jsonPath = store.resolve("fonts/" + name + ".json");
  std::string imagePath = store.resolve("fonts/" + name + ".png");
  std::ifstream in(jsonPath);
  if (!in) {
    if (error) *error = "missing font description " + jsonPath;
    return false;
  }
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    cellWidth_ = j.at("cellWidth").get<int>();
    cellHeight_ = j.at("cellHeight").get<int>();
    columns_ = j.at("columns").get<int>();
    first_ = j.value("first", 32);
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || columns_ <= 0 || first_ < 0 || first_ > 255)
      throw std::runtime_error("cellWidth, cellHeight and columns must be positive and first within 0..255");
    advance_.fill(-1);
    if (j.contains("advance"))
      for (auto it = j["advance"].begin(); it != j["advance"].end(); ++it) {
        int code = std::stoi(it.key());
        if (code >= 0 && code < 256) advance_[code] = it.value().get<int>();
      }
  } catch (const std::exception& e) {
    if (error) *error = "bad font description " + jsonPath + ": " + e.what();
    return false;
  }
  glyphs_.fill(nullptr);
  for (int code = first_; code < 256; ++code) {
    int i = code - first_;
    std::string err;
    const SpriteAsset* g = store.region("fonts/" + name + "#" + std::to_string(code), imagePath,
                                        (i % columns_) * cellWidth_, (i / columns_) * cellHeight_, cellWidth_,
                                        cellHeight_, &err);
    if (!g) {
      // The sheet ends here: a missing file fails; a short sheet just has fewer glyphs.
      if (code == first_) {
        if (error) *error = "font " + name + ": " + err;
        return false;
      }
      break;
    }
    glyphs_[code] = g;
  }
  loaded_ = true;
  return true;
}

int Font::advance(unsigned char c) const {
  if (advance_[c] >= 0 && (glyphs_[c] || c == ' ')) return advance_[c];
  if (advance_['?'] >= 0 && glyphs_['?']) return advance_['?'];
  return cellWidth_;
}

int Font::measure(const std::string& text) const {
  int w = 0;
  for (unsigned char c : text) w += advance(c);
  return w > 0 ? w - 1 : 0;  // the last glyph's one-pixel gap is not part of the line
}

const SpriteAsset* Font::glyph(unsigned char c) const { return glyphs_[c] ? glyphs_[c] : glyphs_['?']; }

int Font::scaleFor(float lineHeightPixels) const {
  // Never taller than asked for, so a label sized for its font size holds its text at any
  // canvas scale (the small allowance absorbs float error at exact multiples).
  int s = static_cast<int>(std::floor(lineHeightPixels / cellHeight_ + 1e-3f));
  return s < 1 ? 1 : s;
}

int Font::widestLine(const std::string& text) const {
  int widest = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    widest = std::max(widest, measure(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) return widest;
    start = end + 1;
  }
}

int Font::lineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

int Font::fitScale(const std::string& text, float lineHeightPixels, float maxWidth, float maxHeight) const {
  int s = scaleFor(lineHeightPixels);
  const int width = widestLine(text), height = cellHeight_ * lineCount(text);
  // A small allowance: a rect edge that lands a hair short of a whole pixel still holds it.
  while (s > 1 && (width * s > maxWidth + 0.01f || height * s > maxHeight + 0.01f)) --s;
  return s;
}

}  // namespace bh
