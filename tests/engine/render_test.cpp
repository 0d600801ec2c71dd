// World rendering: camera conversions, sprite bounds, draw order, mirroring and turning, tile
// layers drawn only in view, and the promise that drawing never changes the game's state.
// Also the two small animated pieces the renderer shows: particles and the panel animator.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Particles.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "support/RenderProbe.h"
#include "support/GameTest.h"

namespace bh {
namespace {

using testing::RenderProbe;
using testing::Rgba;

struct RenderTest : testing::GameTest {
  Sprite sprite(const std::string& id) {
    std::string err;
    const SpriteAsset* a = engine->assets().sprite(id, &err);
    EXPECT_NE(a, nullptr) << err;
    return Sprite{a};
  }
  Camera& camera(Scene& s, Vec3 at, float ortho, Color bg = {0, 0, 0, 1}) {
    GameObject* o = s.createObject("Main Camera");
    o->transform().setLocalPosition(at);
    auto& c = o->addComponent<Camera>();
    c.orthographicSize = ortho;
    c.backgroundColor = bg;
    return c;
  }
  SpriteRenderer& spriteAt(Scene& s, const std::string& name, const std::string& id, Vec3 at, Color tint = Color::white(),
                           int order = 0) {
    GameObject* o = s.createObject(name);
    o->transform().setLocalPosition(at);
    auto& r = o->addComponent<SpriteRenderer>();
    r.sprite = sprite(id);
    r.color = tint;
    r.sortingOrder = order;
    return r;
  }
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RenderTest, CameraConvertsWorldAndViewportBothWays) {
  Scene& s = newScene();
  Camera& cam = camera(s, {10, 2, -10}, 5);  // 1280x720: the view is 17.78 x 10 units
  const float halfW = 5.0f * 1280.0f / 720.0f;
  struct Case {
    Vec3 world, viewport;
  } cases[] = {
      {{10, 2, 0}, {0.5f, 0.5f, 10}},                  // centre, 10 units in front
      {{10 - halfW, -3, 0}, {0, 0, 10}},               // bottom-left corner
      {{10 + halfW, 7, 0}, {1, 1, 10}},                // top-right corner
      {{10 + 2 * halfW, 2 + 10, 5}, {1.5f, 1.5f, 15}}, // outside the view keeps going
  };
  for (const auto& c : cases) {
    expectNear(cam.worldToViewportPoint(c.world), c.viewport);
    expectNear(cam.viewportToWorldPoint(c.viewport), c.world);
  }
  EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
  Vec2 tl = cam.worldToScreenPoint({10 - halfW, 7, 0});
  EXPECT_NEAR(tl.x, 0, 1e-3);
  EXPECT_NEAR(tl.y, 0, 1e-3);
  EXPECT_NEAR(cam.pixelsPerUnit(), 72.0f, 1e-4);

  // A portrait phone: same height in units, narrower view.
  engine->setScreenSize({720, 1280});
  EXPECT_FLOAT_EQ(cam.aspect(), 720.0f / 1280.0f);
  expectNear(cam.worldToViewportPoint({10 + 5 * 0.5625f, 7, 0}), {1, 1, 10});
}

TEST_F(RenderTest, MainCameraIsTheNamedOneElseTheFirstLive) {
  Scene& s = newScene();
  GameObject* other = s.createObject("Other Camera");
  auto& first = other->addComponent<Camera>();
  EXPECT_EQ(mainCamera(s), &first);
  Camera& named = camera(s, {}, 5);
  EXPECT_EQ(mainCamera(s), &named);
  named.gameObject().setActive(false);
  EXPECT_EQ(mainCamera(s), &first);
}

TEST_F(RenderTest, SpriteBoundsFollowWorldScaleTurnAndMirror) {
  Scene& s = newScene();
  GameObject* parent = s.createObject("Parent");
  parent->transform().setLocalPosition({4, 1, 0});
  parent->transform().setLocalScale({2, 2, 1});
  GameObject* child = s.createObject("Wide", parent);
  child->transform().setLocalPosition({1, 0, 0});  // 2 units right of the parent, scaled
  auto& r = child->addComponent<SpriteRenderer>();
  r.sprite = sprite("ui/btn_wide");  // 96x32 px = 6 x 2 units
  struct Case {
    Vec3 scale, euler;
    Vec2 size;
  } cases[] = {
      {{1, 1, 1}, {0, 0, 0}, {12, 4}},
      {{0.5f, 3, 1}, {0, 0, 0}, {6, 12}},
      {{1, 1, 1}, {0, 0, 90}, {4, 12}},   // a quarter turn swaps width and height
      {{1, 1, 1}, {0, 180, 0}, {12, 4}},  // a mirror keeps the size
  };
  for (const auto& c : cases) {
    child->transform().setLocalScale(c.scale);
    child->transform().setLocalEulerAngles(c.euler);
    Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, 6, 1e-4);
    EXPECT_NEAR(b.center.y, 1, 1e-4);
    EXPECT_NEAR(b.size.x, c.size.x, 1e-4);
    EXPECT_NEAR(b.size.y, c.size.y, 1e-4);
  }
  r.sprite = Sprite{};
  EXPECT_EQ(r.bounds().size, Vec2(0, 0));
}

TEST_F(RenderTest, ClearsToTheCameraColourAndSortsByOrderThenCreation) {
  RenderProbe probe(320, 180);
  ASSERT_TRUE(probe.ok());
  Scene& s = newScene();
  camera(s, {0, 0, -10}, 5.625f, {0, 0, 1, 1});
  // Three overlapping squares at the centre: red (order 2), green (order 1), then yellow also
  // order 2 but created later, so yellow is on top.
  auto& red = spriteAt(s, "Red", "ui/white", {0, 0, 0}, {1, 0, 0, 1}, 2);
  spriteAt(s, "Green", "ui/white", {0, 0, 0}, {0, 1, 0, 1}, 1);
  auto& yellow = spriteAt(s, "Yellow", "ui/white", {0.25f, 0, 0}, {1, 1, 0, 1}, 2);
  // The art's white is the palette's warm white; tints multiply it.
  const auto* px = static_cast<const Uint8*>(red.sprite.asset->surface->pixels);
  int wr = px[0], wg = px[1], wb = px[2];
  probe.draw(s);
  EXPECT_EQ(probe.at(5, 5), (Rgba{0, 0, 255, 255}));  // sky = background colour
  EXPECT_EQ(probe.at(161, 90), (Rgba{wr, wg, 0, 255}));
  EXPECT_EQ(probe.at(157, 90), (Rgba{wr, 0, 0, 255}));  // red shows left of yellow
  yellow.sortingOrder = 0;
  red.sortingOrder = -1;
  probe.draw(s);
  EXPECT_EQ(probe.at(161, 90), (Rgba{0, wg, 0, 255}));
  // Alpha blends with what lies beneath.
  yellow.sortingOrder = 5;
  yellow.color = {1, 1, 1, 0.5f};
  probe.draw(s);
  EXPECT_TRUE(testing::near(probe.at(161, 90), Rgba{wr / 2, wg, wb / 2, 255}, 2)) << probe.at(161, 90);
}

TEST_F(RenderTest, MirroredAndFlippedSpritesDrawAsTheirMirrorImage) {
  RenderProbe probe(320, 180);  // 16 screen px per unit: one sprite pixel = one screen pixel
  Scene& s = newScene();
  camera(s, {0, 0, -10}, 5.625f);
  auto& r = spriteAt(s, "Arrow", "ui/arrow_left", {0, 0, 0});  // 24x32, not symmetric
  auto grab = [&] {
    probe.draw(s);
    std::vector<Rgba> px;
    for (int y = 74; y < 106; ++y)
      for (int x = 148; x < 172; ++x) px.push_back(probe.at(x, y));
    return px;
  };
  auto plain = grab();
  auto mirrorOf = [&](const std::vector<Rgba>& img) {
    std::vector<Rgba> m(img.size());
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 24; ++x) m[y * 24 + x] = img[y * 24 + (23 - x)];
    return m;
  };
  ASSERT_NE(plain, mirrorOf(plain));
  r.transform().setLocalEulerAngles({0, 180, 0});
  EXPECT_EQ(grab(), mirrorOf(plain));
  r.flipX = true;  // flipping a mirrored object shows it the right way round again
  EXPECT_EQ(grab(), plain);
}

