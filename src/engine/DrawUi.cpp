// The interface: canvases, images (plain, filled or turned) and the focus frame.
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
// Sum of the z turns from the object up to (not including) its canvas.
float uiAngle(const GameObject& o) {
  float a = 0;
  // Turns add up because each child's local angle is relative to its parent. The walk ends at the
  // first object with a Canvas, or at the root if there is none.
  for (const Transform* t = &o.transform(); t && !t->gameObject().getComponent<Canvas>(); t = t->parent())
    a += t->localEulerAngles().z;
  return a;
}

// Rounds the edges and derives the size from them, so rects that touch before rounding still touch
// after it. One from 0.4 to 10.6 becomes 0 to 11, and a neighbour starting at 10.6 also starts at
// 11.
SDL_Rect snapRect(const ScreenRect& r) {
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void SceneDrawer::drawUi(Scene& scene, float w, float h) {
  std::vector<GameObject*> roots;
  // Canvases are picked up from the scene's root objects; anything below is reached through its
  // root.
  for (auto* o : scene.roots())
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Canvas>(); c && c->enabled()) roots.push_back(o);
  // The sort is stable, so canvases with equal sortingOrder keep the scene's root order, and later
  // ones are drawn over earlier ones.
  std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
    return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
  });
  Vec2 screen{w, h};
  // Set before the walk, since drawUiObject compares each object with it.
  focused_ = scene.engine().uiFocus().focused();
  for (auto* r : roots) drawUiObject(*r, screen, r->getComponent<Canvas>()->scaleFactor(screen));
}

void SceneDrawer::drawFocusFrame(const GameObject& o, Vec2 screen, float canvasScale) {
  // A bright frame just outside the button, over it and what it holds.
  const ScreenRect r = uiScreenRect(o, screen);
  // The bar thickness is at least 2 pixels, and the gap to the button equals it. At canvasScale 1
  // both are 4, so the frame reaches 8 pixels out on each side and a 100 by 40 button gets one of
  // 116 by 56.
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

// Draws an object and then its children, so children cover their parent and later siblings cover
// earlier ones. An inactive object hides its whole subtree, while a disabled Image or Text hides
// just itself. The focus frame comes after the children so that they cannot cover it.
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
  // Alpha is tested after rounding to a byte, so anything under about 0.002 is skipped too.
  if (channel(col.a) == 0 || (im.fillMethod != FillMethod::None && fill <= 0)) return;  // invisible
  const SpriteAsset* a = im.sprite.asset;
  if (!a && im.fillMethod != FillMethod::Radial360 && nearlyUpright(uiAngle(im.gameObject()))) {
    // A flat panel: a blended fill, which every renderer does fast (a stretched texel is slow
    // on the software renderer).
    ScreenRect r = uiScreenRect(im.gameObject(), screen);
    if (im.fillMethod == FillMethod::Horizontal) r.w *= fill;
    if (im.fillMethod == FillMethod::Vertical) {
      // Screen y points down, so the top edge moves to keep the bottom in place: y = 100, h = 80
      // and fill 0.25 give y = 160, h = 20.
      r.y += r.h * (1 - fill);
      r.h *= fill;
    }
    SDL_Rect d = snapRect(r);
    stats_.uiElements++;
    if (r_ == soft_ && soft_) {  // a tight loop over the frame's memory (a dimmed screen is 1M pixels)
      // The fill below writes to memory directly, while SDL may still hold earlier draws in its
      // queue. Without the flush those would land on top of the panel.
      SDL_RenderFlush(r_);
      blendFillArgb(softSurface_, d, channel(col.r), channel(col.g), channel(col.b), channel(col.a));
      return;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, channel(col.r), channel(col.g), channel(col.b), channel(col.a));
    SDL_RenderFillRect(r_, &d);
    return;
  }
  // An image without a sprite gets here when it is turned or radial; it uses the white texture's
  // single texel, coloured by the tint.
  SDL_Texture* tex = a ? texture(a->surface) : whiteTexture();
  if (!tex) return;
  ScreenRect r = uiImageRect(im, screen);
  SDL_Rect src = a ? SDL_Rect{a->x, a->y, a->w, a->h} : SDL_Rect{0, 0, 1, 1};
  tint(tex, col);
  stats_.uiElements++;
  if (im.fillMethod == FillMethod::None || fill >= 1.0f) {
    SDL_Rect d = snapRect(r);
    // Angles are counter-clockwise and SDL turns clockwise, hence the minus sign below. The null
    // centre makes SDL turn the image about the middle of its rect.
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
    // Source and destination are cut by the same share, so the picture is uncovered rather than
    // squeezed: 64 texels at fill 0.25 show the left 16. At least one column is kept for tiny
    // fills.
    SDL_Rect s{src.x, src.y, std::max(1, static_cast<int>(std::lround(src.w * fill))), src.h};
    SDL_RenderCopy(r_, tex, &s, &d);
    return;
  }
  if (im.fillMethod == FillMethod::Vertical) {  // fills from the bottom up
    SDL_Rect d = snapRect({r.x, r.y + r.h * (1 - fill), r.w, r.h * fill});
    int sh = std::max(1, static_cast<int>(std::lround(src.h * fill)));
    // Takes the lowest rows of the sprite to match the bottom part of the rect: 32 rows at fill
    // 0.25 give sh = 8, starting at row 24.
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
  // Follows a ray from the centre until it meets the nearer of the side and the top or bottom
  // edge. The 1e30 stands in for an edge the ray runs parallel to, which avoids dividing by zero.
  // With hw = 50 and hh = 20, a quarter turn gives t = 50, the middle of the right side.
  auto outline = [&](float ang) {  // ang clockwise from up
    float dx = std::sin(ang), dy = -std::cos(ang);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    return Vec2{cx + dx * t, cy + dy * t};
  };
  // The angle from straight up to the top right corner, 45 degrees for a square; the other three
  // follow by symmetry.
  float corner = std::atan2(hw, hh);
  std::vector<Vec2> pts{outline(0)};
  // Each corner the sweep has passed becomes a point, in clockwise order; without them a
  // triangle's straight edge would cut the corner off. A square at fill 0.5 gets top, two corners
  // and bottom, which makes three triangles.
  for (float c : {corner, kTau / 2 - corner, kTau / 2 + corner, kTau - corner})
    if (c < end) pts.push_back(outline(c));
  pts.push_back(outline(end));
  SDL_Color vc{channel(col.r), channel(col.g), channel(col.b), channel(col.a)};
  auto vertex = [&](Vec2 p) {
    // Clamped: SDL refuses the whole call when a coordinate strays past 0..1 by a rounding.
    float fu = std::clamp((p.x - r.x) / std::max(r.w, 1e-3f), 0.0f, 1.0f);
    float fv = std::clamp((p.y - r.y) / std::max(r.h, 1e-3f), 0.0f, 1.0f);
    // Turns the position within the rect into one within the sprite's region of its texture: for a
    // region at x = 32, 16 wide, in a texture 64 wide, the middle gives (32 + 8) / 64 = 0.625.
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
  // Resets the tint set earlier, which would otherwise multiply the colour in a second time.
  SDL_SetTextureColorMod(tex, 255, 255, 255);  // the vertices carry the colour
  SDL_SetTextureAlphaMod(tex, 255);
  // Without an index list SDL takes the vertices three at a time, the order in which the loop
  // above pushed them.
  SDL_RenderGeometry(r_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

}  // namespace bh
