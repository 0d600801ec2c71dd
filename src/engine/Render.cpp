#include "engine/Render.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace bh {

// ---- SpriteRenderer ----
void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
  c.summary("Draws a sprite centred on the object, 16 sprite pixels to the unit at scale 1.")
      .field("sprite", &SpriteRenderer::sprite, "the picture; none draws nothing")
      .field("flipX", &SpriteRenderer::flipX, "mirrors the picture left to right")
      .field("flipY", &SpriteRenderer::flipY, "mirrors the picture top to bottom")
      .field("color", &SpriteRenderer::color, "tint multiplied into the picture, alpha included")
      .field("sortingOrder", &SpriteRenderer::sortingOrder, "draw order (higher draws in front; ties: creation order)");
}
BH_REGISTER_COMPONENT(SpriteRenderer)

Bounds SpriteRenderer::bounds() const {
  Affine w = transform().worldMatrix();
  Vec2 c = w.t.xy();
  if (!sprite) return {c, {}};
  Vec2 h = sprite.size() * 0.5f;
  // The box around the four turned and scaled corners: exact for the game's right-angle turns.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      Vec2 p = w.applyLinear({h.x * sx, h.y * sy, 0}).xy();
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  return {c + (lo + hi) * 0.5f, hi - lo};
}

bool SpriteRenderer::drawnFlippedX() const { return flipX != transform().isMirrored(); }

// ---- Camera ----
void Camera::describe(ClassBuilder<Camera>& c) {
  c.summary("The view into the world; the one on \"Main Camera\" is the main camera.")
      .field("orthographicSize", &Camera::orthographicSize, "half the view height, units")
      .field("backgroundColor", &Camera::backgroundColor, "colour where nothing is drawn");
}
BH_REGISTER_COMPONENT(Camera)

float Camera::aspect() const {
  Vec2 s = engine().screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Bounds Camera::viewBounds() const { return {transform().position().xy(), viewSize()}; }

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 cam = transform().position();
  Vec2 size = viewSize();
  float vx = size.x > 0 ? (world.x - cam.x) / size.x + 0.5f : 0.5f;
  float vy = size.y > 0 ? (world.y - cam.y) / size.y + 0.5f : 0.5f;
  return {vx, vy, world.z - cam.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
  Vec3 cam = transform().position();
  Vec2 size = viewSize();
  return {cam.x + (vp.x - 0.5f) * size.x, cam.y + (vp.y - 0.5f) * size.y, cam.z + vp.z};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 vp = worldToViewportPoint(world);
  Vec2 s = engine().screenSize();
  return {vp.x * s.x, (1.0f - vp.y) * s.y};
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
  Vec2 s = engine().screenSize();
  return viewportToWorldPoint({s.x > 0 ? screen.x / s.x : 0.5f, s.y > 0 ? 1.0f - screen.y / s.y : 0.5f, 0});
}

float Camera::pixelsPerUnit() const {
  return orthographicSize > 0 ? engine().screenSize().y / (2.0f * orthographicSize) : 0.0f;
}

Camera* mainCamera(const Scene& scene) {
  if (GameObject* o = scene.find("Main Camera"))
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  for (auto* o : scene.objects())
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

// ---- TilemapRenderer ----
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
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  size_t i = static_cast<size_t>(row) * width + column;
  return i < gids.size() ? static_cast<uint32_t>(gids[i]) : 0u;
}

Bounds TilemapRenderer::bounds() const {
  Vec2 tl = transform().position().xy();
  Vec2 size{width * tileSizeUnits().x, height * tileSizeUnits().y};
  return {{tl.x + size.x * 0.5f, tl.y - size.y * 0.5f}, size};
}

void TilemapRenderer::awake() {
  if (static_cast<size_t>(width) * height != gids.size())
    log().engine("TilemapRenderer on \"" + gameObject().path() + "\": " + std::to_string(gids.size()) +
                 " gids for a " + std::to_string(width) + "x" + std::to_string(height) + " layer");
  if (tileWidth <= 0 || tileHeight <= 0 || columns <= 0)
    log().engine("TilemapRenderer on \"" + gameObject().path() + "\": tile size and columns must be positive");
}

}  // namespace bh

