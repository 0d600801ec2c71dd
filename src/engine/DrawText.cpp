// Text: the pixel font's glyphs, opaque labels cached as textures, and the on-screen notices.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DrawCommon.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Window.h"

namespace bh {

using namespace draw;

// Equal keys hash alike because the same three fields go in each time. The multiplication spreads
// the colour's bits across the hash, so labels that differ in one channel tend to land apart.
size_t SceneDrawer::LabelKeyHash::operator()(const LabelKey& k) const {
  return std::hash<std::string>()(k.text) ^ (size_t(k.color) * 0x9e3779b97f4a7c15ull) ^ (size_t(k.scale) << 1);
}

// Returns the cached texture of one line, rendering it on the first request. Null means there is
// nothing to show (an empty line or one of spaces) or that SDL refused the texture or the target;
// nothing is stored then, so the next call tries again and drawText goes glyph by glyph.
const SceneDrawer::Label* SceneDrawer::label(const std::string& line, uint32_t rgba, int scale) {
  LabelKey key{line, rgba, scale};
  if (auto it = labels_.find(key); it != labels_.end()) {
    // The frame number records the label's latest use, on a hit here and on creation below.
    it->second.usedInFrame = frameNo_;
    return &it->second;
  }
  int w = 0, h = 0, x = 0;
  // The first pass measures the ink: the right edge of the furthest glyph and the tallest height.
  // Spaces, and characters the font lacks, move x on without widening the texture by themselves.
  for (unsigned char ch : line) {
    if (ch != ' ')
      if (const SpriteAsset* g = font_.glyph(ch)) {
        w = std::max(w, x + g->w * scale);
        h = std::max(h, g->h * scale);
      }
    x += font_.advance(ch) * scale;
  }
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!tex) return nullptr;
  // The label may be built in the middle of a frame, so the current target is kept and put back
  // once the glyphs are in; otherwise the rest of the frame would be drawn into the label.
  SDL_Texture* previous = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, tex) != 0) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  // The glyphs land on clear texels exactly as they would on the screen: their texels are
  // fully clear or fully opaque and the colour is opaque, so blending copies or keeps.
  x = 0;
  for (unsigned char ch : line) {
    if (ch != ' ')
      if (const SpriteAsset* g = font_.glyph(ch))
        if (SDL_Texture* gt = texture(g->surface)) {
          // Each cast keeps the low eight bits of the shifted value: 0xff8040ff >> 16 is 0xff80,
          // which gives green 0x80. The glyph texture may still carry another text's tint, so both
          // colour and alpha are set before the copy.
          SDL_SetTextureColorMod(gt, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8));
          SDL_SetTextureAlphaMod(gt, 255);
          SDL_Rect src{g->x, g->y, g->w, g->h};
          SDL_Rect d{x, 0, g->w * scale, g->h * scale};
          SDL_RenderCopy(r_, gt, &src, &d);
        }
    x += font_.advance(ch) * scale;
  }
  SDL_SetRenderTarget(r_, previous);
  // Blending lets what lies behind the label show through the clear texels between the letters.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Label& l = labels_[key];
  l = {tex, w, h, frameNo_};
  return &l;
}

// True when every texel of the surface is fully clear or fully opaque.
static bool binaryAlpha(SDL_Surface* s) {
  // A surface that is missing or cannot be locked counts as not two-level, which sends its text
  // down the uncached path.
  if (!s || SDL_LockSurface(s) != 0) return false;
  bool ok = true;
  for (int y = 0; y < s->h && ok; ++y)
    for (int x = 0; x < s->w && ok; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      Uint32 px = 0;
      // Copies just the pixel's own bytes, so narrow formats do not read past the row's end and
      // the address need not be aligned for a 32-bit load.
      std::memcpy(&px, p, std::min<int>(4, s->format->BytesPerPixel));
      Uint8 r, g, b, a;
      SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
      ok = a == 0 || a == 255;
    }
  SDL_UnlockSurface(s);
  return ok;
}

// Loads the font on the first request. The flag is set before the attempt, so a failed load is
// logged once and later calls return false without trying again.
bool SceneDrawer::fontReady(Log& log) {
  if (!fontTried_) {
    fontTried_ = true;
    std::string err;
    if (!font_.load(*store_, "pixel", &err)) log.engine("text cannot be drawn: " + err);
  }
  return font_.loaded();
}

