// The picture check of the screenshot smoke test (tests/smoke/run_smoke.sh). It runs only
// when BRICKHOP_SMOKE_PNG names a screenshot: it loads the same scene headlessly, runs the
// same number of frames, compares the picture with the headless render of that state pixel by
// pixel, and what the scene says is on screen with the pixels.
//   BRICKHOP_SMOKE_PNG     the screenshot
//   BRICKHOP_SMOKE_SCENE   the scene file it shows (relative to the asset root)
//   BRICKHOP_SMOKE_FRAMES  frames the game ran before the picture (default 60)
//   BRICKHOP_SMOKE_NO_SKY  set when the scene leaves no background visible
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "support/RenderProbe.h"

namespace bh {
namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

struct Picture {
  SDL_Surface* s = nullptr;
  ~Picture() { SDL_FreeSurface(s); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < s->w && y < s->h; }
  SDL_Color at(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

int distance(SDL_Color a, Color b) {
  auto c = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return std::max({std::abs(a.r - c(b.r)), std::abs(a.g - c(b.g)), std::abs(a.b - c(b.b))});
}

// Whether anything the scene draws covers a world point (transparent sprite pixels do not).
bool worldCovers(const Scene& scene, Vec2 p) {
  for (auto* o : scene.objects()) {
    if (!o->activeInHierarchy()) continue;
    if (auto* sr = o->getComponent<SpriteRenderer>(); sr && sr->enabled() && sr->sprite && sr->color.a > 0) {
      Bounds b = sr->bounds();
      if (!b.contains(p)) continue;
      float turn = std::fmod(std::fabs(o->transform().eulerAngles().z), 360.0f);
      if (turn > 0.01f && turn < 359.99f) return true;  // turned: count the whole box
      const SpriteAsset* a = sr->sprite.asset;
      float u = (p.x - b.min().x) / b.size.x, v = (b.max().y - p.y) / b.size.y;
      if (sr->drawnFlippedX()) u = 1 - u;
      if (sr->flipY) v = 1 - v;
      int tx = a->x + std::clamp(int(u * a->w), 0, a->w - 1), ty = a->y + std::clamp(int(v * a->h), 0, a->h - 1);
      if (static_cast<const Uint8*>(a->surface->pixels)[ty * a->surface->pitch + tx * 4 + 3] > 0) return true;
    }
    if (auto* tm = o->getComponent<TilemapRenderer>(); tm && tm->enabled()) {
      Vec2 tl = o->transform().position().xy(), tu = tm->tileSizeUnits();
      int c = int(std::floor((p.x - tl.x) / tu.x)), r = int(std::floor((tl.y - p.y) / tu.y));
      if (tm->gidAt(c, r) & 0x0fffffffu) return true;
    }
    if (auto* ps = o->getComponent<ParticleSystem>(); ps && ps->enabled())
      for (const auto& pt : ps->particles())
        if (Bounds{pt.position, {ps->sizeOf(pt), ps->sizeOf(pt)}}.contains(p)) return true;
  }
  return false;
}

bool uiCovers(const Scene& scene, Vec2 px, Vec2 screen) {
  for (auto* o : scene.objects()) {
    if (!o->activeInHierarchy() || !canvasOf(*o) || o->getComponent<Canvas>()) continue;
    if (o->getComponent<Image>() || o->getComponent<Text>())
      if (uiScreenRect(*o, screen).contains(px)) return true;
  }
  return false;
}

TEST(SmokeScreenshot, PictureShowsTheScene) {
  const char* png = env("BRICKHOP_SMOKE_PNG");
  if (!png) GTEST_SKIP() << "run by tests/smoke/run_smoke.sh";
  const char* sceneFile = env("BRICKHOP_SMOKE_SCENE");
  ASSERT_NE(sceneFile, nullptr) << "BRICKHOP_SMOKE_SCENE must name the scene of the screenshot";
  int frames = env("BRICKHOP_SMOKE_FRAMES") ? std::atoi(env("BRICKHOP_SMOKE_FRAMES")) : 60;

  Picture pic;
  SDL_Surface* raw = IMG_Load(png);
  ASSERT_NE(raw, nullptr) << "cannot read " << png << ": " << IMG_GetError();
  pic.s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(pic.s, nullptr);
  Vec2 screen{float(pic.s->w), float(pic.s->h)};

  EngineConfig cfg;
  cfg.quietLog = true;
  cfg.screenSize = screen;
  Engine engine(std::move(cfg));
  std::string err;
  ASSERT_TRUE(engine.loadSceneFile(sceneFile, &err)) << err;
  for (int i = 0; i < frames; ++i) engine.runFrame();
  Scene& scene = *engine.scene();
  Camera* cam = mainCamera(scene);
  ASSERT_NE(cam, nullptr) << "the scene has no camera";
  Color bg = cam->backgroundColor;

  // The window's picture against the headless one of the same scene and frames. Renderers may
  // place the edge of a scaled or turned picture a pixel apart, so a pixel matches when one of
  // its neighbours in the headless picture does; whatever is missing or moved by more than that
  // (a world, a sprite, a button) shows as a patch of pixels that match nothing. A radial fill's
  // wedge is cut along other pixel edges by each renderer: its rect is left to the button check.
  {
    testing::RenderProbe probe(pic.s->w, pic.s->h);
    ASSERT_TRUE(probe.ok());
    probe.draw(scene);
    std::vector<ScreenRect> radial;
    for (Image* im : scene.findObjectsOfType<Image>())
      if (im->gameObject().activeInHierarchy() && im->fillMethod == FillMethod::Radial360)
        radial.push_back(uiScreenRect(im->gameObject(), screen));
    auto skipped = [&](int x, int y) {
      for (const auto& r : radial)
        if (x >= r.x - 2 && x < r.x + r.w + 2 && y >= r.y - 2 && y < r.y + r.h + 2) return true;
      return false;
    };
    auto close = [](SDL_Color a, testing::Rgba b) {
      return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 24;
    };
    long differing = 0, same = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < pic.s->h; ++y)
      for (int x = 0; x < pic.s->w; ++x) {
        SDL_Color a = pic.at(x, y);
        if (close(a, probe.at(x, y)) || skipped(x, y)) {
          ++same;
          continue;
        }
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = pic.inside(x + dx, y + dy) && close(a, probe.at(x + dx, y + dy));
        if (!near && !differing++) firstX = x, firstY = y;
      }
    const long total = long(pic.s->w) * pic.s->h;
    std::printf("window vs headless: %ld of %ld pixels match, %ld match nothing near them\n", same, total,
                differing);
    // A 16-pixel sprite drawn at the smallest scale covers 256 pixels.
    EXPECT_LT(differing, 200) << "the window's picture is not the headless one; first at " << firstX << "," << firstY;
  }

  // Every visible button: most of its inner area is not the background colour.
  int buttons = 0;
  for (Button* b : scene.findObjectsOfType<Button>()) {
    ScreenRect r = uiScreenRect(b->gameObject(), screen);
    if (r.w < 4 || r.h < 4 || r.x >= screen.x || r.y >= screen.y || r.x + r.w <= 0 || r.y + r.h <= 0) continue;
    ++buttons;
    int samples = 0, differing = 0;
    for (float fy = 0.25f; fy <= 0.75f; fy += 0.05f)
      for (float fx = 0.25f; fx <= 0.75f; fx += 0.05f) {
        int x = int(r.x + r.w * fx), y = int(r.y + r.h * fy);
        if (!pic.inside(x, y)) continue;
        ++samples;
        differing += distance(pic.at(x, y), bg) > 8;
      }
    EXPECT_GT(differing * 2, samples) << "button \"" << b->gameObject().path() << "\" at " << r.x << "," << r.y
                                      << " looks like empty background";
  }
  EXPECT_GT(buttons, 0) << "the scene shows no button";

  // Every label shows pixels of its colour (the font is near-white, tinted).
  for (Text* t : scene.findObjectsOfType<Text>()) {
    if (t->text.empty() || t->color.a <= 0) continue;
    ScreenRect r = uiScreenRect(t->gameObject(), screen);
    Color expect{t->color.r * 0.96f, t->color.g * 0.95f, t->color.b * 0.93f};
    int hits = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        if (pic.inside(x, y) && distance(pic.at(x, y), expect) <= 16) ++hits;
    EXPECT_GT(hits, 20) << "label \"" << t->text << "\" is not drawn";
  }

  // Open sky: wherever nothing is drawn (with a margin for pixel snapping), the camera's colour.
  if (env("BRICKHOP_SMOKE_NO_SKY")) return;
  int open = 0, wrong = 0;
  std::string firstWrong;
  for (int y = 8; y < pic.s->h - 8; y += 24)
    for (int x = 8; x < pic.s->w - 8; x += 24) {
      bool covered = false;
      for (auto [dx, dy] : {std::pair{0, 0}, {-4, 0}, {4, 0}, {0, -4}, {0, 4}}) {
        Vec2 px{float(x + dx) + 0.5f, float(y + dy) + 0.5f};
        covered = covered || uiCovers(scene, px, screen) || worldCovers(scene, cam->screenToWorldPoint(px).xy());
      }
      if (covered) continue;
      ++open;
      if (distance(pic.at(x, y), bg) > 2) {
        if (!wrong++) {
          SDL_Color c = pic.at(x, y);
          firstWrong = std::to_string(x) + "," + std::to_string(y) + " is (" + std::to_string(c.r) + "," +
                       std::to_string(c.g) + "," + std::to_string(c.b) + ")";
        }
      }
    }
  EXPECT_GT(open, 0) << "no open sky to compare with the camera's background colour";
  EXPECT_EQ(wrong, 0) << wrong << " of " << open << " open points are not the background colour; " << firstWrong;
}

}  // namespace
}  // namespace bh