// =====================================================================================
// Drawing. Nothing below writes to a component: the picture is a pure function of the scene.
// =====================================================================================
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/Particles.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "engine/Window.h"

namespace bh {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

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

bool nearlyUpright(float angle) {
  float m = std::fmod(std::fabs(angle), 360.0f);
  return m < 0.01f || m > 359.99f;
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

// x / 255 for x in 0..65534, without a division (so the loops below vectorise).
static inline uint16_t div255(uint16_t x) { return uint16_t((x + 1 + (x >> 8)) >> 8); }

void blendFillArgb(SDL_Surface* s, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_Rect area{0, 0, s->w, s->h}, d;
  if (!SDL_IntersectRect(&rect, &area, &d)) return;
  // The software renderer's own blend arithmetic, term for term: the colour is premultiplied
  // and truncated, each destination channel is scaled by (255 - a) / 255, truncated.
  const uint32_t inva = 255u - a;
  const uint32_t add = (uint32_t(a) << 24) | ((uint32_t(r) * a / 255) << 16) | ((uint32_t(g) * a / 255) << 8) |
                       (uint32_t(b) * a / 255);
  for (int y = d.y; y < d.y + d.h; ++y) {
    Uint8* bytes = static_cast<Uint8*>(s->pixels) + size_t(y) * s->pitch + size_t(d.x) * 4;
    // Byte by byte, then the premultiplied colour per pixel: two loops the compiler turns
    // into vector code. The sum never carries between channels (at most inva + a = 255).
    const int n = d.w * 4;
    for (int i = 0; i < n; ++i) bytes[i] = Uint8(div255(uint16_t(inva * bytes[i])));
    auto* row = reinterpret_cast<uint32_t*>(bytes);
    for (int x = 0; x < d.w; ++x) row[x] += add;
  }
}

void stretchNearestArgb(const uint32_t* src, int sw, int sh, SDL_Surface* dst, int dx, int dy, int dw, int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // The same 16.16 stepping, sampling at the middle of each step, as SDL's nearest stretch:
  // the picture is the one the renderer would make, without its full-size scratch surface.
  const uint32_t incx = (uint32_t(sw) << 16) / uint32_t(dw), incy = (uint32_t(sh) << 16) / uint32_t(dh);
  const int x0 = std::max(0, dx), x1 = std::min(dst->w, dx + dw);
  const int y0 = std::max(0, dy), y1 = std::min(dst->h, dy + dh);
  if (x0 >= x1 || y0 >= y1) return;
  thread_local std::vector<int> cols;
  cols.resize(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x) cols[size_t(x - x0)] = int((incx / 2 + uint32_t(x - dx) * incx) >> 16);
  int lastRow = -1;
  uint32_t* lastOut = nullptr;
  for (int y = y0; y < y1; ++y) {
    int sy = int((incy / 2 + uint32_t(y - dy) * incy) >> 16);
    auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + size_t(y) * dst->pitch) + x0;
    if (sy == lastRow) {
      std::copy(lastOut, lastOut + (x1 - x0), out);
    } else {
      const uint32_t* in = src + size_t(sy) * sw;
      for (int i = 0; i < x1 - x0; ++i) out[i] = in[cols[size_t(i)]];
    }
    lastRow = sy;
    lastOut = out;
  }
}

SceneDrawer::~SceneDrawer() {
  dropTextures();
  dropSoftware();
}

void SceneDrawer::dropTextures() {
  for (auto& [s, t] : textures_) SDL_DestroyTexture(t);
  textures_.clear();
  for (auto& [k, l] : labels_) SDL_DestroyTexture(l.texture);
  labels_.clear();
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
  if (worldTarget_) SDL_DestroyTexture(worldTarget_);
  worldTarget_ = nullptr;
  targetW_ = targetH_ = 0;
  tilesetImages_.clear();
  argbImages_.clear();
}

void SceneDrawer::dropSoftware() {
  if (soft_) {
    dropTextures();  // they belong to soft_
    SDL_DestroyRenderer(soft_);
  }
  soft_ = nullptr;
  if (softSurface_) SDL_FreeSurface(softSurface_);
  softSurface_ = nullptr;
  if (present_) SDL_DestroyTexture(present_);
  present_ = nullptr;
  softW_ = softH_ = 0;
}

size_t SceneDrawer::LabelKeyHash::operator()(const LabelKey& k) const {
  return std::hash<std::string>()(k.text) ^ (size_t(k.color) * 0x9e3779b97f4a7c15ull) ^ (size_t(k.scale) << 1);
}

bool SceneDrawer::beginSoftwareFrame(int w, int h) {
  if (present_ && (softW_ != w || softH_ != h)) dropSoftware();
  if (!present_) {
    // The frame's memory has the window's own layout when that is 32-bit xRGB, so the final
    // copy is a plain one; alpha in the top byte is never shown.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* win = SDL_RenderGetWindow(renderer_))
      if (SDL_Surface* ws = SDL_GetWindowSurface(win); ws && ws->format->format == SDL_PIXELFORMAT_RGB888)
        format = SDL_PIXELFORMAT_RGB888;
    present_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!present_) return false;
    SDL_SetTextureBlendMode(present_, SDL_BLENDMODE_NONE);
    softW_ = w;
    softH_ = h;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(present_, nullptr, &pixels, &pitch) != 0) return false;
  if (!softSurface_ || softSurface_->pixels != pixels || softSurface_->pitch != pitch) {
    if (soft_) {
      dropTextures();
      SDL_DestroyRenderer(soft_);
      soft_ = nullptr;
    }
    if (softSurface_) SDL_FreeSurface(softSurface_);
    softSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    soft_ = softSurface_ ? SDL_CreateSoftwareRenderer(softSurface_) : nullptr;
    if (!soft_) {
      SDL_UnlockTexture(present_);
      return false;
    }
  }
  return true;
}