TEST_F(RenderTest, ZTurnRotatesTheDrawnSprite) {
  RenderProbe probe(320, 180);
  Scene& s = newScene();
  camera(s, {0, 0, -10}, 5.625f);
  auto& r = spriteAt(s, "Bar", "ui/white", {0, 0, 0}, {1, 0, 0, 1});
  r.transform().setLocalScale({4, 1, 1});  // 2 x 0.5 units: 32 x 8 px, lying
  probe.draw(s);
  EXPECT_GT(probe.at(160 + 12, 90).r, 200);
  EXPECT_EQ(probe.at(160, 90 - 12).r, 0);
  r.transform().setLocalEulerAngles({0, 0, 90});  // standing
  probe.draw(s);
  EXPECT_EQ(probe.at(160 + 12, 90).r, 0);
  EXPECT_GT(probe.at(160, 90 - 12).r, 200);
}

TEST_F(RenderTest, TileLayerDrawsOnlyTheTilesInView) {
  RenderProbe probe(320, 180);
  Scene& s = newScene();
  camera(s, {50, -5, -10}, 5.625f, {0, 0, 0, 1});  // shows x 40..60, y about -10.6..0.6
  GameObject* o = s.createObject("Tiles");
  auto& tm = o->addComponent<TilemapRenderer>();
  tm.width = 400;
  tm.height = 12;
  tm.tileset = "tilesets/tiles.png";
  tm.columns = 16;
  tm.firstGid = 1;
  tm.gids.assign(400 * 12, 1);
  tm.gids[5 * 400 + 50] = 0;  // a hole: the cell left of x 51, rows 5..6 below the top
  probe.draw(s);
  // 21 columns (40..60 inclusive of the partial ones) by 12 rows at most.
  EXPECT_GT(probe.stats().tiles, 0);
  EXPECT_LE(probe.stats().tiles, 21 * 12);
  // The hole shows the background; its neighbour does not.
  Vec2 hole = mainCamera(s)->worldToScreenPoint({50.5f, -5.5f, 0});
  Vec2 next = mainCamera(s)->worldToScreenPoint({51.5f, -5.5f, 0});
  EXPECT_EQ(probe.at(int(hole.x), int(hole.y)), (Rgba{0, 0, 0, 255}));
  Rgba solid = probe.at(int(next.x), int(next.y));
  EXPECT_FALSE(solid.r == 0 && solid.g == 0 && solid.b == 0);
  // A map far from the view (beyond the range of a cell index) draws nothing, and its cell
  // range is worked out without leaving the int range (the sanitizer build checks).
  for (float far : {-3e9f, 3e9f, 1e30f}) {
    o->transform().setLocalPosition({far, -far, 0});
    probe.draw(s);
    EXPECT_EQ(probe.stats().tiles, 0) << far;
  }
  o->transform().setLocalPosition({0, 0, 0});
  // A bad tileset path is one clear engine line, not a crash.
  tm.tileset = "tilesets/none.png";
  ::testing::internal::CaptureStderr();  // engine diagnostics go to stderr
  probe.draw(s);
  probe.draw(s);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("tilesets/none.png"), std::string::npos) << err;
}

