#include "engine/Font.h"

#include <nlohmann/json.hpp>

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
  int s = static_cast<int>(std::lround(lineHeightPixels / cellHeight_));
  return s < 1 ? 1 : s;
}

}  // namespace bh