void SceneDrawer::endSoftwareFrame() {
  SDL_RenderFlush(soft_);
  SDL_UnlockTexture(present_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, present_, nullptr, nullptr);
}

SDL_Texture* SceneDrawer::texture(SDL_Surface* s) {
  if (!s) return nullptr;
  if (auto it = textures_.find(s); it != textures_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  textures_[s] = t;
  return t;
}

SDL_Texture* SceneDrawer::whiteTexture() {
  if (white_) return white_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  white_ = SDL_CreateTextureFromSurface(r_, s);
  SDL_FreeSurface(s);
  if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  return white_;
}

void SceneDrawer::draw(Scene& scene, int pixelWidth, int pixelHeight) {
  AssetStore* store = &scene.engine().assets();
  if (store != store_) {  // textures are keyed by the store's images
    dropTextures();
    store_ = store;
    fontTried_ = false;
    fontBinaryAlpha_ = -1;
    font_ = Font();
  }
  stats_ = {};
  ++frameNo_;
  Camera* cam = mainCamera(scene);
  Color bg = cam ? cam->backgroundColor : Color::black();
  if (software_ < 0) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? 1 : 0;
  }
  bool soft = software_ == 1 && !softFailed_ && pixelWidth > 0 && pixelHeight > 0;
  if (soft && !beginSoftwareFrame(pixelWidth, pixelHeight)) {
    softFailed_ = true;  // draw on the caller's renderer instead
    dropSoftware();
    soft = false;
  }
  r_ = soft ? soft_ : renderer_;
  SDL_SetRenderTarget(r_, nullptr);
  if (!cam || !worldTarget_) {  // the world texture, once there, covers the whole screen
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(r_);
  }
  float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
  if (cam) drawWorld(scene, *cam, w, h);
  drawUi(scene, w, h);
  drawNotice(scene, w, h);
  // Labels not drawn this frame go: a changing score leaves no trail of textures.
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.usedInFrame != frameNo_) {
      SDL_DestroyTexture(it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  if (soft) endSoftwareFrame();
}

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
    if (r_ == soft_ && soft_) {
      // Read the small world texture back (a few hundred KB) and stretch it straight into the
      // frame's memory; the renderer would go through a full-size scratch surface.
      worldPixels_.resize(size_t(tw) * th);
      bool read = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, worldPixels_.data(), tw * 4) == 0;
      SDL_SetRenderTarget(r_, nullptr);
      if (read) {
        stretchNearestArgb(worldPixels_.data(), tw, th, softSurface_, int(d.x), int(d.y), int(d.w), int(d.h));
        return;
      }
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderCopyF(r_, worldTarget_, nullptr, &d);
  }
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
                      bool flipY, Vec2 gridShift = {}) {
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
      if (flip)
        SDL_RenderCopyEx(r_, tex, src, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      else
        SDL_RenderCopy(r_, tex, src, &d);
    } else {
      SDL_FRect d{cx - pw * 0.5f, cy - ph * 0.5f, pw, ph};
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
      drawQuad(tex, &src, wm.t.xy(), size, p.angle, sr->flipX != p.mirrored, sr->flipY, rootGridShift(sr->transform(), v));
      stats_.sprites++;
    } else if (it.kind == 1) {
      drawTiles(scene, *static_cast<const TilemapRenderer*>(it.c), v.ppu, v.left, v.top, v.bounds);
    } else {
      auto* ps = static_cast<const ParticleSystem*>(it.c);
      const SpriteAsset* a = ps->sprite.asset;
      SDL_Texture* tex = a ? texture(a->surface) : whiteTexture();
      if (!tex) continue;
      SDL_Rect src = a ? SDL_Rect{a->x, a->y, a->w, a->h} : SDL_Rect{0, 0, 1, 1};
      for (const auto& pt : ps->particles()) {
        float s = ps->sizeOf(pt);
        if (!Bounds{pt.position, {s, s}}.intersects(v.bounds)) continue;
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
      stats_.tiles++;
    }
  }
}

}  // namespace bh

