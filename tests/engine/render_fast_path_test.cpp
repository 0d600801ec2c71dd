// The drawer's shortcuts must not change the picture: the software path's fill and stretch
// loops are held to SDL's own results, and cached text labels and scaled interface images
// follow what they show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Window.h"
#include "support/RenderProbe.h"
#include "support/GameTest.h"

namespace bh {
namespace {

using testing::RenderProbe;
using testing::Rgba;

SDL_Surface* argb(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

// Every combination of channel value (x, y) and some alpha spread, so the fill sees all
// 256 x 256 destination values in each channel.
void pattern(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      auto* p = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
      *p = (uint32_t((x + y) & 255) << 24) | (uint32_t(255 - x) << 16) | (uint32_t(y) << 8) | uint32_t(x);
    }
}

bool samePixels(SDL_Surface* a, SDL_Surface* b, int* firstX = nullptr, int* firstY = nullptr) {
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      auto pa = *(reinterpret_cast<uint32_t*>(static_cast<Uint8*>(a->pixels) + y * a->pitch) + x);
      auto pb = *(reinterpret_cast<uint32_t*>(static_cast<Uint8*>(b->pixels) + y * b->pitch) + x);
      if (pa != pb) {
        if (firstX) *firstX = x;
        if (firstY) *firstY = y;
        return false;
      }
    }
  return true;
}

TEST(SoftwareFastPath, BlendedFillMatchesTheSoftwareRendererForEveryAlphaAndDestination) {
  SDL_Surface* expected = argb(256, 256);
  SDL_Surface* actual = argb(256, 256);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
  ASSERT_TRUE(expected && actual && sdl);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  struct Case {
    Uint8 r, g, b;
    SDL_Rect rect;
  } cases[] = {
      {0, 0, 0, {0, 0, 256, 256}},        // the start panel's black
      {27, 22, 42, {0, 0, 256, 256}},     // a tinted panel
      {255, 255, 255, {-40, 30, 100, 300}},  // partly outside: clipped like the renderer
      {200, 10, 90, {250, 250, 20, 20}},
  };
  for (const auto& c : cases)
    for (int a = 0; a < 256; a += (a < 8 || a > 247) ? 1 : 7) {
      pattern(expected);
      pattern(actual);
      SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, Uint8(a));
      SDL_RenderFillRect(sdl, &c.rect);
      SDL_RenderFlush(sdl);
      blendFillArgb(actual, c.rect, c.r, c.g, c.b, Uint8(a));
      int x = -1, y = -1;
      ASSERT_TRUE(samePixels(expected, actual, &x, &y))
          << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " alpha " << a << " first differs at " << x
          << "," << y;
    }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(expected);
  SDL_FreeSurface(actual);
}

TEST(SoftwareFastPath, StretchMatchesTheSoftwareRendererAtWholeAndOddScales) {
  struct Case {
    int sw, sh;      // source size
    int W, H;        // destination surface
    SDL_FRect dst;   // as the drawer passes it to the renderer
  } cases[] = {
      {322, 182, 1280, 720, {-2.5f, -3.75f, 1288, 728}},  // the world at 720 lines: 4x, shifted by a texel fraction
      {322, 182, 1280, 720, {0, 0, 1288, 728}},
      {322, 182, 1920, 1080, {-5.9f, -0.1f, 1932, 1092}},  // 6x
      {242, 137, 900, 500, {-1.3f, -2.2f, 242 * 3.7f, 137 * 3.7f}},  // a window that is no whole multiple
      {40, 30, 200, 100, {20, 10, 120, 70}},               // inside the surface, no clipping
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> src(size_t(c.sw) * c.sh);
    uint32_t seed = 12345;
    for (auto& p : src) p = (seed = seed * 1664525u + 1013904223u) | 0xff000000u;
    SDL_Surface* srcSurface = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), c.sw, c.sh, 32, c.sw * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* expected = argb(c.W, c.H);
    SDL_Surface* actual = argb(c.W, c.H);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    ASSERT_TRUE(srcSurface && expected && actual && sdl);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, srcSurface);
    ASSERT_NE(t, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_FillRect(expected, nullptr, 0);
    SDL_FillRect(actual, nullptr, 0);
    SDL_RenderCopyF(sdl, t, nullptr, &c.dst);
    SDL_RenderFlush(sdl);
    stretchNearestArgb(src.data(), c.sw, c.sh, actual, int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h));
    int x = -1, y = -1;
    EXPECT_TRUE(samePixels(expected, actual, &x, &y))
        << c.sw << "x" << c.sh << " to " << c.dst.w << "x" << c.dst.h << " first differs at " << x << "," << y;
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(srcSurface);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
  }
}

