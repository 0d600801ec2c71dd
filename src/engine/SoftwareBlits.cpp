// The software path's own pixel loops (see Window.h): the blended, scaled copy of the
// interface's images, the blended fill and the nearest stretch, drawn into the frame's memory
// with the software renderer's own sampling and arithmetic.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/Assets.h"
#include "engine/Window.h"

namespace bh {

// The loops over a whole frame run in the widest vector code the processor has: the build
// targets plain x86-64, whose 16-byte vectors leave a full-screen blend twice as slow.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define BRICKHOP_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define BRICKHOP_WIDE_VECTORS
#endif

namespace {
// x / 255 for x in 0..65534, without a division.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
}  // namespace

void blendStretchArgb(const uint32_t* src, int srcPitch, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to,
                      uint8_t modR, uint8_t modG, uint8_t modB, uint8_t modA) {
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
  // SDL's nearest scaled blit: 16.16 steps, sampling at the middle of each; the colour and
  // alpha modulated and truncated, the colour premultiplied when not opaque, and each
  // destination channel scaled by (255 - a) / 255, truncated, before the source is added.
  const uint32_t incx = (uint32_t(from.w) << 16) / uint32_t(to.w), incy = (uint32_t(from.h) << 16) / uint32_t(to.h);
  thread_local std::vector<int> cols;
  cols.resize(size_t(to.w));
  for (int x = 0; x < to.w; ++x) cols[size_t(x)] = from.x + int((incx / 2 + uint32_t(x) * incx) >> 16);
  const bool plain = modR == 255 && modG == 255 && modB == 255 && modA == 255;
  for (int y = 0; y < to.h; ++y) {
    const int sy = from.y + int((incy / 2 + uint32_t(y) * incy) >> 16);
    const uint32_t* in = src + size_t(sy) * size_t(srcPitch);
    auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(dst->pixels) + size_t(to.y + y) * dst->pitch) + to.x;
    for (int x = 0; x < to.w; ++x) {
      const uint32_t s = in[cols[size_t(x)]];
      uint32_t a = s >> 24;
      if (plain) {
        if (a == 0) continue;  // leaves the destination as it is
        if (a == 255) {
          out[x] = s;
          continue;
        }
      }
      uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
      if (!plain) {
        r = div255(r * modR);
        g = div255(g * modG);
        b = div255(b * modB);
        a = div255(a * modA);
      }
      if (a < 255) {
        r = div255(r * a);
        g = div255(g * a);
        b = div255(b * a);
      }
      const uint32_t d = out[x], inv = 255 - a;
      out[x] = ((a + div255(inv * (d >> 24))) << 24) | ((r + div255(inv * ((d >> 16) & 255))) << 16) |
               ((g + div255(inv * ((d >> 8) & 255))) << 8) | (b + div255(inv * (d & 255)));
    }
  }
}

const std::vector<uint32_t>& SceneDrawer::argbImage(SDL_Surface* s) {
  auto [it, made] = argbImages_.try_emplace(s);
  if (made) {
    if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
      it->second.resize(size_t(c->w) * size_t(c->h));
      for (int y = 0; y < c->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(c->pixels) + size_t(y) * c->pitch);
        std::copy(row, row + c->w, it->second.begin() + ptrdiff_t(y) * c->w);
      }
      SDL_FreeSurface(c);
    }
  }
  return it->second;
}

bool SceneDrawer::softScaledCopy(const SpriteAsset& a, const SDL_Rect& src, const SDL_Rect& d, uint8_t r, uint8_t g,
                                 uint8_t b, uint8_t alpha) {
  if (r_ != soft_ || !soft_ || !softSurface_ || !a.surface) return false;
  if (d.w == src.w && d.h == src.h) return false;
  if (d.w <= 0 || d.h <= 0 || d.x < 0 || d.y < 0 || d.x + d.w > softSurface_->w || d.y + d.h > softSurface_->h)
    return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > a.surface->w || src.y + src.h > a.surface->h) return false;
  const std::vector<uint32_t>& pixels = argbImage(a.surface);
  if (pixels.empty()) return false;
  SDL_RenderFlush(r_);  // what the renderer has queued lies under this copy
  const uint32_t mod = uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | alpha;
  const Scaled& sc = scaledImage({a.surface, src.x, src.y, src.w, src.h, d.w, d.h, mod}, pixels, a.surface->w);
  // The same blend as blendStretchArgb's, texel for texel, from the prepared texels.
  for (int y = 0; y < d.h; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(softSurface_->pixels) + size_t(d.y + y) * softSurface_->pitch) + d.x;
    const uint32_t* in = sc.pixels.data() + size_t(y) * size_t(d.w);
    for (uint32_t i = sc.rowRuns[size_t(y)]; i < sc.rowRuns[size_t(y) + 1]; ++i) {
      const ScaledRun& run = sc.runs[i];
      if (run.opaque) {
        std::copy(in + run.x, in + run.x + run.n, out + run.x);
        continue;
      }
      for (int x = run.x; x < run.x + run.n; ++x) {
        const uint32_t s = in[x], a8 = s >> 24, inv = 255 - a8, dpx = out[x];
        out[x] = ((a8 + div255(inv * (dpx >> 24))) << 24) | ((((s >> 16) & 255) + div255(inv * ((dpx >> 16) & 255))) << 16) |
                 ((((s >> 8) & 255) + div255(inv * ((dpx >> 8) & 255))) << 8) | ((s & 255) + div255(inv * (dpx & 255)));
      }
    }
  }
  return true;
}