void SceneDrawer::drawNotice(Scene& scene, float w, float h) {
  const std::string& text = scene.engine().notice();
  if (text.empty() || !fontReady(scene.engine().log())) return;
  // About 30 lines to the screen's height, wrapped at word breaks to 90% of its width.
  const int scale = font_.scaleFor(h / 30.0f);
  // measure() works in unscaled font pixels, so the limit is divided by the scale: at w = 1280 and
  // scale 3 it is 1152 / 3 = 384.
  const int maxWidth = std::max(1, int(w * 0.9f) / scale);
  std::vector<std::string> lines{""};
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
    // A word that would overflow starts a new line. One wider than the limit by itself is kept
    // whole on its own line.
    if (!lines.back().empty() && font_.measure(joined) > maxWidth) lines.push_back(word);
    else lines.back() = joined;
  }
  const int lineH = font_.cellHeight() * scale * 4 / 3, pad = lineH / 2;
  // A line takes 4/3 of a cell, so a quarter of lineH is the gap below its glyphs; the last line's
  // gap is taken off to keep the text centred. With a scaled cell of 24, lineH is 32 and pad 16,
  // and two lines give 64 + 32 - 8 = 88.
  SDL_Rect band{0, 0, int(w), int(lines.size()) * lineH + 2 * pad - lineH / 4};
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, 20, 22, 34, 240);
  SDL_RenderFillRect(r_, &band);
  int y = pad;
  for (const auto& line : lines) {
    int x = int(std::lround((w - font_.measure(line) * scale) * 0.5f));
    for (unsigned char ch : line) {
      if (ch != ' ')
        if (const SpriteAsset* g = font_.glyph(ch))
          if (SDL_Texture* tex = texture(g->surface)) {
            tint(tex, Color{1.0f, 0.93f, 0.55f, 1.0f});
            SDL_Rect s{g->x, g->y, g->w, g->h};
            SDL_Rect d{x, y, g->w * scale, g->h * scale};
            SDL_RenderCopy(r_, tex, &s, &d);
          }
      x += font_.advance(ch) * scale;
    }
    y += lineH;
  }
}

void SceneDrawer::drawText(const Text& t, Vec2 screen, float canvasScale) {
  if (t.text.empty() || t.color.a <= 0) return;
  if (!fontReady(t.log())) return;
  // Negative means not tested yet. The surface holding the '?' glyph is scanned once and the
  // answer kept; a font without that glyph gets 0, which turns label caching off.
  if (fontBinaryAlpha_ < 0) {
    const SpriteAsset* g = font_.glyph('?');
    fontBinaryAlpha_ = g && binaryAlpha(g->surface) ? 1 : 0;
  }
  ScreenRect r = uiScreenRect(t.gameObject(), screen);
  int scale = font_.fitScale(t.text, t.fontSize * canvasScale, r.w, r.h);
  std::vector<std::string> lines{""};
  // Each newline opens a line even if nothing follows it, so "a\n" takes two line heights.
  for (char ch : t.text) {
    if (ch == '\n')
      lines.emplace_back();
    else
      lines.back() += ch;
  }
  // An opaque label on a two-level font is drawn once into a texture and then copied whole
  // while its text, colour and size stay the same; a translucent one is drawn glyph by glyph.
  const bool cache = fontBinaryAlpha_ == 1 && channel(t.color.a) == 255;
  // The key is built from rounded channels, so colours that look the same on screen share one
  // label. The low byte is 255 because labels are used for opaque text alone.
  const uint32_t rgba = (uint32_t(channel(t.color.r)) << 24) | (uint32_t(channel(t.color.g)) << 16) |
                        (uint32_t(channel(t.color.b)) << 8) | 255u;
  int lineH = font_.cellHeight() * scale;
  int total = lineH * static_cast<int>(lines.size());
  // Centres the block of lines vertically. Text taller than the rect spills evenly above and
  // below: with r.y = 100, r.h = 60 and total = 80, y is 90.
  int y = static_cast<int>(std::lround(r.y + (r.h - total) * 0.5f));
  for (const auto& line : lines) {
    int width = font_.measure(line) * scale;
    float x0 = t.alignment == TextAlign::Left    ? r.x
               : t.alignment == TextAlign::Right ? r.x + r.w - width
                                                 : r.x + (r.w - width) * 0.5f;
    int x = static_cast<int>(std::lround(x0));
    if (cache)
      if (const Label* l = label(line, rgba, scale)) {
        SDL_Rect d{x, y, l->w, l->h};
        SDL_RenderCopy(r_, l->texture, nullptr, &d);
        // One copy stands for the whole line, so its glyphs are counted here to keep the statistic
        // comparable with the glyph-by-glyph path.
        for (unsigned char ch : line) stats_.glyphs += ch != ' ' && font_.glyph(ch);
        y += lineH;
        continue;
      }
    for (unsigned char ch : line) {
      if (ch != ' ')
        if (const SpriteAsset* g = font_.glyph(ch)) {
          if (SDL_Texture* tex = texture(g->surface)) {
            tint(tex, t.color);
            SDL_Rect s{g->x, g->y, g->w, g->h};
            SDL_Rect d{x, y, g->w * scale, g->h * scale};
            SDL_RenderCopy(r_, tex, &s, &d);
            stats_.glyphs++;
          }
        }
      x += font_.advance(ch) * scale;
    }
    y += lineH;
  }
}

}  // namespace bh