// ---- interface ----
namespace bh {

namespace {
// Sum of the z turns from the object up to (not including) its canvas.
float uiAngle(const GameObject& o) {
  float a = 0;
  for (const Transform* t = &o.transform(); t && !t->gameObject().getComponent<Canvas>(); t = t->parent())
    a += t->localEulerAngles().z;
  return a;
}

SDL_Rect snapRect(const ScreenRect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void SceneDrawer::drawUi(Scene& scene, float w, float h) {
  std::vector<GameObject*> roots;
  for (auto* o : scene.roots())
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Canvas>(); c && c->enabled()) roots.push_back(o);
  std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
    return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
  });
  Vec2 screen{w, h};
  focused_ = scene.engine().uiFocus().focused();
  for (auto* r : roots) drawUiObject(*r, screen, r->getComponent<Canvas>()->scaleFactor(screen));
}

void SceneDrawer::drawFocusFrame(const GameObject& o, Vec2 screen, float canvasScale) {
  // A bright frame just outside the button, over it and what it holds.
  const ScreenRect r = uiScreenRect(o, screen);
  const float t = std::max(2.0f, std::round(4 * canvasScale)), gap = t;
  const ScreenRect out{r.x - gap - t, r.y - gap - t, r.w + 2 * (gap + t), r.h + 2 * (gap + t)};
  const ScreenRect bars[4] = {{out.x, out.y, out.w, t},
                              {out.x, out.y + out.h - t, out.w, t},
                              {out.x, out.y + t, t, out.h - 2 * t},
                              {out.x + out.w - t, out.y + t, t, out.h - 2 * t}};
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, 0xff, 0xe8, 0x7c, 0xff);
  for (const auto& b : bars) {
    SDL_Rect d = snapRect(b);
    SDL_RenderFillRect(r_, &d);
  }
}

