#include "engine/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/Gamepads.h"
#include "engine/Scene.h"
#include "engine/WindowSystem.h"

namespace bh {

namespace {
bool mapKey(SDL_Keycode k, Key* out) {
  switch (k) {
    case SDLK_a: *out = Key::A; return true;
    case SDLK_d: *out = Key::D; return true;
    case SDLK_w: *out = Key::W; return true;
    case SDLK_s: *out = Key::S; return true;
    case SDLK_e: *out = Key::E; return true;
    case SDLK_g: *out = Key::G; return true;
    case SDLK_r: *out = Key::R; return true;
    case SDLK_f: *out = Key::F; return true;
    case SDLK_q: *out = Key::Q; return true;
    case SDLK_LEFT: *out = Key::Left; return true;
    case SDLK_RIGHT: *out = Key::Right; return true;
    case SDLK_UP: *out = Key::Up; return true;
    case SDLK_DOWN: *out = Key::Down; return true;
    case SDLK_SPACE: *out = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *out = Key::Enter; return true;
    case SDLK_ESCAPE: *out = Key::Escape; return true;
    case SDLK_p: *out = Key::P; return true;
    case SDLK_F11: *out = Key::F11; return true;
    case SDLK_k: *out = Key::K; return true;
    case SDLK_LCTRL: *out = Key::LeftCtrl; return true;
    case SDLK_b: *out = Key::B; return true;
    case SDLK_c: *out = Key::C; return true;
    case SDLK_h: *out = Key::H; return true;
    case SDLK_i: *out = Key::I; return true;
    case SDLK_j: *out = Key::J; return true;
    case SDLK_l: *out = Key::L; return true;
    case SDLK_m: *out = Key::M; return true;
    case SDLK_n: *out = Key::N; return true;
    case SDLK_o: *out = Key::O; return true;
    case SDLK_t: *out = Key::T; return true;
    case SDLK_u: *out = Key::U; return true;
    case SDLK_v: *out = Key::V; return true;
    case SDLK_x: *out = Key::X; return true;
    case SDLK_y: *out = Key::Y; return true;
    case SDLK_z: *out = Key::Z; return true;
    case SDLK_0: *out = Key::Num0; return true;
    case SDLK_1: *out = Key::Num1; return true;
    case SDLK_2: *out = Key::Num2; return true;
    case SDLK_3: *out = Key::Num3; return true;
    case SDLK_4: *out = Key::Num4; return true;
    case SDLK_5: *out = Key::Num5; return true;
    case SDLK_6: *out = Key::Num6; return true;
    case SDLK_7: *out = Key::Num7; return true;
    case SDLK_8: *out = Key::Num8; return true;
    case SDLK_9: *out = Key::Num9; return true;
    case SDLK_LSHIFT: *out = Key::LeftShift; return true;
    case SDLK_RSHIFT: *out = Key::RightShift; return true;
    case SDLK_RCTRL: *out = Key::RightCtrl; return true;
    case SDLK_LALT: *out = Key::LeftAlt; return true;
    case SDLK_TAB: *out = Key::Tab; return true;
    case SDLK_BACKSPACE: *out = Key::Backspace; return true;
    default: return false;
  }
}

// Touch fingers get small, stable pointer ids: 1 + the lowest free finger slot.
struct FingerSlots {
  std::map<SDL_FingerID, int> slots;
  int acquire(SDL_FingerID f) {
    if (auto it = slots.find(f); it != slots.end()) return it->second;
    int s = 0;
    for (bool used = true; used; ++s) {
      used = false;
      for (auto& [k, v] : slots)
        if (v == s) used = true;
      if (!used) break;
    }
    return slots[f] = s;
  }
  int find(SDL_FingerID f) const {
    auto it = slots.find(f);
    return it == slots.end() ? -1 : it->second;
  }
  void release(SDL_FingerID f) { slots.erase(f); }
};
FingerSlots gFingers;

// The OpenGL implementation behind the current context ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string currentGlRenderer() {
  using GetString = const unsigned char* (*)(unsigned);
  if (!SDL_GL_GetCurrentContext()) return "";
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

// The renderer, and in `why` the reason it was chosen. Asked for (`driver` or SDL_RENDER_DRIVER)
// it is what was asked for. Otherwise SDL's first choice, unless that would be OpenGL drawn in
// software: SDL's software renderer then does the same work at a fraction of the cost (no
// texture uploads, no rasterizer threads) and memory.
SDL_Renderer* createRenderer(SDL_Window* window, const std::string& driver, Uint32 vsync, std::string* why) {
  if (driver == "software") {
    *why = "asked for";
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
  }
  const char* env = SDL_getenv("SDL_RENDER_DRIVER");
  const bool asked = !driver.empty() || (env && *env);
  std::string software;
  if (!asked && openGlIsSoftwareOnly(window, &software)) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync)) {
      *why = software;
      return r;
    }
  }
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
  // Flags 0 lets SDL fall back to whatever works.
  if (!r) r = SDL_CreateRenderer(window, -1, vsync);
  if (!r) {
    *why = "nothing else could be made";
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  *why = asked ? (driver.empty() ? std::string("asked for (SDL_RENDER_DRIVER)") : std::string("asked for"))
               : std::string("SDL's first choice");
  SDL_RendererInfo info;
  if (asked || SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return r;
  const std::string gl = currentGlRenderer();
  if (!isSoftwareGlRenderer(gl)) {
    if (!gl.empty()) *why += " (OpenGL: " + gl + ")";
    return r;
  }
  SDL_DestroyRenderer(r);
  if (SDL_Renderer* soft = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync)) {
    *why = "OpenGL here is " + gl + ", a software rasterizer";
    return soft;
  }
  *why = "SDL's first choice; the software renderer could not be made";
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
}
}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& cfg, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    if (error) *error = std::string("cannot start PNG support: ") + IMG_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: no blur
  // The software renderer's window surface goes straight to the window system; SDL would
  // otherwise upload it into an OpenGL texture each frame and draw that, a second full-frame
  // pass (on a software GL, a costly one). The environment variable still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Touch input arrives as finger events; SDL's mouse copies of them are ignored below.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // An explicit driver wins, over SDL_RENDER_DRIVER too; otherwise that variable, else the
  // choice createRenderer makes.
  if (!cfg.renderDriver.empty())
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, cfg.renderDriver.c_str(), SDL_HINT_OVERRIDE);
  else
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.hidden) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                                cfg.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->managed_ = hasWindowManager(w->window_);
  // Gamepads are welcome, not needed: without the subsystem the game plays on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) w->gamepads_ = std::make_unique<Gamepads>();
  // Opened as a window and then made fullscreen, the one way that works with and without a
  // window manager.
  if (cfg.fullscreen) w->setFullscreen(true);
  Uint32 rflags = cfg.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  w->renderer_ = createRenderer(w->window_, cfg.renderDriver, rflags, &w->rendererChoice_);
  if (!w->renderer_) {
    if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  w->drawer_ = std::make_unique<SceneDrawer>(w->renderer_);
  return w;
}