size_t SceneDrawer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = std::hash<const void*>()(k.image);
  for (int v : {k.x, k.y, k.w, k.h, k.toW, k.toH, int(k.mod)}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

const SceneDrawer::Scaled& SceneDrawer::scaledImage(const ScaledKey& k, const std::vector<uint32_t>& image,
                                                    int imagePitch) {
  auto [it, made] = scaled_.try_emplace(k);
  Scaled& sc = it->second;
  sc.usedInFrame = frameNo_;
  if (!made) return sc;
  // blendStretchArgb's sampling and modulation, once: what each screen texel adds to what lies
  // under it (premultiplied), and its alpha.
  const uint8_t modR = uint8_t(k.mod >> 24), modG = uint8_t(k.mod >> 16), modB = uint8_t(k.mod >> 8), modA = uint8_t(k.mod);
  const bool plain = k.mod == 0xffffffffu;
  const uint32_t incx = (uint32_t(k.w) << 16) / uint32_t(k.toW), incy = (uint32_t(k.h) << 16) / uint32_t(k.toH);
  sc.pixels.resize(size_t(k.toW) * size_t(k.toH));
  sc.rowRuns.assign(size_t(k.toH) + 1, 0);
  for (int y = 0; y < k.toH; ++y) {
    sc.rowRuns[size_t(y)] = uint32_t(sc.runs.size());
    const int sy = k.y + int((incy / 2 + uint32_t(y) * incy) >> 16);
    const uint32_t* in = image.data() + size_t(sy) * size_t(imagePitch);
    uint32_t* out = sc.pixels.data() + size_t(y) * size_t(k.toW);
    int kind = 0, start = 0;  // 0 clear, 1 opaque, 2 translucent
    for (int x = 0; x <= k.toW; ++x) {
      int here = 0;
      if (x < k.toW) {
        const uint32_t s = in[k.x + int((incx / 2 + uint32_t(x) * incx) >> 16)];
        uint32_t a = s >> 24, r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
        if (!plain) {
          r = div255(r * modR);
          g = div255(g * modG);
          b = div255(b * modB);
          a = div255(a * modA);
        }
        if (a > 0 && a < 255) {
          r = div255(r * a);
          g = div255(g * a);
          b = div255(b * a);
        }
        out[x] = a << 24 | r << 16 | g << 8 | b;
        here = a == 0 ? 0 : a == 255 ? 1 : 2;
      }
      if (x == k.toW || here != kind) {
        if (kind != 0 && x > start) sc.runs.push_back({start, x - start, kind == 1});
        kind = here;
        start = x;
      }
    }
  }
  sc.rowRuns[size_t(k.toH)] = uint32_t(sc.runs.size());
  return sc;
}

// x / 255 for x in 0..65534, without a division (so the loops below vectorise).
static inline uint16_t div255Narrow(uint16_t x) { return uint16_t((x + 1 + (x >> 8)) >> 8); }

BRICKHOP_WIDE_VECTORS void blendFillArgb(SDL_Surface* s, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_Rect area{0, 0, s->w, s->h}, d;
  if (!SDL_IntersectRect(&rect, &area, &d)) return;
  // The software renderer's own blend arithmetic, term for term: the colour is premultiplied
  // and truncated, each destination channel is scaled by (255 - a) / 255, truncated.
  const uint32_t inva = 255u - a;
  const uint32_t add = (uint32_t(a) << 24) | ((uint32_t(r) * a / 255) << 16) | ((uint32_t(g) * a / 255) << 8) |
                       (uint32_t(b) * a / 255);
  // The bounds in locals: `d` went to SDL by address, so the compiler would otherwise reload
  // them after every store into the rows, and the second loop would not become vector code.
  const int x0 = d.x, y0 = d.y, w = d.w, h = d.h, pitch = s->pitch;
  Uint8* const base = static_cast<Uint8*>(s->pixels);
  for (int y = y0; y < y0 + h; ++y) {
    Uint8* bytes = base + size_t(y) * pitch + size_t(x0) * 4;
    // Byte by byte, then the premultiplied colour per pixel: two loops the compiler turns
    // into vector code. The sum never carries between channels (at most inva + a = 255).
    const int n = w * 4;
    for (int i = 0; i < n; ++i) bytes[i] = Uint8(div255Narrow(uint16_t(inva * bytes[i])));
    auto* row = reinterpret_cast<uint32_t*>(bytes);
    for (int x = 0; x < w; ++x) row[x] += add;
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

}  // namespace bh