void SceneDrawer::drawUiObject(GameObject& o, Vec2 screen, float canvasScale) {
  if (!o.activeInHierarchy()) return;
  if (auto* im = o.getComponent<Image>(); im && im->enabled()) drawImage(*im, screen, canvasScale);
  if (auto* t = o.getComponent<Text>(); t && t->enabled()) drawText(*t, screen, canvasScale);
  for (auto* c : o.transform().children()) drawUiObject(c->gameObject(), screen, canvasScale);
  if (&o == focused_) drawFocusFrame(o, screen, canvasScale);
}

void SceneDrawer::drawImage(const Image& im, Vec2 screen, float) {
  Color col = im.displayColor();
  float fill = std::clamp(im.fillAmount(), 0.0f, 1.0f);
  if (channel(col.a) == 0 || (im.fillMethod != FillMethod::None && fill <= 0)) return;  // invisible
  const SpriteAsset* a = im.sprite.asset;
  if (!a && im.fillMethod != FillMethod::Radial360 && nearlyUpright(uiAngle(im.gameObject()))) {
    // A flat panel: a blended fill, which every renderer does fast (a stretched texel is slow
    // on the software renderer).
    ScreenRect r = uiScreenRect(im.gameObject(), screen);
    if (im.fillMethod == FillMethod::Horizontal) r.w *= fill;
    if (im.fillMethod == FillMethod::Vertical) {
      r.y += r.h * (1 - fill);
      r.h *= fill;
    }
    SDL_Rect d = snapRect(r);
    stats_.uiElements++;
    if (r_ == soft_ && soft_) {  // a tight loop over the frame's memory (a dimmed screen is 1M pixels)
      SDL_RenderFlush(r_);
      blendFillArgb(softSurface_, d, channel(col.r), channel(col.g), channel(col.b), channel(col.a));
      return;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, channel(col.r), channel(col.g), channel(col.b), channel(col.a));
    SDL_RenderFillRect(r_, &d);
    return;
  }
  SDL_Texture* tex = a ? texture(a->surface) : whiteTexture();
  if (!tex) return;
  ScreenRect r = uiImageRect(im, screen);
  SDL_Rect src = a ? SDL_Rect{a->x, a->y, a->w, a->h} : SDL_Rect{0, 0, 1, 1};
  tint(tex, col);
  stats_.uiElements++;
  if (im.fillMethod == FillMethod::None || fill >= 1.0f) {
    SDL_Rect d = snapRect(r);
    float angle = uiAngle(im.gameObject());
    if (nearlyUpright(angle)) {
      if (a && softScaledCopy(*a, src, d, channel(col.r), channel(col.g), channel(col.b), channel(col.a))) return;
      SDL_RenderCopy(r_, tex, &src, &d);
    }
    else
      SDL_RenderCopyEx(r_, tex, &src, &d, -angle, nullptr, SDL_FLIP_NONE);
    return;
  }
  if (im.fillMethod == FillMethod::Horizontal) {
    SDL_Rect d = snapRect({r.x, r.y, r.w * fill, r.h});
    SDL_Rect s{src.x, src.y, std::max(1, static_cast<int>(std::lround(src.w * fill))), src.h};
    SDL_RenderCopy(r_, tex, &s, &d);
    return;
  }
  if (im.fillMethod == FillMethod::Vertical) {  // fills from the bottom up
    SDL_Rect d = snapRect({r.x, r.y + r.h * (1 - fill), r.w, r.h * fill});
    int sh = std::max(1, static_cast<int>(std::lround(src.h * fill)));
    SDL_Rect s{src.x, src.y + src.h - sh, src.w, sh};
    SDL_RenderCopy(r_, tex, &s, &d);
    return;
  }
  // Radial: the filled part starts at twelve o'clock and grows clockwise; a fan of triangles
  // from the centre to the rect's outline.
  int tw = 1, th = 1;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
  const float kTau = 6.2831853f;
  float end = fill * kTau;
  auto outline = [&](float ang) {  // ang clockwise from up
    float dx = std::sin(ang), dy = -std::cos(ang);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    return Vec2{cx + dx * t, cy + dy * t};
  };
  float corner = std::atan2(hw, hh);
  std::vector<Vec2> pts{outline(0)};
  for (float c : {corner, kTau / 2 - corner, kTau / 2 + corner, kTau - corner})
    if (c < end) pts.push_back(outline(c));
  pts.push_back(outline(end));
  SDL_Color vc{channel(col.r), channel(col.g), channel(col.b), channel(col.a)};
  auto vertex = [&](Vec2 p) {
    // Clamped: SDL refuses the whole call when a coordinate strays past 0..1 by a rounding.
    float fu = std::clamp((p.x - r.x) / std::max(r.w, 1e-3f), 0.0f, 1.0f);
    float fv = std::clamp((p.y - r.y) / std::max(r.h, 1e-3f), 0.0f, 1.0f);
    float u = std::clamp((src.x + fu * src.w) / tw, 0.0f, 1.0f);
    float v = std::clamp((src.y + fv * src.h) / th, 0.0f, 1.0f);
    return SDL_Vertex{{p.x, p.y}, vc, {u, v}};
  };
  std::vector<SDL_Vertex> verts;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    verts.push_back(vertex({cx, cy}));
    verts.push_back(vertex(pts[i]));
    verts.push_back(vertex(pts[i + 1]));
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);  // the vertices carry the colour
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(r_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

const SceneDrawer::Label* SceneDrawer::label(const std::string& line, uint32_t rgba, int scale) {
  LabelKey key{line, rgba, scale};
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.usedInFrame = frameNo_;
    return &it->second;
  }
  int w = 0, h = 0, x = 0;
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
          SDL_SetTextureColorMod(gt, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8));
          SDL_SetTextureAlphaMod(gt, 255);
          SDL_Rect src{g->x, g->y, g->w, g->h};
          SDL_Rect d{x, 0, g->w * scale, g->h * scale};
          SDL_RenderCopy(r_, gt, &src, &d);
        }
    x += font_.advance(ch) * scale;
  }
  SDL_SetRenderTarget(r_, previous);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Label& l = labels_[key];
  l = {tex, w, h, frameNo_};
  return &l;
}