// Everything the game can read, written out through the registry.
Json snapshot(Scene& s) {
  Json j = Json::array();
  for (auto* o : s.objects()) {
    Vec3 p = o->transform().localPosition(), sc = o->transform().localScale(), e = o->transform().localEulerAngles();
    j.push_back({o->name(), o->activeSelf(), p.x, p.y, p.z, sc.x, sc.y, e.z});
    for (auto& c : o->components())
      for (const auto& f : c->classInfo().fields) j.push_back(f.write(c.get()));
  }
  return j;
}

TEST_F(RenderTest, DrawingChangesNothingTheGameCanSee) {
  RenderProbe probe(640, 360);
  Scene& s = newScene();
  camera(s, {0, 0, -10}, 5.625f);
  spriteAt(s, "Hero", "hero/normal_idle_0", {1, 1, 0}).flipX = true;
  auto& ps = s.createObject("Dust")->addComponent<ParticleSystem>();
  ps.emissionRate = 100;
  GameObject* canvas = s.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* b = s.createObject("Jump", canvas);
  b->addComponent<UIRect>().anchor = {1, 0};
  b->addComponent<Image>().sprite = sprite("ui/btn_jump");
  b->getComponent<Image>()->fillMethod = FillMethod::Radial360;
  b->getComponent<Image>()->setFillAmount(0.4f);
  b->addComponent<Button>();
  GameObject* t = s.createObject("Label", canvas);
  t->addComponent<UIRect>();
  t->addComponent<Text>().text = "Level 1";
  frames(30);
  Json before = snapshot(s);
  engine->random().seed(1);
  probe.draw(s);
  probe.draw(s);
  int afterDraw = engine->random().range(0, 1000000);
  EXPECT_EQ(snapshot(s), before);
  EXPECT_GT(probe.stats().particles, 0);
  EXPECT_GT(probe.stats().glyphs, 0);
  engine->random().seed(1);
  EXPECT_EQ(engine->random().range(0, 1000000), afterDraw) << "drawing must not draw random numbers";
}

// ---- particles ----
struct ParticleTest : RenderTest {};