Window::~Window() {
  if (gamepads_) {
    gamepads_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  drawer_.reset();  // textures go before their renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

double Window::refreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60.0;
}

bool Window::vsyncOffered() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string Window::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "?";
  return info.name;
}

void Window::toggleFullscreen() { setFullscreen(!fullscreen_); }

void Window::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  if (managed_) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  // Without a window manager nobody acts on a fullscreen request (while SDL would take the
  // window to be the display's size): the window covers the display itself, without borders,
  // and goes back to where it was.
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display{0, 0, windowed_.w, windowed_.h};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

void Window::followWindowSystem() {
  // SDL's record of the size can miss a change it never heard about; when the window system
  // reports another size twice running (so no event about it was still on its way), SDL is
  // told the real one, and the renderer and the layout follow.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
  int rw = 0, rh = 0, sw = 0, sh = 0;
  if (!windowSystemSize(window_, &rw, &rh) || rw <= 0 || rh <= 0) return;
  SDL_GetWindowSize(window_, &sw, &sh);
  if (rw == sw && rh == sh) {
    mismatch_ = {0, 0};
    return;
  }
  if (mismatch_.x == rw && mismatch_.y == rh) {
    SDL_SetWindowSize(window_, rw, rh);
    mismatch_ = {0, 0};
  } else {
    mismatch_ = {rw, rh};
  }
}

