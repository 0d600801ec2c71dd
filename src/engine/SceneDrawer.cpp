// The scene drawer's frame: its textures and software target, and the order of one picture
// (world, interface, notices). Nothing here writes to a component: the picture is a pure
// function of the scene.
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

SceneDrawer::~SceneDrawer() {
  dropTextures();
  dropSoftware();
  dropWorldSoftware();
}

void SceneDrawer::dropWorldSoftware() {
  for (auto& [s, t] : worldTextures_) SDL_DestroyTexture(t);
  worldTextures_.clear();
  if (worldWhite_) SDL_DestroyTexture(worldWhite_);
  worldWhite_ = nullptr;
  if (worldSoft_) SDL_DestroyRenderer(worldSoft_);
  worldSoft_ = nullptr;
  if (worldSurface_) SDL_FreeSurface(worldSurface_);
  worldSurface_ = nullptr;
  worldQueued_ = false;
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
  scaled_.clear();
  opaqueOrClear_.clear();
  dropWorldSoftware();  // its textures are the store's images too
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

// The window's own surface, when the frame can be composed in it directly: a software
// renderer of a window whose surface is 32-bit xRGB or ARGB of the frame's size.
static SDL_Surface* windowFrame(SDL_Renderer* r, int w, int h) {
  SDL_Window* win = SDL_RenderGetWindow(r);
  SDL_Surface* ws = win ? SDL_GetWindowSurface(win) : nullptr;
  if (!ws || ws->w != w || ws->h != h || ws->pitch < w * 4) return nullptr;
  const Uint32 f = ws->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888 ? ws : nullptr;
}

bool SceneDrawer::beginSoftwareFrame(int w, int h) {
  void* pixels = nullptr;
  int pitch = 0;
  // A window's surface is the frame: composed there, it goes to the window system as it is,
  // without a full-frame copy into it first. Anywhere else (a surface of the caller's), the
  // frame is a streaming texture of the caller's renderer, copied once at the end.
  if (SDL_Surface* ws = windowFrame(renderer_, w, h)) {
    if (present_) dropSoftware();
    pixels = ws->pixels;
    pitch = ws->pitch;
    direct_ = true;
  } else {
    direct_ = false;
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
    if (SDL_LockTexture(present_, nullptr, &pixels, &pitch) != 0) return false;
  }
  if (!softSurface_ || softSurface_->pixels != pixels || softSurface_->pitch != pitch || softSurface_->w != w ||
      softSurface_->h != h) {
    if (soft_) {
      dropTextures();
      SDL_DestroyRenderer(soft_);
      soft_ = nullptr;
    }
    if (softSurface_) SDL_FreeSurface(softSurface_);
    softSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    soft_ = softSurface_ ? SDL_CreateSoftwareRenderer(softSurface_) : nullptr;
    if (!soft_) {
      if (!direct_) SDL_UnlockTexture(present_);
      return false;
    }
  }
  return true;
}

void SceneDrawer::endSoftwareFrame() {
  SDL_RenderFlush(soft_);
  if (direct_) return;  // the window's surface holds the frame already
  SDL_UnlockTexture(present_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, present_, nullptr, nullptr);
}

SDL_Texture* SceneDrawer::texture(SDL_Surface* s) {
  if (!s) return nullptr;
  // Textures belong to the renderer that made them: the world's own renderer keeps its own.
  auto& cache = r_ && r_ == worldSoft_ ? worldTextures_ : textures_;
  if (auto it = cache.find(s); it != cache.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  cache[s] = t;
  return t;
}

SDL_Texture* SceneDrawer::whiteTexture() {
  SDL_Texture*& white = r_ && r_ == worldSoft_ ? worldWhite_ : white_;
  if (white) return white;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  white = SDL_CreateTextureFromSurface(r_, s);
  SDL_FreeSurface(s);
  if (white) SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
  return white;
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
  // The world, once drawn into its texture (or, software, its memory), covers the whole screen.
  const bool worldCovers = cam && cam->orthographicSize > 0 && (soft ? worldSurface_ != nullptr : worldTarget_ != nullptr);
  if (!worldCovers) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(r_);
  }
  float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
  if (cam) drawWorld(scene, *cam, w, h);
  drawUi(scene, w, h);
  drawNotice(scene, w, h);
  // Scaled images not drawn this frame go too: a fading or resized one leaves no trail.
  for (auto it = scaled_.begin(); it != scaled_.end();)
    it = it->second.usedInFrame != frameNo_ ? scaled_.erase(it) : std::next(it);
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

}  // namespace bh
