// Parallax layers that follow the camera at a fraction of its motion and jump their tile
// origin by one width, and decorations that drift and wrap around the camera.
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "presentation/Parallax.h"
#include "presentation/ParallaxScroling.h"
#include "support/GameTest.h"

namespace bh {
namespace {

// Moves a camera by hand, one frame at a time, and checks where background objects end up. Layers
// sit at their origin plus the camera's x times the effect, and the origin jumps by one picture
// width when the camera outruns it. Drifting decorations move by themselves and reappear on the
// other side of the camera. The tests use exact edges and single frames, because the order of
// placing and jumping within a frame shows in the results.
struct ParallaxTest : testing::GameTest {
  // 320 pixels wide: 20 units at scale 1.
  SpriteAsset wideArt{"test/wide", "", nullptr, 0, 0, 320, 16};
  GameObject* camera = nullptr;

  void moveCamera(float x) { camera->transform().setPosition({x, 0, -10}); }

  // Replaces the whole scene, so a layer or camera from an earlier call must not be used again.
  // The caller runs one frame with the camera still at 0 before moving it, which lets the layer
  // take its width and starting origin.
  Parallax& layer(float x, float effect) {
    newScene();
    camera = scene().createObject("Main Camera");
    camera->addComponent<Camera>();
    moveCamera(0);
    GameObject* o = scene().createObject("Layer");
    o->transform().setPosition({x, 2, 3});
    o->addComponent<SpriteRenderer>().sprite = Sprite{&wideArt};
    auto& p = o->addComponent<Parallax>();
    p.cam = camera;
    p.parallaxEffectX = effect;
    return p;
  }
  static float x(const Component& c) { return c.transform().position().x; }
};

TEST_F(ParallaxTest, HalfEffectLayerJumpsOneWidthOnceTheCameraIsFortyUnitsOn) {
  Parallax& p = layer(0, 0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(p.length, 20);
  EXPECT_FLOAT_EQ(p.startpos, 0);
  // Steps of 0.25 are exact in a float, so the loop really reaches 40. There the camera's motion
  // relative to the layer is 40 * 0.5 = 20, exactly one width, and that must not jump yet.
  for (float c = 0.25f; c <= 40.0f; c += 0.25f) {
    moveCamera(c);
    frames(1);
    ASSERT_FLOAT_EQ(p.startpos, 0) << "camera at " << c;
    ASSERT_FLOAT_EQ(x(p), 0.5f * c);
  }
  // 40.5 * 0.5 = 20.25 is past the width of 20, so the origin jumps, but only after the layer was
  // placed from the old one.
  moveCamera(40.5f);
  frames(1);
  EXPECT_FLOAT_EQ(x(p), 0.5f * 40.5f) << "the new origin shows from the next frame";
  EXPECT_FLOAT_EQ(p.startpos, 20);
  moveCamera(41);
  frames(1);
  EXPECT_FLOAT_EQ(x(p), 20 + 0.5f * 41);
  EXPECT_FLOAT_EQ(p.startpos, 20);
  const Vec3 pos = p.transform().position();
  EXPECT_FLOAT_EQ(pos.y, 2);
  EXPECT_FLOAT_EQ(pos.z, 3);
}

TEST_F(ParallaxTest, OriginFollowsTheCameraByWholeWidths) {
  struct Case {
    const char* what;
    float start, effect;
    std::vector<float> path;  // camera positions, one per frame
    float startpos, layerX;   // after one more frame at the last position
  };
  const std::vector<Case> cases = {
      {"fixed to the camera", 3, 1, {10, 50, 100}, 3, 103},
      {"fixed in the world, camera ahead", 0, 0, {10, 21, 30, 41, 45}, 40, 40},
      {"fixed in the world, camera behind", 0, 0, {-10, -21, -25}, -20, -20},
      // Far ahead, the origin catches up one width per frame, each shown a frame later.
      {"one jump per frame at most", 0, 0, {65}, 40, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parallax& p = layer(c.start, c.effect);
    frames(1);
    for (float cx : c.path) {
      moveCamera(cx);
      frames(1);
    }
    // Lets a jump made in the last step of the path reach the layer's position. With the camera at
    // 65 the origin goes 0, 20, 40 over two frames, while the layer still shows 20.
    frames(1);
    EXPECT_FLOAT_EQ(p.startpos, c.startpos);
    EXPECT_FLOAT_EQ(x(p), c.layerX);
  }
}

TEST_F(ParallaxTest, SwitchedOffLayerStaysPut) {
  Parallax& p = layer(0, 0.5f);
  frames(1);
  p.setEnabled(false);
  moveCamera(60);
  frames(2);
  EXPECT_FLOAT_EQ(x(p), 0);
  EXPECT_FLOAT_EQ(p.startpos, 0);
  p.setEnabled(true);
  frames(1);
  // Placed from the unchanged origin: 0 + 0.5 * 60 = 30. The time spent switched off leaves no
  // trace.
  EXPECT_FLOAT_EQ(x(p), 30);
}

TEST_F(ParallaxTest, DecorationDriftsAndWrapsAroundTheCamera) {
  struct Case {
    const char* what;
    float fromCamera, direction, afterOneFrame;  // x relative to the camera
  };
  const float step = 2.0f / 240.0f;  // 2 units per second
  for (Case c : {Case{"drifts left", 0, -1, -step}, Case{"drifts right", 5, 1, 5 + step},
                 Case{"wraps from the left", -13 + step / 2, -1, 13}, Case{"wraps from the right", 13 - step / 2, 1, -13},
                 Case{"just inside the edge stays", -13 + 2 * step, -1, -13 + step}}) {
    SCOPED_TRACE(c.what);
    newScene();
    GameObject* cam = scene().createObject("Main Camera");
    // Away from x 0, so a wrap measured from the world's origin instead of the camera would fail.
    cam->transform().setPosition({10, 0, -10});
    GameObject* o = scene().createObject("Cloud");
    o->transform().setPosition({10 + c.fromCamera, 4, 2.5f});
    auto& d = o->addComponent<ParallaxScroling>();
    d.backGroundMove = 2;
    d.direction = c.direction;
    frames(1);
    const Vec3 p = o->transform().position();
    // The wrap cases start half a step inside the edge: -13 + step / 2 - step lies just beyond -13
    // and lands on 13. The tolerance is far smaller than half a step, about 0.004, so a missed
    // wrap cannot pass.
    EXPECT_NEAR(p.x - 10, c.afterOneFrame, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_EQ(p.z, 0) << "decorations are put on the depth plane 0";
    EXPECT_NEAR(d.directionX, c.direction * step, 1e-7f);
  }
}

}  // namespace
}  // namespace bh
