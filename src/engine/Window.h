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
#include <cstdint>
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
struct SDL_Rect;

namespace bh {

class Gamepads;

class AssetStore;
class Engine;
class Log;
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
  // "" = SDL_RENDER_DRIVER, else SDL's choice unless OpenGL is a software one (then SDL's
  // software renderer); "software" forces that, another SDL driver name asks for it.
  std::string renderDriver;
};

struct DrawStats {
  int sprites = 0;
  int tiles = 0;
  int particles = 0;
  int uiElements = 0;
  int glyphs = 0;
};

// The software path's pixel loops on 32-bit ARGB surfaces (exposed for tests, which hold
// them to SDL's own results): a blended flat fill with the software renderer's arithmetic,
// and a nearest-neighbour stretch of `src` (sw x sh ARGB, tightly packed) to the rect
// (dx, dy, dw, dh) of `dst`, clipped to it, sampling like SDL's stretch.
void blendFillArgb(SDL_Surface* dst, const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void stretchNearestArgb(const uint32_t* src, int sw, int sh, SDL_Surface* dst, int dx, int dy, int dw, int dh);
// A blended copy of the rect `from` of `src` (ARGB, `srcPitch` pixels a row), colour- and
// alpha-modulated, scaled nearest-neighbour to the rect `to`, which must lie inside `dst`:
// what the software renderer makes of a scaled, tinted, blended texture copy, in one loop.
void blendStretchArgb(const uint32_t* src, int srcPitch, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to,
                      uint8_t modR, uint8_t modG, uint8_t modB, uint8_t modA);

// Draws scenes onto an SDL renderer, caching one texture per image and one per text label.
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
  struct LabelKey {
    std::string text;
    uint32_t color;
    int scale;
    bool operator==(const LabelKey&) const = default;
  };
  struct LabelKeyHash {
    size_t operator()(const LabelKey& k) const;
  };
  struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t usedInFrame = 0;
  };
  SDL_Texture* texture(SDL_Surface* s);
  SDL_Texture* whiteTexture();
  bool beginSoftwareFrame(int w, int h);
  void endSoftwareFrame();
  void dropSoftware();
  void drawWorld(Scene& scene, const Camera& cam, float w, float h);
  void drawWorldSoftware(Scene& scene, const Camera& cam, float texPpu, float scale, int tw, int th, float viewLeft,
                         float viewTop);
  void drawWorldItems(Scene& scene, float ppu, float left, float top, const Bounds& view);
  void drawTiles(Scene& scene, const TilemapRenderer& tm, float ppu, float left, float top, const Bounds& view);
  void drawUi(Scene& scene, float w, float h);
  void drawUiObject(GameObject& o, Vec2 screen, float canvasScale);
  void drawFocusFrame(const GameObject& o, Vec2 screen, float canvasScale);
  const GameObject* focused_ = nullptr;  // the keyboard and gamepad focus, this picture
  void drawImage(const Image& im, Vec2 screen, float canvasScale);
  void drawText(const Text& t, Vec2 screen, float canvasScale);
  // The engine's notice for the player (Engine::notice), over everything.
  void drawNotice(Scene& scene, float w, float h);
  bool fontReady(Log& log);
  const Label* label(const std::string& line, uint32_t rgba, int scale);
  // Software renderer: a scaled, blended image copy inside the frame done by blendStretchArgb
  // (SDL's own scaled blend is several times slower). False when SDL must do it (1:1 copies,
  // copies that the frame's edge clips, other renderers).
  bool softScaledCopy(const SpriteAsset& a, const SDL_Rect& src, const SDL_Rect& d, uint8_t r, uint8_t g, uint8_t b,
                      uint8_t alpha);
  const std::vector<uint32_t>& argbImage(SDL_Surface* s);
  // Software renderer: an interface image scaled to its size on screen, kept while it is drawn
  // every frame (a backdrop or a button is scaled once per window size, not once per picture):
  // its texels sampled and modulated as blendStretchArgb does, premultiplied, with each row's
  // runs of clear, opaque and translucent texels, so a picture copies the opaque runs whole.
  struct ScaledKey {
    SDL_Surface* image;
    int x, y, w, h, toW, toH;
    uint32_t mod;  // r, g, b, a
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledRun {
    int x, n;
    bool opaque;  // else translucent (clear texels are in no run)
  };
  struct Scaled {
    std::vector<uint32_t> pixels;   // toW x toH, premultiplied
    std::vector<ScaledRun> runs;
    std::vector<uint32_t> rowRuns;  // row y's runs are runs[rowRuns[y] .. rowRuns[y + 1])
    uint64_t usedInFrame = 0;
  };
  const Scaled& scaledImage(const ScaledKey& key, const std::vector<uint32_t>& image, int imagePitch);
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  // Software renderer: a plain copy of an image's rect into the world's memory at 1:1, every
  // texel either fully clear (skipped) or opaque (copied), mirrored as asked and clipped to
  // the world: what SDL's blended copy makes of such an image, without its per-copy set-up
  // (and the scratch surface it makes for every mirrored copy). False when SDL must do it.
  bool worldPlainCopy(SDL_Surface* image, const SDL_Rect& src, const SDL_Rect& d, bool flipX, bool flipY, Color tint);
  // Whether every texel of the image is fully clear or fully opaque (worked out once).
  bool opaqueOrClear(SDL_Surface* image);
  SDL_Renderer* renderer_;              // the caller's renderer: the frame ends up here
  SDL_Renderer* r_ = nullptr;           // where this frame is drawn: renderer_ or soft_
  std::unordered_map<SDL_Surface*, SDL_Texture*> textures_;
  std::unordered_map<std::string, SDL_Surface*> tilesetImages_;
  std::unordered_map<SDL_Surface*, std::vector<uint32_t>> argbImages_;  // images as ARGB pixels
  std::unordered_map<LabelKey, Label, LabelKeyHash> labels_;
  uint64_t frameNo_ = 0;
  int fontBinaryAlpha_ = -1;            // 1 when every font texel is fully clear or opaque
  std::vector<WorldItemRef> items_;
  // Software renderer: the world at 16 texels per unit in the drawer's own memory (tw x th
  // ARGB), drawn by worldPlainCopy where it can and otherwise by a software renderer of its
  // own (worldSoft_, with its own textures), then stretched into the frame.
  std::vector<uint32_t> worldPixels_;
  SDL_Surface* worldSurface_ = nullptr;
  SDL_Renderer* worldSoft_ = nullptr;
  std::unordered_map<SDL_Surface*, SDL_Texture*> worldTextures_;
  SDL_Texture* worldWhite_ = nullptr;
  bool worldQueued_ = false;  // worldSoft_ holds drawing not yet done (flush before a plain copy)
  std::unordered_map<SDL_Surface*, bool> opaqueOrClear_;
  void dropWorldSoftware();
  SDL_Texture* white_ = nullptr;
  SDL_Texture* worldTarget_ = nullptr;  // the world at 16 texels per unit (see drawWorld)
  int targetW_ = 0, targetH_ = 0;
  bool targetFailed_ = false;
  // Software renderer: the frame is composed in memory the drawer can reach (a streaming
  // texture of renderer_, seen as an ARGB surface with its own software renderer), so that
  // the world's upscale and large translucent fills run as tight loops, then copied once.
  SDL_Texture* present_ = nullptr;
  SDL_Surface* softSurface_ = nullptr;
  SDL_Renderer* soft_ = nullptr;
  int softW_ = 0, softH_ = 0;
  bool direct_ = false;                 // this frame is composed in the window's own surface
  int software_ = -1;                   // unknown until the first draw
  bool softFailed_ = false;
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
  // Draws the scene and shows it; false when it let the picture rest instead (below).
  bool present(Scene& scene);
  // The title menu (build index 0) left alone rests: once no input has come for kRestAfter
  // logic frames, it is drawn and shown only every kRestEvery logic frames (the strolling hero
  // and the drifting clouds move on at that low rate), and at once again when input comes, the
  // window changes or another scene shows. The logic runs at its own rate all the while.
  static constexpr uint64_t kRestAfter = 5 * 240;
  static constexpr uint64_t kRestEvery = 240 / 8;
  bool resting() const { return resting_; }
  // Writes the last presented frame as PNG. False with `error` set on failure.
  bool saveScreenshot(const std::string& path, std::string* error);
  void toggleFullscreen();
  // Fullscreen on the window's display, or back to the window as it was.
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  int pixelWidth() const;
  int pixelHeight() const;
  std::string rendererName() const;
  // Why this renderer ("asked for", "OpenGL here is llvmpipe ..., a software rasterizer"); the
  // log has it too.
  const std::string& rendererChoice() const { return rendererChoice_; }
  // The refresh rate of the window's display, Hz (60 when the display does not say).
  double refreshRate() const;
  // The renderer was made with vsync (whether presenting really waits is for the loop to see).
  bool vsyncOffered() const;
  SceneDrawer& drawer() { return *drawer_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  std::string rendererChoice_;
  bool rendererTold_ = false;
  Engine* lastEngine_ = nullptr;
  Scene* lastScene_ = nullptr;
  uint64_t shownFrame_ = 0;    // the logic frame of the picture last shown
  uint64_t shownInput_ = 0;    // lastInputFrame() then
  int shownW_ = 0, shownH_ = 0;
  bool mustShow_ = true;       // the window system wants a fresh picture (exposed, resized)
  bool resting_ = false;
  void followWindowSystem();
  Vec2 reported_;        // the drawable size last written to the log
  std::unique_ptr<Gamepads> gamepads_;
  bool fullscreen_ = false;
  bool managed_ = true;  // a window manager looks after the window (WindowSystem.h)
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;           // where the window was before it covered the display by itself
  struct {
    int x = 0, y = 0;
  } mismatch_;           // a size the window system reported that SDL's record lacks
};

}  // namespace bh
