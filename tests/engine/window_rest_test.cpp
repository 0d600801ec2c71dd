// The resting title menu: left alone it is drawn at a low rate, what the window shows is
// always the picture of the scene as it was when shown (the headless render of that moment),
// and input wakes it at once and still reaches the menu. A hidden window on SDL's dummy video
// driver (the software renderer over the window's own surface).
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UiFocus.h"
#include "engine/Window.h"
#include "support/GameTest.h"
#include "support/RenderProbe.h"

namespace bh {
namespace {

constexpr int kW = 640, kH = 360;
constexpr int kRefresh = 4;  // logic frames between the loop's pictures (60 Hz at 240)

struct WindowRestTest : testing::GameTest {
  std::unique_ptr<Window> window;

  void SetUp() override {
    std::string err;
    WindowConfig wc;
    wc.width = kW;
    wc.height = kH;
    wc.hidden = true;
    window = Window::create(wc, &err);
    if (!window) GTEST_SKIP() << "no window: " << err;
    engine->setScreenSize({float(window->pixelWidth()), float(window->pixelHeight())});
    ASSERT_TRUE(engine->loadBuildList(&err)) << err;
    ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  }
  void TearDown() override { window.reset(); }

  // One refresh of the windowed loop: the logic frames due, then a picture if the window
  // wants one. Returns whether one was shown.
  bool refresh() {
    frames(kRefresh);
    return window->present(scene());
  }
  int refreshes(int n) {
    int shown = 0;
    for (int i = 0; i < n; ++i) shown += refresh();
    return shown;
  }
  // What the window holds now, as 0xBBGGRR (the window has no alpha to compare).
  std::vector<uint32_t> shown() {
    std::vector<uint32_t> px(size_t(window->pixelWidth()) * window->pixelHeight());
    EXPECT_EQ(SDL_RenderReadPixels(window->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(),
                                   window->pixelWidth() * 4),
              0)
        << SDL_GetError();
    for (uint32_t& p : px) p &= 0x00ffffffu;  // RGBA32 is R, G, B, A in memory: alpha on top
    return px;
  }
  // The headless render of the scene as it is now, the same way.
  std::vector<uint32_t> rendered() {
    testing::RenderProbe probe(window->pixelWidth(), window->pixelHeight());
    EXPECT_TRUE(probe.ok());
    probe.draw(scene());
    std::vector<uint32_t> px;
    px.reserve(size_t(probe.width()) * probe.height());
    for (int y = 0; y < probe.height(); ++y)
      for (int x = 0; x < probe.width(); ++x) {
        const testing::Rgba c = probe.at(x, y);
        px.push_back(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16);
      }
    return px;
  }
  void tapKey(Key k) {
    keyDown(k);
    frames(1);
    keyUp(k);
  }
};

TEST_F(WindowRestTest, AStillMenuShowsFewPicturesEachTheSceneAsItWas) {
  // Awake: every refresh shows a picture, and it is the scene's.
  EXPECT_EQ(refreshes(30), 30);
  EXPECT_FALSE(window->resting());
  EXPECT_EQ(shown(), rendered());
  // Left alone past the rest time, it shows one picture every kRestEvery logic frames.
  refreshes(int(Window::kRestAfter / kRefresh));
  EXPECT_TRUE(window->resting());
  // (The loop looks every kRefresh frames, so a rest period ends on the next look.)
  const int seconds = 4, period = int((Window::kRestEvery + kRefresh - 1) / kRefresh * kRefresh);
  const int pictures = refreshes(seconds * 240 / kRefresh);
  EXPECT_GE(pictures, seconds * 240 / period - 1);
  EXPECT_LE(pictures, seconds * 240 / period + 1);
  // Between its pictures the window keeps the last one: the scene as it was when shown, while
  // the hero strolls on.
  while (!refresh()) {
  }
  const std::vector<uint32_t> last = shown();
  EXPECT_EQ(last, rendered());
  EXPECT_FALSE(refresh());
  EXPECT_EQ(shown(), last);
}

TEST_F(WindowRestTest, InputWakesARestingMenuAndStillWorksThere) {
  refreshes(int(Window::kRestAfter / kRefresh) + 10);
  ASSERT_TRUE(window->resting());
  ASSERT_TRUE(object("MenuBtns").activeInHierarchy());
  ASSERT_FALSE(object("LvlMenu").activeInHierarchy());
  // An arrow shows the keyboard focus: the picture with the focus frame, at once.
  tapKey(Key::Down);
  ASSERT_NE(engine->uiFocus().focused(), nullptr);
  EXPECT_TRUE(window->present(scene()));
  EXPECT_FALSE(window->resting());
  EXPECT_EQ(shown(), rendered());
  // Left alone again until it rests, Enter on the play button opens the level grid, and that
  // page is what the window shows next.
  refreshes(int(Window::kRestAfter / kRefresh) + 10);
  ASSERT_TRUE(window->resting());
  engine->uiFocus().focus(object("PlayButton"));
  tapKey(Key::Enter);
  frames(2);
  EXPECT_TRUE(object("LvlMenu").activeInHierarchy());
  EXPECT_FALSE(object("MenuBtns").activeInHierarchy());
  EXPECT_TRUE(window->present(scene()));
  EXPECT_EQ(shown(), rendered());
  // Awake again: every refresh shows a picture until the menu is left alone once more.
  EXPECT_EQ(refreshes(20), 20);
}

}  // namespace
}  // namespace bh
