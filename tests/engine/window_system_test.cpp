// The renderer choice: which OpenGL renderer strings are software rasterizers (the window then
// takes SDL's software renderer), and that a window says why it has the renderer it has.
#include <gtest/gtest.h>

#include <string>

#include "engine/Window.h"
#include "engine/WindowSystem.h"

namespace bh {
namespace {

TEST(RendererChoice, SoftwareRasterizersAreToldFromGraphicsCards) {
  struct Case {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Microsoft Basic Render Driver", true},
      {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},  // case does not matter
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6700 XT (navi22, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},  // LLVM, on a card
      {"virgl (Mesa)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSoftwareGlRenderer(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, AWindowSaysWhyItHasItsRenderer) {
  struct Case {
    const char* driver;
    const char* why;  // the start of the reason
  } cases[] = {
      {"software", "asked for"},
      {"", ""},  // the window's own choice: whatever it is, it has a reason
  };
  for (const auto& c : cases) {
    WindowConfig wc;
    wc.hidden = true;
    wc.width = 320;
    wc.height = 180;
    wc.renderDriver = c.driver;
    std::string err;
    auto window = Window::create(wc, &err);
    if (!window) GTEST_SKIP() << "no window: " << err;
    EXPECT_FALSE(window->rendererChoice().empty()) << c.driver;
    EXPECT_EQ(window->rendererChoice().rfind(c.why, 0), 0u) << window->rendererChoice();
    if (std::string(c.driver) == "software") EXPECT_EQ(window->rendererName(), "software");
  }
}

}  // namespace
}  // namespace bh