TEST(SoftwareFastPath, ScaledBlendedCopyMatchesTheSoftwareRendererForEveryTintAndScale) {
  // A source with every alpha from clear to opaque and random colours, copied over a
  // destination holding every channel value, scaled up and down, tinted and not.
  const int sw = 64, sh = 48;
  std::vector<uint32_t> src(size_t(sw) * sh);
  uint32_t seed = 777;
  for (size_t i = 0; i < src.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t alpha = i % 5 == 0 ? 0u : i % 7 == 0 ? 255u : (seed >> 24);
    src[i] = (alpha << 24) | (seed & 0xffffffu);
  }
  struct Case {
    SDL_Rect from, to;
    Uint8 r, g, b, a;
  } cases[] = {
      {{0, 0, 48, 12}, {10, 20, 168, 42}, 255, 255, 255, 255},   // the title: 3.5x
      {{0, 0, 32, 32}, {40, 40, 128, 128}, 255, 255, 255, 255},  // a button: 4x
      {{16, 8, 32, 32}, {0, 0, 128, 128}, 115, 120, 148, 255},   // a locked level tile's grey tint
      {{0, 0, 64, 48}, {100, 3, 96, 80}, 178, 178, 178, 255},    // a pressed button: odd scales
      {{0, 0, 64, 48}, {5, 5, 40, 30}, 255, 255, 255, 153},      // smaller, translucent
      {{2, 3, 17, 11}, {200, 100, 51, 100}, 10, 200, 90, 60},
  };
  SDL_Surface* srcSurface =
      SDL_CreateRGBSurfaceWithFormatFrom(src.data(), sw, sh, 32, sw * 4, SDL_PIXELFORMAT_ARGB8888);
  for (const auto& c : cases) {
    SDL_Surface* expected = argb(256, 256);
    SDL_Surface* actual = argb(256, 256);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    ASSERT_TRUE(srcSurface && expected && actual && sdl);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, srcSurface);
    ASSERT_NE(t, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    pattern(expected);
    pattern(actual);
    SDL_RenderCopy(sdl, t, &c.from, &c.to);
    SDL_RenderFlush(sdl);
    blendStretchArgb(src.data(), sw, c.from, actual, c.to, c.r, c.g, c.b, c.a);
    int x = -1, y = -1;
    EXPECT_TRUE(samePixels(expected, actual, &x, &y))
        << c.from.w << "x" << c.from.h << " to " << c.to.w << "x" << c.to.h << " tint " << int(c.r) << ","
        << int(c.g) << "," << int(c.b) << "," << int(c.a) << ": first differs at " << x << "," << y;
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
  }
  SDL_FreeSurface(srcSurface);
}

struct LabelCacheTest : testing::GameTest {
  Text* text = nullptr;
  void build() {
    Scene& s = newScene();
    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* o = s.createObject("Score", canvas);
    o->addComponent<UIRect>().size = {600, 64};
    text = &o->addComponent<Text>();
    text->fontSize = 32;
  }
  static std::vector<Rgba> picture(RenderProbe& p, Scene& s) {
    p.draw(s);
    std::vector<Rgba> px;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) px.push_back(p.at(x, y));
    return px;
  }
};

TEST_F(LabelCacheTest, ALabelIsRedrawnWhenItsTextColourOrSizeChanges) {
  build();
  RenderProbe probe(640, 360);  // one drawer through every change, its cache warm
  struct Step {
    const char* text;
    Color color;
    float fontSize;
  } steps[] = {
      {"SCORE 000100", {1, 1, 1, 1}, 32},
      {"SCORE 000200", {1, 1, 1, 1}, 32},   // same length, new digits
      {"SCORE 000200", {1, 0.5f, 0, 1}, 32},  // new colour
      {"SCORE 000200", {1, 0.5f, 0, 0.5f}, 32},  // translucent: drawn glyph by glyph
      {"SCORE 000200", {1, 0.5f, 0, 1}, 64},  // back to opaque, bigger
      {"SCORE 000100", {1, 1, 1, 1}, 32},   // an earlier label again
  };
  std::vector<Rgba> previous;
  for (const auto& st : steps) {
    text->text = st.text;
    text->color = st.color;
    text->fontSize = st.fontSize;
    std::vector<Rgba> warm = picture(probe, scene());
    RenderProbe fresh(640, 360);
    EXPECT_EQ(warm, picture(fresh, scene())) << "stale label for \"" << st.text << "\"";
    EXPECT_NE(warm, previous) << "the change did not show: \"" << st.text << "\"";
    previous = warm;
  }
}

// An interface image is scaled once and kept while it stays the same; every change of its
// size, tint, translucency or picture shows at once, exactly as a drawer that never saw it
// before draws it.
using ScaledImageCacheTest = LabelCacheTest;  // the same warm-against-fresh comparison

TEST_F(ScaledImageCacheTest, AScaledImageIsScaledAgainWhenItsSizeTintOrPictureChanges) {
  Scene& s = newScene();
  GameObject* canvas = s.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* o = s.createObject("Button", canvas);
  auto& rect = o->addComponent<UIRect>();
  auto& image = o->addComponent<Image>();
  std::string err;
  const SpriteAsset* play = engine->assets().sprite("ui/btn_jump", &err);
  const SpriteAsset* other = engine->assets().sprite("ui/btn_left", &err);
  ASSERT_TRUE(play && other) << err;
  RenderProbe probe(640, 360);
  struct Step {
    const SpriteAsset* sprite;
    Vec2 size;
    Color color;
  } steps[] = {
      {play, {128, 128}, {1, 1, 1, 1}},
      {play, {128, 128}, {1, 1, 1, 1}},        // the same again: from the kept copy
      {play, {200, 150}, {1, 1, 1, 1}},        // another size
      {play, {200, 150}, {0.45f, 0.47f, 0.58f, 1}},  // tinted
      {play, {200, 150}, {1, 1, 1, 0.6f}},     // translucent
      {other, {200, 150}, {1, 1, 1, 0.6f}},    // another picture
      {play, {128, 128}, {1, 1, 1, 1}},        // the first again
  };
  std::vector<Rgba> previous;
  for (size_t i = 0; i < std::size(steps); ++i) {
    image.sprite = Sprite{steps[i].sprite};
    rect.size = steps[i].size;
    image.color = steps[i].color;
    std::vector<Rgba> warm = picture(probe, s);
    RenderProbe fresh(640, 360);
    EXPECT_EQ(warm, picture(fresh, s)) << "step " << i << ": stale scaled image";
    if (i != 1) EXPECT_NE(warm, previous) << "step " << i << ": the change did not show";
    previous = warm;
  }
}

}  // namespace
}  // namespace bh
