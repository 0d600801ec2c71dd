// A replay played in a window, as the app's frame loop plays it, through a lost focus: the
// keyboard's keys are let go, the replay's stay held, so the run cannot drift.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Replay.h"
#include "engine/Engine.h"
#include "engine/Window.h"

namespace bh {
namespace {

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event keyDown(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event focusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

TEST(WindowFocus, ALostFocusLetsGoOfTheKeyboardsKeysAndNotOfTheReplays) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display needed
  WindowConfig wc;
  wc.hidden = true;
  wc.width = wc.height = 64;
  wc.renderDriver = "software";
  std::string err;
  auto window = Window::create(wc, &err);
  ASSERT_TRUE(window) << err;

  EngineConfig cfg;
  cfg.assetRoot = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "replay").string();
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  Replay r;
  ASSERT_TRUE(Replay::parse("held.replay", "scene-file scenes/fall.json\nframes 40\nat 1 keydown D\nat 30 keyup D\n", &r,
                            &err))
      << err;
  ReplayRunner runner(engine, r);
  ASSERT_TRUE(runner.setUp(&err)) << err;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  const Input& in = engine.input();
  while (!runner.finished()) {
    const int frame = runner.frame() + 1;
    if (frame == 5) push(keyDown(SDLK_a));  // the player presses A...
    if (frame == 10) push(focusLost());     // ...and the window loses focus before its release
    window->pollEvents(engine);
    runner.stepFrame();
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(in.getKey(Key::D), frame < 30) << "the replay holds D from frame 1 to 30";
    EXPECT_EQ(in.getKeyUp(Key::D), frame == 30);
    EXPECT_EQ(in.getKey(Key::A), frame >= 5 && frame < 10);
    EXPECT_EQ(in.getKeyUp(Key::A), frame == 10) << "the keyboard's A is let go when the focus goes";
  }
}

}  // namespace
}  // namespace bh
