// The world as the main camera sees it: sprites, particles and tile layers in draw order.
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

namespace {

// The world's screen mapping for one frame.
struct View {
  float ppu = 1;           // pixels per unit
  float left = 0, top = 0; // world coordinates of the screen's top-left corner
  Bounds bounds;
  float sx(float wx) const { return (wx - left) * ppu; }
  float sy(float wy) const { return (top - wy) * ppu; }
};

// The rotation (degrees, counter-clockwise), mirror and scale in a world matrix's xy part.
struct Placement {
  float angle = 0;
  bool mirrored = false;
  float sx = 1, sy = 1;
};

Placement decompose(const Affine& w) {
  float a = w.m[0][0], b = w.m[1][0], c = w.m[0][1], d = w.m[1][1];
  Placement p;
  float det = a * d - b * c;
  if (det < 0) {  // take the mirror out of x first: M = M' * diag(-1, 1)
    p.mirrored = true;
    a = -a;
    b = -b;
  }
  p.sx = std::sqrt(a * a + b * b);
  p.sy = p.sx > 0 ? std::fabs(det) / p.sx : std::sqrt(c * c + d * d);
  p.angle = std::atan2(b, a) / kDegToRad;
  return p;
}

// Sprites land on whole pixels. A child is rounded on its root's pixel grid rather than on its
// own, so what rides on a moving object (the hero on a platform) keeps the same pixel offset
// from it in every frame instead of flickering a pixel back and forth as they move. Returns
// the shift, in pixels, that the root's own rounding applied to it (nothing for a root).
Vec2 rootGridShift(const Transform& t, const View& v) {
  if (!t.parent()) return {};
  const Transform* root = &t;
  while (root->parent()) root = root->parent();
  const Vec3 p = root->position();
  float left = v.sx(p.x), top = v.sy(p.y);
  if (auto* sr = root->gameObject().getComponent<SpriteRenderer>(); sr && sr->sprite) {
    // Measured on the root's own drawn rectangle, whose edge is what gets rounded.
    const Bounds b = sr->bounds();
    left -= b.size.x * v.ppu * 0.5f;
    top -= b.size.y * v.ppu * 0.5f;
  }
  return {std::lround(left) - left, std::lround(top) - top};
}

}  // namespace

