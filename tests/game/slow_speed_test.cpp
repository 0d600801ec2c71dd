// The slow-speed assist slows what moves a fixed amount per frame as it slows everything else:
// 16 frames at game speed 0.75 go exactly as far as 12 at full speed.
#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "platforms/PlatformCircle.h"
#include "platforms/PlatformFalling.h"
#include "support/MoverScene.h"
#include "world/BlockMove.h"
#include "world/BrickBlock.h"

namespace bh::testing {
namespace {

struct SlowSpeedTest : MoverTest {
  // What a case watches: a reading taken every frame; its travel is the sum of the changes.
  using Reading = std::function<Vec3()>;

  Reading blockChain() {
    auto& c = placed<BlockMove>("block_chain", {0, 0, 0});
    c.directs = {{20, 0, 0}};
    c.speed = 0.05f;
    c.move = true;
    return [&c] { return c.blocks[0]->transform().position(); };
  }
  Reading circlingPlatform() {
    auto& circle = placed<PlatformCircle>("platform_circle", {0, 0, 0});
    circle.radius = 2;
    circle.rotateSpeed = 7200;  // its point runs away: the platform moves its full step every frame
    circle.speed = 0.02f;
    frames(1);
    GameObject* plank = scene().find("CarryPlatform");
    EXPECT_NE(plank, nullptr);
    return [plank] { return plank->transform().position(); };
  }
  Reading fallingPlatformUnderTheHero() {
    auto& p = placed<PlatformFalling>("platform_falling", {0, 0, 0});
    p.speed = 0.03f;
    spawnHero({0, 0.3f});
    until([&] { return heroParent() != nullptr; }, 240);
    EXPECT_EQ(heroParent(), &p.transform()) << "the hero rides it";
    frames(2);
    return [this] { return heroAt(); };  // the hero goes down with it
  }
  Reading fireballSpin() {
    ground(-20, 20, -10);
    GameObject* ball = spawn("fireball", {0, 0, 0});
    EXPECT_NE(ball, nullptr);
    frames(1);
    return [ball] { return Vec3(ball->transform().localEulerAngles().z, 0, 0); };
  }
  Reading fadingTile() {
    auto& tile = placed<FadeOutBrick>("fading_tile", {0, 0, 0});
    frames(1);
    tile.fadeOut = true;
    auto* display = tile.gameObject().getComponent<SpriteRenderer>();
    return [display] { return Vec3(display->color.a, display->color.r, 0); };
  }

  // How far the reading travels in `n` frames at game speed `speed`, after its setup.
  float travel(Reading (SlowSpeedTest::*setup)(), float speed, int n) {
    newScene();
    engine->time().gameSpeed = speed;
    Reading read = (this->*setup)();
    float sum = 0;
    Vec3 last = read();
    for (int i = 0; i < n; ++i) {
      frames(1);
      const Vec3 now = read();
      sum += (now - last).length();
      last = now;
    }
    return sum;
  }
};

TEST_F(SlowSpeedTest, PerFrameMoversSlowWithTheGame) {
  const struct {
    const char* what;
    Reading (SlowSpeedTest::*setup)();
  } cases[] = {
      {"block chain", &SlowSpeedTest::blockChain},
      {"circling platform", &SlowSpeedTest::circlingPlatform},
      {"falling platform", &SlowSpeedTest::fallingPlatformUnderTheHero},
      {"fireball spin", &SlowSpeedTest::fireballSpin},
      {"fading tile", &SlowSpeedTest::fadingTile},
  };
  for (const auto& k : cases) {
    const float full = travel(k.setup, 1.0f, 12);
    ASSERT_GT(full, 0) << k.what << " moves at full speed";
    EXPECT_NEAR(travel(k.setup, 0.75f, 16), full, full * 1e-3f) << k.what << ": 16 slow frames, 12 full ones";
  }
}

}  // namespace
}  // namespace bh::testing
