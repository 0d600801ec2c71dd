#pragma once
// The desktop window: SDL window and renderer, event translation into Input, drawing a scene,
// screenshots. Only the app and the benchmarks use it; headless runs never create one.
//
//   std::string err;
//   auto win = bh::Window::create({}, &err);        // null + err when no display
//   while (!engine.quitRequested()) {
//     win->pollEvents(engine);                       // input, resize, fullscreen, close
//     engine.runFrame();
//     win->present(*engine.scene());
//   }
//   win->saveScreenshot("out.png", &err);
//
// The world is drawn at (screen height / (2 x orthographicSize)) pixels per unit, exactly
// what Camera's conversions say, so the logic and the picture always agree. Sprite edges are
// snapped to whole screen pixels and sampled nearest-neighbour; with an orthographic size of
// 5.625 or 11.25 (and window heights in steps of 360 px) each sprite pixel is a whole number
// of screen pixels. docs/rendering-and-ui.md explains the choice.
#include <memory>
#include <string>
#include <unordered_map>

#include <vector>

#include "engine/Font.h"
#include "engine/Math.h"
#include "engine/Render.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace bh {

class AssetStore;
class Engine;
class Image;
class Scene;
class Text;

struct WindowConfig {
  std::string title = "Brickhop";
  int width = 1280;
  int height = 720;
  bool hidden = false;        // for tests and benchmarks
  bool vsync = false;         // the frame loop paces itself
  bool fullscreen = false;
  std::string renderDriver;   // "" = SDL_RENDER_DRIVER or SDL's choice; "software" forces it
};

struct DrawStats {
  int sprites = 0;
  int tiles = 0;
  int particles = 0;
  int uiElements = 0;
  int glyphs = 0;
};

// Draws scenes onto an SDL renderer, caching one texture per image.
class SceneDrawer {
 public:
  explicit SceneDrawer(SDL_Renderer* r) : renderer_(r) {}
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;
  // Clears to the main camera's background colour and draws world, particles and interface.
  void draw(Scene& scene, int pixelWidth, int pixelHeight);
  void dropTextures();
  const DrawStats& stats() const { return stats_; }

 private:
  struct WorldItemRef {
    int order;
    size_t seq;
    int kind;  // 0 sprite, 1 tile layer, 2 particles
    const Component* c;
  };
  SDL_Texture* texture(SDL_Surface* s);
  SDL_Texture* whiteTexture();
  void drawWorld(Scene& scene, const Camera& cam, float w, float h);
  void drawWorldItems(Scene& scene, float ppu, float left, float top, const Bounds& view);
  void drawTiles(Scene& scene, const TilemapRenderer& tm, float ppu, float left, float top, const Bounds& view);
  void drawUi(Scene& scene, float w, float h);
  void drawUiObject(GameObject& o, Vec2 screen, float canvasScale);
  void drawImage(const Image& im, Vec2 screen, float canvasScale);
  void drawText(const Text& t, Vec2 screen, float canvasScale);
  SDL_Renderer* renderer_;
  std::unordered_map<SDL_Surface*, SDL_Texture*> textures_;
  std::unordered_map<std::string, SDL_Surface*> tilesetImages_;
  std::vector<WorldItemRef> items_;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* worldTarget_ = nullptr;  // the world at 16 texels per unit (see drawWorld)
  int targetW_ = 0, targetH_ = 0;
  bool targetFailed_ = false;
  SDL_Texture* frame_ = nullptr;        // software renderer: the frame composed in ARGB
  SDL_Texture* frameTarget_ = nullptr;  // where this frame is drawn (null = the screen)
  int frameW_ = 0, frameH_ = 0;
  int software_ = -1;                   // unknown until the first draw
  bool frameFailed_ = false;
  AssetStore* store_ = nullptr;  // the textures belong to this store's images
  Font font_;
  bool fontTried_ = false;
  DrawStats stats_;
};

class Window {
 public:
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Queues keys and pointers into engine.input(), keeps engine.setScreenSize in step with the
  // drawable, toggles fullscreen on F11 and Alt+Enter, and asks the engine to quit on close.
  void pollEvents(Engine& engine);
  // Draws the scene and shows it.
  void present(Scene& scene);
  // Writes the last presented frame as PNG. False with `error` set on failure.
  bool saveScreenshot(const std::string& path, std::string* error);
  void toggleFullscreen();

  int pixelWidth() const;
  int pixelHeight() const;
  std::string rendererName() const;
  SceneDrawer& drawer() { return *drawer_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  Engine* lastEngine_ = nullptr;
  Scene* lastScene_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace bh
