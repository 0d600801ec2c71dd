// The picture of a ride: in consecutive frames the hero is drawn at the same pixel offset from
// the platform that carries it, however the platform's position falls between pixels.
#include <optional>
#include <vector>

#include "support/RenderProbe.h"
#include "engine/Scene.h"
#include "platforms/PlatformCircle.h"
#include "support/MoverScene.h"

namespace bh::testing {
namespace {

struct RidingPicture : MoverTest {
  struct Box {
    int left = 1 << 30, top = 1 << 30;
    bool seen() const { return left != 1 << 30; }
  };
  // Where the hero (tinted red) and the platform (tinted blue) are drawn.
  static void find(const RenderProbe& probe, Box& red, Box& blue) {
    for (int y = 0; y < probe.height(); ++y)
      for (int x = 0; x < probe.width(); ++x) {
        Rgba c = probe.at(x, y);
        Box* b = c.r > 0 && c.g == 0 && c.b == 0 ? &red : c.b > 0 && c.r == 0 && c.g == 0 ? &blue : nullptr;
        if (!b) continue;
        b->left = std::min(b->left, x);
        b->top = std::min(b->top, y);
      }
  }
};

TEST_F(RidingPicture, HeroKeepsItsPixelOffsetOnAMovingPlatform) {
  RenderProbe probe(640, 360);
  ASSERT_TRUE(probe.ok());
  camera({0, 2, -10}).backgroundColor = Color::black();
  spawnHero({-2, 1.6f});
  auto& circle = placed<PlatformCircle>("platform_circle", {0, 3, 0});
  circle.rotateSpeed = 90;
  frames(1);
  GameObject* plank = scene().find("CarryPlatform");
  ASSERT_NE(plank, nullptr);
  ASSERT_LT(until([&] { return heroParent() != nullptr; }, 480), 480);
  frames(60);  // settled on it
  hero->gameObject().getComponent<SpriteRenderer>()->color = {1, 0, 0, 1};
  plank->getComponent<SpriteRenderer>()->color = {0, 0, 1, 1};

  std::optional<std::pair<int, int>> first;
  int frame = 0, moved = 0;
  std::pair<int, int> lastPlank{-1, -1};
  for (; frame < 90; ++frame) {
    frames(1);
    probe.draw(scene());
    Box red, blue;
    find(probe, red, blue);
    ASSERT_TRUE(red.seen() && blue.seen());
    std::pair<int, int> plankAt{blue.left, blue.top};
    moved += lastPlank.first >= 0 && plankAt != lastPlank;
    lastPlank = plankAt;
    std::pair<int, int> offset{red.left - blue.left, red.top - blue.top};
    if (!first) first = offset;
    EXPECT_EQ(offset, *first) << "frame " << frame << ": the hero shifted on the platform";
  }
  EXPECT_GT(moved, 5) << "the platform's picture moved across pixels meanwhile";
  EXPECT_EQ(heroParent(), &plank->transform());
}

}  // namespace
}  // namespace bh::testing
