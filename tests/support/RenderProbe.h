#pragma once
// Draws a scene with the software renderer into a memory surface, so tests can look at the
// picture without a window (works with SDL_VIDEODRIVER=dummy).
#include <SDL.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Window.h"

namespace bh::testing {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

class RenderProbe {
 public:
  RenderProbe(int w, int h) : w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    drawer_ = std::make_unique<SceneDrawer>(renderer_);
  }
  ~RenderProbe() {
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ && renderer_; }
  // The engine's screen size is set to the probe's so that logic and picture agree.
  void draw(Scene& scene) {
    scene.engine().setScreenSize({float(w_), float(h_)});
    drawer_->draw(scene, w_, h_);
    SDL_RenderFlush(renderer_);
  }
  Rgba at(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  const DrawStats& stats() const { return drawer_->stats(); }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
};

inline bool near(Rgba a, Rgba b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace bh::testing