// True when every texel of the surface is fully clear or fully opaque.
static bool binaryAlpha(SDL_Surface* s) {
  if (!s || SDL_LockSurface(s) != 0) return false;
  bool ok = true;
  for (int y = 0; y < s->h && ok; ++y)
    for (int x = 0; x < s->w && ok; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      Uint32 px = 0;
      std::memcpy(&px, p, std::min<int>(4, s->format->BytesPerPixel));
      Uint8 r, g, b, a;
      SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
      ok = a == 0 || a == 255;
    }
  SDL_UnlockSurface(s);
  return ok;
}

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
  const int maxWidth = std::max(1, int(w * 0.9f) / scale);
  std::vector<std::string> lines{""};
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
    if (!lines.back().empty() && font_.measure(joined) > maxWidth) lines.push_back(word);
    else lines.back() = joined;
  }
  const int lineH = font_.cellHeight() * scale * 4 / 3, pad = lineH / 2;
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
  if (fontBinaryAlpha_ < 0) {
    const SpriteAsset* g = font_.glyph('?');
    fontBinaryAlpha_ = g && binaryAlpha(g->surface) ? 1 : 0;
  }
  ScreenRect r = uiScreenRect(t.gameObject(), screen);
  int scale = font_.fitScale(t.text, t.fontSize * canvasScale, r.w, r.h);
  std::vector<std::string> lines{""};
  for (char ch : t.text) {
    if (ch == '\n')
      lines.emplace_back();
    else
      lines.back() += ch;
  }
  // An opaque label on a two-level font is drawn once into a texture and then copied whole
  // while its text, colour and size stay the same; a translucent one is drawn glyph by glyph.
  const bool cache = fontBinaryAlpha_ == 1 && channel(t.color.a) == 255;
  const uint32_t rgba = (uint32_t(channel(t.color.r)) << 24) | (uint32_t(channel(t.color.g)) << 16) |
                        (uint32_t(channel(t.color.b)) << 8) | 255u;
  int lineH = font_.cellHeight() * scale;
  int total = lineH * static_cast<int>(lines.size());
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