void Window::pollEvents(Engine& engine) {
  Input& in = engine.input();
  // Asked each frame: a touch screen can be plugged in or come up late.
  in.setTouchScreen(SDL_GetNumTouchDevices() > 0);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float px = static_cast<float>(pixelWidth()), py = static_cast<float>(pixelHeight());
  // Mouse coordinates are in window points; the game works in drawable pixels (HiDPI).
  float kx = ww > 0 ? px / ww : 1.0f, ky = wh > 0 ? py / wh : 1.0f;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (gamepads_ && gamepads_->handle(e, in)) continue;
    switch (e.type) {
      case SDL_QUIT: engine.quit(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine.quit();
        // No key of the keyboard stays stuck; a replay's keys are not the keyboard's.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.releaseKeyboardKeys();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          mustShow_ = true;  // a resting picture is drawn again at once
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GetWindowSize(window_, &ww, &wh);
          px = static_cast<float>(pixelWidth());
          py = static_cast<float>(pixelHeight());
          kx = ww > 0 ? px / ww : 1.0f;
          ky = wh > 0 ? py / wh : 1.0f;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        SDL_Keycode k = e.key.keysym.sym;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (down && !e.key.repeat && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))))
          engine.setFullscreenWanted(!fullscreen_);
        if (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) break;  // the toggle is not an Enter press
        Key key;
        if (e.key.repeat || !mapKey(k, &key)) break;
        in.queueKeyboardKey(key, down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        in.queuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                        {e.button.x * kx, e.button.y * ky});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        in.queuePointer(PointerEvent::Kind::Move, 0, {e.motion.x * kx, e.motion.y * ky});
        break;
      case SDL_FINGERDOWN: {
        int slot = gFingers.acquire(e.tfinger.fingerId);
        in.queuePointer(PointerEvent::Kind::Down, 1 + slot, {e.tfinger.x * px, e.tfinger.y * py});
        break;
      }
      case SDL_FINGERMOTION: {
        int slot = gFingers.find(e.tfinger.fingerId);
        if (slot >= 0) in.queuePointer(PointerEvent::Kind::Move, 1 + slot, {e.tfinger.x * px, e.tfinger.y * py});
        break;
      }
      case SDL_FINGERUP: {
        int slot = gFingers.find(e.tfinger.fingerId);
        if (slot < 0) break;
        in.queuePointer(PointerEvent::Kind::Up, 1 + slot, {e.tfinger.x * px, e.tfinger.y * py});
        gFingers.release(e.tfinger.fingerId);
        break;
      }
      default: break;
    }
  }
  if (engine.fullscreenWanted() != fullscreen_) setFullscreen(engine.fullscreenWanted());
  followWindowSystem();
  Vec2 size{static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
  if (size.x > 0 && size.y > 0 && !(size == engine.screenSize())) engine.setScreenSize(size);
  if (!rendererTold_) {
    rendererTold_ = true;
    engine.log().info("renderer " + rendererName() + ": " + rendererChoice_);
  }
  if (!(size == reported_)) {
    reported_ = size;
    engine.log().info("window " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) +
                      (fullscreen_ ? " (fullscreen)" : ""));
  }
}

bool Window::present(Scene& scene) {
  Engine& engine = scene.engine();
  const int w = pixelWidth(), h = pixelHeight();
  const uint64_t frame = engine.time().frameCount, input = engine.lastInputFrame();
  const bool same = !mustShow_ && &scene == lastScene_ && &engine == lastEngine_ && w == shownW_ && h == shownH_ &&
                    input == shownInput_;
  resting_ = same && scene.buildIndex() == 0 && frame >= input + kRestAfter;
  if (resting_ && frame < shownFrame_ + kRestEvery) return false;
  drawer_->draw(scene, w, h);
  SDL_RenderPresent(renderer_);
  lastScene_ = &scene;
  lastEngine_ = &engine;
  shownFrame_ = frame;
  shownInput_ = input;
  shownW_ = w;
  shownH_ = h;
  mustShow_ = false;
  return true;
}

bool Window::saveScreenshot(const std::string& path, std::string* error) {
  int w = pixelWidth(), h = pixelHeight();
  // The back buffer after a present is not reliable on every renderer: draw the same frame
  // again (drawing changes nothing) and read it before it is shown.
  if (lastEngine_ && lastScene_ && lastEngine_->scene() == lastScene_) drawer_->draw(*lastScene_, w, h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  std::string why = ok ? "" : std::string("cannot read the frame: ") + SDL_GetError();
  if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
    ok = false;
    why = "cannot write " + path + ": " + IMG_GetError();
  }
  SDL_FreeSurface(s);
  if (!ok && error) *error = why;
  return ok;
}

}  // namespace bh