void SceneDrawer::drawWorld(Scene& scene, const Camera& cam, float w, float h) {
  if (cam.orthographicSize <= 0 || h <= 0 || w <= 0) return;
  const float screenPpu = h / (2.0f * cam.orthographicSize);
  Vec3 cp = cam.transform().position();
  const float viewLeft = cp.x - w / screenPpu * 0.5f, viewTop = cp.y + cam.orthographicSize;
  // The world is drawn at its own pixel size (16 per unit: one sprite pixel = one texel) into
  // a texture one texel larger on each side than the view, then scaled up to the screen in
  // one nearest-neighbour copy, offset by the camera's fraction of a texel so scrolling stays
  // smooth. At an integer scale every sprite pixel is a whole block of screen pixels; it is
  // also far cheaper than scaling every sprite (the software renderer needs that).
  const float texPpu = std::min(16.0f, screenPpu);
  const float scale = screenPpu / texPpu;
  const int tw = static_cast<int>(std::ceil(w / scale)) + 2, th = static_cast<int>(std::ceil(h / scale)) + 2;
  if (r_ == soft_ && soft_) {
    drawWorldSoftware(scene, cam, texPpu, scale, tw, th, viewLeft, viewTop);
    return;
  }
  if (worldTarget_ && (targetW_ != tw || targetH_ != th)) {
    SDL_DestroyTexture(worldTarget_);
    worldTarget_ = nullptr;
  }
  if (!worldTarget_ && !targetFailed_) {
    worldTarget_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (worldTarget_) {
      SDL_SetTextureScaleMode(worldTarget_, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(worldTarget_, SDL_BLENDMODE_NONE);
      targetW_ = tw;
      targetH_ = th;
    } else {
      targetFailed_ = true;  // draw straight to the screen instead
    }
  }
  View v;
  float fx = 0, fy = 0;
  if (worldTarget_) {
    v.ppu = texPpu;
    float lt = viewLeft * texPpu, tt = viewTop * texPpu;
    float l0 = std::floor(lt) - 1, t0 = std::ceil(tt) + 1;
    fx = lt - l0;  // screen-space offset of the texture, in texels
    fy = t0 - tt;
    v.left = l0 / texPpu;
    v.top = t0 / texPpu;
    v.bounds = {{v.left + tw / texPpu * 0.5f, v.top - th / texPpu * 0.5f}, {tw / texPpu, th / texPpu}};
    SDL_SetRenderTarget(r_, worldTarget_);
    Color bg = cam.backgroundColor;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(r_);
  } else {
    v.ppu = screenPpu;
    // The camera snaps to whole screen pixels so that the scenery never shimmers between frames.
    v.left = std::round(viewLeft * v.ppu) / v.ppu;
    v.top = std::round(viewTop * v.ppu) / v.ppu;
    v.bounds = {{v.left + w / v.ppu * 0.5f, v.top - cam.orthographicSize}, {w / v.ppu, cam.orthographicSize * 2}};
  }
  drawWorldItems(scene, v.ppu, v.left, v.top, v.bounds);
  if (worldTarget_) {
    SDL_FRect d{-fx * scale, -fy * scale, tw * scale, th * scale};
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderCopyF(r_, worldTarget_, nullptr, &d);
  }
}

void SceneDrawer::drawWorldSoftware(Scene& scene, const Camera& cam, float texPpu, float scale, int tw, int th,
                                    float viewLeft, float viewTop) {
  // The same texture-sized world as drawWorld's, in the drawer's own memory: most sprites and
  // tiles are copied into it by worldPlainCopy, the rest by a software renderer over it, and
  // the upscale reads it where it is (no read-back).
  if (!worldSurface_ || worldSurface_->w != tw || worldSurface_->h != th) {
    dropWorldSoftware();
    worldPixels_.assign(size_t(tw) * size_t(th), 0);
    worldSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(worldPixels_.data(), tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888);
    worldSoft_ = worldSurface_ ? SDL_CreateSoftwareRenderer(worldSurface_) : nullptr;
    if (!worldSoft_) {  // out of memory: the frame shows the background colour
      dropWorldSoftware();
      const Color bg = cam.backgroundColor;
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
      SDL_RenderClear(r_);
      return;
    }
    SDL_SetRenderDrawBlendMode(worldSoft_, SDL_BLENDMODE_BLEND);
  }
  View v;
  v.ppu = texPpu;
  float lt = viewLeft * texPpu, tt = viewTop * texPpu;
  float l0 = std::floor(lt) - 1, t0 = std::ceil(tt) + 1;
  const float fx = lt - l0, fy = t0 - tt;  // screen-space offset of the world, in texels
  v.left = l0 / texPpu;
  v.top = t0 / texPpu;
  v.bounds = {{v.left + tw / texPpu * 0.5f, v.top - th / texPpu * 0.5f}, {tw / texPpu, th / texPpu}};
  const Color bg = cam.backgroundColor;
  const uint32_t clear = 0xff000000u | uint32_t(channel(bg.r)) << 16 | uint32_t(channel(bg.g)) << 8 | channel(bg.b);
  std::fill(worldPixels_.begin(), worldPixels_.end(), clear);
  SDL_Renderer* frame = r_;
  r_ = worldSoft_;
  worldQueued_ = false;
  drawWorldItems(scene, v.ppu, v.left, v.top, v.bounds);
  SDL_RenderFlush(worldSoft_);
  r_ = frame;
  SDL_FRect d{-fx * scale, -fy * scale, tw * scale, th * scale};
  stretchNearestArgb(worldPixels_.data(), tw, th, softSurface_, int(d.x), int(d.y), int(d.w), int(d.h));
}

bool SceneDrawer::opaqueOrClear(SDL_Surface* image) {
  auto [it, made] = opaqueOrClear_.try_emplace(image, false);
  if (made) {
    const std::vector<uint32_t>& px = argbImage(image);
    it->second = !px.empty() && std::all_of(px.begin(), px.end(), [](uint32_t p) {
      const uint32_t a = p >> 24;
      return a == 0 || a == 255;
    });
  }
  return it->second;
}

bool SceneDrawer::worldPlainCopy(SDL_Surface* image, const SDL_Rect& src, const SDL_Rect& d, bool flipX, bool flipY,
                                 Color tint) {
  if (r_ != worldSoft_ || !worldSoft_ || !image) return false;
  if (channel(tint.r) != 255 || channel(tint.g) != 255 || channel(tint.b) != 255 || channel(tint.a) != 255) return false;
  if (d.w != src.w || d.h != src.h || src.w <= 0 || src.h <= 0) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > image->w || src.y + src.h > image->h) return false;
  if (!opaqueOrClear(image)) return false;
  const int tw = worldSurface_->w, th = worldSurface_->h;
  const int x0 = std::max(d.x, 0), x1 = std::min(d.x + d.w, tw);
  const int y0 = std::max(d.y, 0), y1 = std::min(d.y + d.h, th);
  if (x0 >= x1 || y0 >= y1) return true;  // wholly outside: nothing to draw
  if (worldQueued_) {  // what SDL has queued lies under this copy
    SDL_RenderFlush(worldSoft_);
    worldQueued_ = false;
  }
  const std::vector<uint32_t>& px = argbImage(image);
  const int pitch = image->w;
  for (int y = y0; y < y1; ++y) {
    const int sy = src.y + (flipY ? d.h - 1 - (y - d.y) : y - d.y);
    const uint32_t* in = px.data() + size_t(sy) * size_t(pitch) + src.x;
    uint32_t* out = worldPixels_.data() + size_t(y) * size_t(tw);
    if (!flipX) {
      const uint32_t* row = in + (x0 - d.x);
      for (int x = x0; x < x1; ++x, ++row)
        if (*row >> 24) out[x] = *row;
    } else {
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = in[d.w - 1 - (x - d.x)];
        if (p >> 24) out[x] = p;
      }
    }
  }
  return true;
}

