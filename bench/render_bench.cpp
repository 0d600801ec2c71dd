// Rendering speed of a full level view at 1280x720: three parallax layers, a tile layer
// filling the lower part of the view, blocks, coins, enemies, the hero with its dust, and the
// touch controls with labels and a radial gauge. Needs a display (run under Xvfb); see
// docs/performance.md, "Rendering".
//   xvfb-run -a -s "-screen 0 1280x720x24" build/brickhop_bench --benchmark_filter=Render
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Window.h"

namespace bh {
namespace {

// The lookup's error text goes into a local string and is dropped, so a wrong id is not reported
// from here.
Sprite sprite(Engine& e, const std::string& id) {
  std::string err;
  return Sprite{e.assets().sprite(id, &err)};
}

// The object gets no parent, so the local position given is also its place in the world. It is
// returned so that a caller can go on changing it, as the enemies below are turned.
GameObject* spriteObject(Scene& s, const std::string& name, const std::string& id, Vec3 at, int order) {
  GameObject* o = s.createObject(name);
  o->transform().setLocalPosition(at);
  auto& r = o->addComponent<SpriteRenderer>();
  r.sprite = sprite(s.engine(), id);
  r.sortingOrder = order;
  return o;
}

// The id serves as both object name and sprite id. Anchor and pivot are the same point, so pos is
// the gap between a corner of the canvas and the same corner of the button: anchor {1, 0} with pos
// {-32, 32} leaves 32 units free to the right of the button and 32 below it.
void uiButton(Scene& s, GameObject* canvas, const std::string& id, Vec2 anchor, Vec2 pos, float size) {
  GameObject* o = s.createObject(id, canvas);
  auto& r = o->addComponent<UIRect>();
  r.anchor = r.pivot = anchor;
  r.position = pos;
  r.size = {size, size};
  o->addComponent<Image>().sprite = sprite(s.engine(), id);
  o->addComponent<Button>();
}

// A level as the game shows it: a 300 x 18 tile map (the view shows 20 x 11.25 units of it).
void buildLevelView(Scene& s) {
  GameObject* cam = s.createObject("Main Camera");
  cam->transform().setLocalPosition({60, 9, -10});
  auto& c = cam->addComponent<Camera>();
  // Half the view's height: 2 x 5.625 = 11.25 units, and 20 across at 16:9. Around the camera at
  // {60, 9} the view covers x 50 to 70 and y 3.375 to 14.625, and the objects below are placed to
  // fall inside that.
  c.orthographicSize = 5.625f;
  for (int i = 0; i < 3; ++i) {  // parallax layers two sprite widths wide, as the game tiles them
    const char* ids[] = {"bg/land_mountains", "bg/land_hills", "bg/land_front"};
    spriteObject(s, "Layer", ids[i], {50.0f, 8.0f - i, 0}, -20 + i);
    spriteObject(s, "Layer", ids[i], {70.0f, 8.0f - i, 0}, -20 + i);
  }
  GameObject* map = s.createObject("Map");
  // Row 0 is the top row, so the origin sits at the map's upper edge and its 18 rows reach down to
  // y = 0.
  map->transform().setLocalPosition({0, 18, 0});
  auto& tm = map->addComponent<TilemapRenderer>();
  tm.width = 300;
  tm.height = 18;
  tm.tileset = "tilesets/tiles.png";
  tm.columns = 16;
  tm.tileCount = 96;
  // Row-major, one entry per cell. Cells the loop below doesn't write stay 0, which means no tile.
  tm.gids.assign(300 * 18, 0);
  for (int r = 0; r < 18; ++r)
    for (int col = 0; col < 300; ++col) {
      // The surface row changes every 7 columns: 12 for columns 0 to 6, 13 for 7 to 13, 14 for 14
      // to 20, then 12 again. Rows 8 and 9 are always above it, so the bricks and decorations
      // never overwrite ground.
      int ground = 12 + (col / 7) % 3;  // rolling ground
      if (r == ground) tm.gids[r * 300 + col] = 1 + col % 2;
      if (r > ground) tm.gids[r * 300 + col] = 5 + col % 2;
      if (r == 8 && col % 11 < 4) tm.gids[r * 300 + col] = 86;  // brick rows
      if (r == 9 && col % 13 == 0) tm.gids[r * 300 + col] = 13;  // decorations
    }
  for (int i = 0; i < 12; ++i) spriteObject(s, "Coin", "coin/coin_0", {52.0f + i * 1.5f, 11, 0}, 0);
  for (int i = 0; i < 6; ++i) spriteObject(s, "Block", "block/question_0", {51.0f + i * 3, 12, 0}, 0);
  // Every second enemy is turned half way round the y axis, so mirrored sprites are drawn too.
  for (int i = 0; i < 5; ++i)
    spriteObject(s, "Enemy", "enemy/walker_0", {53.0f + i * 3.5f, 5.5f, 0}, 1)->transform().setLocalEulerAngles({0, 180.0f * (i % 2), 0});
  spriteObject(s, "Hero", "hero/normal_idle_0", {58, 5.5f, 0}, 7);
  auto& dust = s.createObject("Dust")->addComponent<ParticleSystem>();
  dust.transform().setLocalPosition({58, 5, 0});
  dust.sprite = sprite(s.engine(), "fx/dust_0");
  // At 20 particles a second, each living one second, about 20 are in the air once the first
  // second has passed.
  dust.emissionRate = 20;
  dust.lifetime = 1;
  GameObject* canvas = s.createObject("Canvas");
  canvas->addComponent<Canvas>();
  uiButton(s, canvas, "ui/btn_left", {0, 0}, {32, 32}, 128);
  uiButton(s, canvas, "ui/btn_right", {0, 0}, {192, 32}, 128);
  uiButton(s, canvas, "ui/btn_jump", {1, 0}, {-32, 32}, 128);
  uiButton(s, canvas, "ui/btn_fire", {1, 0}, {-192, 40}, 112);
  uiButton(s, canvas, "ui/btn_pause", {1, 1}, {-32, -32}, 80);
  GameObject* gauge = s.createObject("Gauge", canvas);
  gauge->addComponent<UIRect>().size = {112, 112};
  auto& g = gauge->addComponent<Image>();
  g.sprite = sprite(s.engine(), "ui/gauge_ring");
  // A fill of 0.625 shows 225 of the ring's 360 degrees, so the partial radial shape is drawn
  // rather than a plain quad.
  g.fillMethod = FillMethod::Radial360;
  g.setFillAmount(0.625f);
  // Labels start at x 32, 432 and 832 and are 360 wide, which leaves 40 between them. Each text
  // ends in its own digit, so no two are the same string.
  for (int i = 0; i < 3; ++i) {
    GameObject* t = s.createObject("Label", canvas);
    auto& r = t->addComponent<UIRect>();
    r.anchor = r.pivot = {0, 1};
    r.position = {32.0f + i * 400, -32};
    r.size = {360, 40};
    t->addComponent<Text>().text = "SCORE 0012" + std::to_string(i);
  }
}

// sceneFile "" = the built-in level view above; otherwise a shipped scene, run for 2 s first
// (in level 1 that is the last moment of the start panel's fade: a full-screen translucent
// fill over the view, the dearest frame of the level's start).
void renderLevelView(benchmark::State& state, const std::string& driver, bool present, const std::string& sceneFile = "") {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  std::string err;
  WindowConfig wc;
  wc.renderDriver = driver;
  wc.title = "Brickhop render bench";
  // Declared after the engine, so it is destroyed first, while the engine and its scene still
  // exist.
  auto window = Window::create(wc, &err);
  if (!window) {
    state.SkipWithError(("no window (run under xvfb-run): " + err).c_str());
    return;
  }
  // Taken from the window's real pixel size, the same numbers the draw call below is given.
  engine.setScreenSize({float(window->pixelWidth()), float(window->pixelHeight())});
  if (sceneFile.empty()) {
    // The engine takes ownership of the new scene and hands back a reference, which is then filled
    // in place.
    buildLevelView(engine.adoptScene(std::make_unique<Scene>(engine, "bench")));
  } else if (!engine.loadSceneFile(sceneFile, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 480; ++i) engine.runFrame();  // dust in the air, the level under way
  Scene& s = *engine.scene();
  // One present before the timing starts keeps work done only on a first draw out of the measured
  // iterations. The loop runs no logic frames, so every iteration draws the same moment of the
  // scene.
  window->present(s);
  for (auto _ : state) {
    if (present) {
      window->present(s);
    } else {
      window->drawer().draw(s, window->pixelWidth(), window->pixelHeight());
      // SDL may queue draw commands until a present. Without the flush, the draw-only cases would
      // leave part of their work outside the iteration that caused it.
      SDL_RenderFlush(window->sdlRenderer());
    }
  }
  const DrawStats& st = window->drawer().stats();
  // A rate counter is divided by the measured time: 500 iterations in 2 s read as 250 fps.
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["tiles"] = st.tiles;
  // Particles are counted in with the sprites, so the dust shows up in this figure.
  state.counters["sprites"] = st.sprites + st.particles;
  // The label names the renderer actually obtained, which matters for the cases that pass an empty
  // driver name.
  state.SetLabel(window->rendererName() + " " + std::to_string(window->pixelWidth()) + "x" +
                 std::to_string(window->pixelHeight()));
}

// The wrappers differ only in driver, in whether they present or just draw and flush, and in
// scene. An empty driver asks for none in particular, and leaving out the scene file selects the
// built-in view.
void BM_RenderLevelView_Software(benchmark::State& s) { renderLevelView(s, "software", true); }
void BM_RenderLevelView_Default(benchmark::State& s) { renderLevelView(s, "", true); }
void BM_RenderLevelViewDrawOnly_Software(benchmark::State& s) { renderLevelView(s, "software", false); }
void BM_RenderLevelViewDrawOnly_Default(benchmark::State& s) { renderLevelView(s, "", false); }
void BM_RenderLevel1_Software(benchmark::State& s) { renderLevelView(s, "software", true, "scenes/level1.json"); }
void BM_RenderLevel1_Default(benchmark::State& s) { renderLevelView(s, "", true, "scenes/level1.json"); }
void BM_RenderLevel1_OpenGL(benchmark::State& s) { renderLevelView(s, "opengl", true, "scenes/level1.json"); }
void BM_RenderLevel1DrawOnly_Software(benchmark::State& s) { renderLevelView(s, "software", false, "scenes/level1.json"); }
void BM_RenderMenu_Software(benchmark::State& s) { renderLevelView(s, "software", true, "scenes/menu.json"); }
void BM_RenderMenu_Default(benchmark::State& s) { renderLevelView(s, "", true, "scenes/menu.json"); }
// Wall-clock time is used because a present can wait, and a driver can work on other threads,
// neither of which shows in this thread's CPU time. The fps counter follows the same clock.
BENCHMARK(BM_RenderLevel1_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevel1_Default)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevel1_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevel1DrawOnly_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderMenu_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderMenu_Default)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelView_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelView_Default)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelViewDrawOnly_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelViewDrawOnly_Default)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bh