TEST_F(ParticleTest, EmissionRateDecidesHowManyAndZeroEmitsNothing) {
  Scene& s = newScene();
  auto& ps = s.createObject("Dust")->addComponent<ParticleSystem>();
  ps.lifetime = 10;
  ps.emissionRate = 0;
  seconds(1);
  EXPECT_TRUE(ps.particles().empty());
  ps.setEmissionRate(20);  // as the hero does while walking
  seconds(1);
  EXPECT_NEAR(double(ps.particles().size()), 20.0, 1.0);
  ps.setEmissionRate(0);
  seconds(1);
  EXPECT_NEAR(double(ps.particles().size()), 20.0, 1.0);  // live ones stay until they expire
  engine->time().timeScale = 0;
  ps.setEmissionRate(100);
  seconds(1);
  EXPECT_NEAR(double(ps.particles().size()), 20.0, 1.0);  // paused: nothing new, nothing moves
}

TEST_F(ParticleTest, ParticlesAgeFallAndFadeWithTheirOwnRandomNumbers) {
  auto run = [&](bool withParticles) {
    Scene& s = newScene();
    engine->random().seed(7);
    if (withParticles) {
      auto& ps = s.createObject("Dust")->addComponent<ParticleSystem>();
      ps.emissionRate = 50;
      ps.lifetime = 0.5f;
      ps.gravity = {0, -10};
      ps.startColor = {1, 1, 1, 1};
      ps.endColor = {1, 1, 1, 0};
    }
    seconds(2);
    return engine->random().range(0, 1 << 30);
  };
  EXPECT_EQ(run(true), run(false)) << "the emitter must not use the game's Random";

  Scene& s = newScene();
  auto& ps = s.createObject("Dust")->addComponent<ParticleSystem>();
  ps.emissionRate = 0;
  ps.burst = 5;
  ps.lifetime = 0.5f;
  ps.startSpeedMin = ps.startSpeedMax = 0;
  ps.gravity = {0, -10};
  frames(1);
  ASSERT_EQ(ps.particles().size(), 5u);
  seconds(0.25f);
  const auto& p = ps.particles()[0];
  EXPECT_LT(p.position.y, -0.2f);  // fell
  EXPECT_NEAR(ps.colorOf(p).a, 0.5f, 0.02f);
  seconds(0.3f);
  EXPECT_TRUE(ps.particles().empty());
}

// ---- animator ----
struct AnimatorTest : RenderTest {};

TEST_F(AnimatorTest, BoolParameterMovesAndFadesThePanel) {
  Scene& s = newScene();
  GameObject* canvas = s.createObject("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* panel = s.createObject("panel1", canvas);
  auto& rect = panel->addComponent<UIRect>();
  rect.position = {0, 0};
  auto& img = panel->addComponent<Image>();
  auto& an = panel->addComponent<Animator>();
  an.parameter = "panel";
  an.whenFalse.offset = {0, 0, 0};
  an.whenTrue.offset = {0, 400, 0};
  an.whenTrue.duration = 0.5f;
  an.whenTrue.animateAlpha = true;
  an.whenTrue.alpha = 0;
  frames(1);
  EXPECT_FALSE(an.getBool("panel"));
  EXPECT_EQ(rect.position, Vec2(0, 0));
  an.setBool("panel", true);
  EXPECT_TRUE(an.getBool("panel"));
  EXPECT_FALSE(an.getBool("other"));
  seconds(0.25f);
  EXPECT_GT(rect.position.y, 100);
  EXPECT_LT(rect.position.y, 300);
  EXPECT_GT(img.color.a, 0.1f);
  EXPECT_LT(img.color.a, 0.9f);
  seconds(0.3f);
  EXPECT_NEAR(rect.position.y, 400, 1e-3);
  EXPECT_NEAR(img.color.a, 0, 1e-4);
  // Back to false: returns to the authored place (alpha is not part of the false state).
  an.setBool("panel", false);
  seconds(0.3f);
  EXPECT_NEAR(rect.position.y, 0, 1e-3);
  EXPECT_NEAR(img.color.a, 0, 1e-4);
}

TEST_F(AnimatorTest, ValueSetBeforeStartSnapsAndUnscaledTimeRunsWhilePaused) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Panel");
  o->transform().setLocalPosition({1, 2, 0});
  auto& an = o->addComponent<Animator>();
  an.whenFalse.offset = {0, -5, 0};
  an.whenTrue.offset = {0, 0, 0};
  an.whenTrue.duration = 0.2f;
  frames(1);
  EXPECT_NEAR(o->transform().localPosition().y, -3, 1e-4);  // starts in its false state
  engine->time().timeScale = 0;
  an.setBool("panel", true);
  seconds(0.25f);
  EXPECT_NEAR(o->transform().localPosition().y, 2, 1e-4);
  an.unscaledTime = false;
  an.setBool("panel", false);
  seconds(0.25f);
  EXPECT_NEAR(o->transform().localPosition().y, 2, 1e-4);  // game time stands still
}

}  // namespace
}  // namespace bh