void SceneDrawer::drawWorldItems(Scene& scene, float ppu, float left, float top, const Bounds& viewBounds) {
  View v;
  v.ppu = ppu;
  v.left = left;
  v.top = top;
  v.bounds = viewBounds;
  items_.clear();
  const auto& objects = scene.objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* o = objects[i];
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
        if (sr->sprite && sr->color.a > 0 && sr->bounds().intersects(v.bounds)) items_.push_back({sr->sortingOrder, i, 0, sr});
      } else if (auto* tm = dynamic_cast<const TilemapRenderer*>(c.get())) {
        items_.push_back({tm->sortingOrder, i, 1, tm});
      } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
        if (!ps->particles().empty()) items_.push_back({ps->sortingOrder, i, 2, ps});
      }
    }
  }
  std::stable_sort(items_.begin(), items_.end(), [](const WorldItemRef& a, const WorldItemRef& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });

  auto drawQuad = [&](SDL_Texture* tex, const SDL_Rect* src, Vec2 centre, Vec2 sizeUnits, float angle, bool flipX,
                      bool flipY, Vec2 gridShift = {}, SDL_Surface* image = nullptr, Color tinted = {}) {
    float cx = v.sx(centre.x) + gridShift.x, cy = v.sy(centre.y) + gridShift.y;
    float pw = sizeUnits.x * v.ppu, ph = sizeUnits.y * v.ppu;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (nearlyUpright(angle)) {
      // Whole-pixel edges: neighbouring sprites and tiles meet without gaps or overlaps.
      SDL_Rect d;
      d.x = static_cast<int>(std::lround(cx - pw * 0.5f));
      d.y = static_cast<int>(std::lround(cy - ph * 0.5f));
      d.w = static_cast<int>(std::lround(cx + pw * 0.5f)) - d.x;
      d.h = static_cast<int>(std::lround(cy + ph * 0.5f)) - d.y;
      if (image && worldPlainCopy(image, *src, d, flipX, flipY, tinted)) return;
      worldQueued_ = true;
      if (flip)
        SDL_RenderCopyEx(r_, tex, src, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      else
        SDL_RenderCopy(r_, tex, src, &d);
    } else {
      SDL_FRect d{cx - pw * 0.5f, cy - ph * 0.5f, pw, ph};
      worldQueued_ = true;
      // Screen y points down, so a counter-clockwise world turn is a clockwise-negative angle.
      SDL_RenderCopyExF(r_, tex, src, &d, -angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  };

  for (const auto& it : items_) {
    if (it.kind == 0) {
      auto* sr = static_cast<const SpriteRenderer*>(it.c);
      const SpriteAsset* a = sr->sprite.asset;
      SDL_Texture* tex = texture(a->surface);
      if (!tex) continue;
      Affine wm = sr->transform().worldMatrix();
      Placement p = decompose(wm);
      SDL_Rect src{a->x, a->y, a->w, a->h};
      tint(tex, sr->color);
      Vec2 size{a->w / a->pixelsPerUnit * p.sx, a->h / a->pixelsPerUnit * p.sy};
      drawQuad(tex, &src, wm.t.xy(), size, p.angle, sr->flipX != p.mirrored, sr->flipY, rootGridShift(sr->transform(), v),
               a->surface, sr->color);
      stats_.sprites++;
    } else if (it.kind == 1) {
      drawTiles(scene, *static_cast<const TilemapRenderer*>(it.c), v.ppu, v.left, v.top, v.bounds);
    } else {
      auto* ps = static_cast<const ParticleSystem*>(it.c);
      for (const auto& pt : ps->particles()) {
        float s = ps->sizeOf(pt);
        if (!Bounds{pt.position, {s, s}}.intersects(v.bounds)) continue;
        const SpriteAsset* a = ps->spriteOf(pt).asset;  // (a particle may play frames)
        SDL_Texture* tex = a ? texture(a->surface) : whiteTexture();
        if (!tex) continue;
        SDL_Rect src = a ? SDL_Rect{a->x, a->y, a->w, a->h} : SDL_Rect{0, 0, 1, 1};
        tint(tex, ps->colorOf(pt));
        drawQuad(tex, &src, pt.position, {s, s}, 0, false, false);
        stats_.particles++;
      }
    }
  }
}

void SceneDrawer::drawTiles(Scene& scene, const TilemapRenderer& tm, float ppu, float left, float top,
                            const Bounds& view) {
  if (tm.width <= 0 || tm.height <= 0 || tm.columns <= 0 || tm.tileWidth <= 0 || tm.tileHeight <= 0) return;
  SDL_Surface* image = nullptr;
  if (auto it = tilesetImages_.find(tm.tileset); it != tilesetImages_.end()) {
    image = it->second;
  } else {
    std::string err;
    std::string path = store_->resolve(tm.tileset);
    // A one-pixel region hands out the whole image; the tiles are cut from it below.
    const SpriteAsset* a = store_->region("tileset:" + tm.tileset, path, 0, 0, 1, 1, &err);
    image = a ? a->surface : nullptr;
    if (!image)
      scene.engine().log().engine("tile layer \"" + tm.gameObject().path() + "\": cannot draw tileset \"" +
                                  tm.tileset + "\": " + err);
    tilesetImages_[tm.tileset] = image;
  }
  SDL_Texture* tex = texture(image);
  if (!tex) return;
  tint(tex, tm.color);
  Vec2 origin = tm.transform().position().xy();
  Vec2 tu = tm.tileSizeUnits();
  // Only the cells under the view.
  Vec2 vmin = view.min(), vmax = view.max();
  // Clamped while still floats: a map origin far from the view gives cell numbers beyond the
  // int range, and casting those is undefined.
  auto cell = [](float v, int lo, int hi) { return !(v >= float(lo)) ? lo : v > float(hi) ? hi : static_cast<int>(v); };
  int c0 = cell(std::floor((vmin.x - origin.x) / tu.x), 0, tm.width);
  int c1 = cell(std::floor((vmax.x - origin.x) / tu.x), -1, tm.width - 1);
  int r0 = cell(std::floor((origin.y - vmax.y) / tu.y), 0, tm.height);
  int r1 = cell(std::floor((origin.y - vmin.y) / tu.y), -1, tm.height - 1);
  int maxTiles = tm.tileCount > 0 ? tm.tileCount
                                  : tm.columns * ((image->h - tm.margin + tm.spacing) / (tm.tileHeight + tm.spacing));
  for (int r = r0; r <= r1; ++r) {
    int y0 = static_cast<int>(std::lround((top - (origin.y - r * tu.y)) * ppu));
    int y1 = static_cast<int>(std::lround((top - (origin.y - (r + 1) * tu.y)) * ppu));
    for (int c = c0; c <= c1; ++c) {
      uint32_t raw = tm.gidAt(c, r);
      int id = static_cast<int>(raw & 0x0fffffffu) - tm.firstGid;
      if ((raw & 0x0fffffffu) == 0 || id < 0 || id >= maxTiles) continue;
      SDL_Rect src{tm.margin + (id % tm.columns) * (tm.tileWidth + tm.spacing),
                   tm.margin + (id / tm.columns) * (tm.tileHeight + tm.spacing), tm.tileWidth, tm.tileHeight};
      int x0 = static_cast<int>(std::lround((origin.x + c * tu.x - left) * ppu));
      int x1 = static_cast<int>(std::lround((origin.x + (c + 1) * tu.x - left) * ppu));
      SDL_Rect d{x0, y0, x1 - x0, y1 - y0};
      bool h = raw & TilemapRenderer::kFlipH, vf = raw & TilemapRenderer::kFlipV, dg = raw & TilemapRenderer::kFlipD;
      stats_.tiles++;
      if (!dg && worldPlainCopy(image, src, d, h, vf, tm.color)) continue;
      worldQueued_ = true;
      if (!h && !vf && !dg) {
        SDL_RenderCopy(r_, tex, &src, &d);
      } else if (!dg) {
        int flip = (h ? SDL_FLIP_HORIZONTAL : 0) | (vf ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(r_, tex, &src, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      } else {
        // Tiled's diagonal flip is a transpose: a quarter turn after a vertical flip; the
        // horizontal and vertical flags swap places under the turn.
        int flip = (vf ? SDL_FLIP_HORIZONTAL : 0) | (!h ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(r_, tex, &src, &d, 90.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      }
    }
  }
}

}  // namespace bh
