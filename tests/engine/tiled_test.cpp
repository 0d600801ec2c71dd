// Tiled maps: tile layers become few solid rectangles, object layers place templates with
// their properties as field overrides; and a map re-saved by Tiled builds the same scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/TiledMap.h"
#include "support/LoaderSupport.h"

namespace bh::loadertest {
namespace {

// ---- merging

std::vector<bool> grid(const std::vector<std::string>& rows) {
  std::vector<bool> g;
  for (const auto& r : rows)
    for (char c : r) g.push_back(c == '#');
  return g;
}

struct MergeCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<TileRect> expected;
};

class MergeTiles : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTiles, CoversExactlyTheSolidCells) {
  const auto& c = GetParam();
  int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
  auto rects = mergeTileRects(grid(c.rows), w, h);
  EXPECT_EQ(rects, c.expected);
  // Whatever the expectation, the rectangles must cover each solid cell exactly once.
  std::vector<int> cover(static_cast<size_t>(w) * h, 0);
  for (const auto& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) cover[static_cast<size_t>(y) * w + x]++;
  auto solid = grid(c.rows);
  for (size_t i = 0; i < cover.size(); ++i) EXPECT_EQ(cover[i], solid[i] ? 1 : 0) << "cell " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MergeTiles,
    ::testing::Values(MergeCase{"empty", {"....", "...."}, {}},
                      MergeCase{"full", {"####", "####", "####"}, {{0, 0, 4, 3}}},
                      MergeCase{"pillar_on_floor", {"..#.", "..#.", "####"}, {{2, 0, 1, 2}, {0, 2, 4, 1}}},
                      MergeCase{"two_runs_in_a_row", {"##.##", "##.##"}, {{0, 0, 2, 2}, {3, 0, 2, 2}}},
                      MergeCase{"staircase", {"#...", "##..", "###."}, {{0, 0, 1, 1}, {0, 1, 2, 1}, {0, 2, 3, 1}}},
                      MergeCase{"gap_splits_a_column", {"#", ".", "#"}, {{0, 0, 1, 1}, {0, 2, 1, 1}}},
                      MergeCase{"checker", {"#.#", ".#."}, {{0, 0, 1, 1}, {2, 0, 1, 1}, {1, 1, 1, 1}}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// ---- the fixture map

struct Box {
  Vec2 min, max;
  bool trigger;
  bool operator<(const Box& o) const { return min.y != o.min.y ? min.y < o.min.y : min.x < o.min.x; }
};

std::vector<Box> worldBoxes(GameObject* o) {
  std::vector<Box> out;
  Vec3 p = o->transform().position();
  for (auto* b : o->getComponents<BoxCollider2D>())
    out.push_back({{p.x + b->offset.x - b->size.x / 2, p.y + b->offset.y - b->size.y / 2},
                   {p.x + b->offset.x + b->size.x / 2, p.y + b->offset.y + b->size.y / 2},
                   b->isTrigger});
  std::sort(out.begin(), out.end());
  return out;
}

void expectBox(const Box& b, Vec2 min, Vec2 max) {
  EXPECT_NEAR(b.min.x, min.x, 1e-5);
  EXPECT_NEAR(b.min.y, min.y, 1e-5);
  EXPECT_NEAR(b.max.x, max.x, 1e-5);
  EXPECT_NEAR(b.max.y, max.y, 1e-5);
}

struct MapFixture : ::testing::Test {
  std::unique_ptr<Engine> engine = makeEngine(dataDir());
  Scene scene{*engine, "map"};
  void load(const std::string& path) {
    std::string err;
    ASSERT_TRUE(loadMap(*engine, scene, path, {0, 6}, &err)) << err;
  }
};

TEST_F(MapFixture, TileLayersBecomeMergedColliders) {
  load("maps/level.tmj");
  GameObject* map = scene.find("Map");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->transform().position(), Vec3(0, 6, 0));

  GameObject* ground = scene.findPath("Map/Ground");
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->layer(), 8);
  auto boxes = worldBoxes(ground);
  ASSERT_EQ(boxes.size(), 4u);  // the decor tile at column 3, row 1 adds none; the flipped tile counts
  expectBox(boxes[0], {0, 0}, {10, 1});
  expectBox(boxes[1], {0, 1}, {5, 2});
  expectBox(boxes[2], {6, 1}, {8, 4});
  expectBox(boxes[3], {0, 2}, {3, 3});
  EXPECT_FALSE(boxes[0].trigger);

  GameObject* back = scene.findPath("Map/Background");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->getComponents<BoxCollider2D>().empty());  // collide = false

  GameObject* water = scene.findPath("Map/Water");
  ASSERT_TRUE(water);
  EXPECT_EQ(water->layer(), 22);
  auto wb = worldBoxes(water);
  ASSERT_EQ(wb.size(), 1u);
  expectBox(wb[0], {8, 5}, {10, 6});
  EXPECT_TRUE(wb[0].trigger);

  // Drawing data, when the renderer is part of the build.
  if (Registry::instance().find("TilemapRenderer")) {
    auto* r = back->getComponent<TilemapRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sortingOrder, -5);
    EXPECT_EQ(r->tileset, "tilesets/tiles.png");
    EXPECT_EQ(r->width, 10);
    EXPECT_EQ(r->columns, 4);
    EXPECT_EQ(r->firstGid, 1);
    auto* g = ground->getComponent<TilemapRenderer>();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->gids.size(), 60u);
    EXPECT_EQ(static_cast<uint32_t>(g->gids[4 * 10 + 4]), 0x80000001u);  // the flip reaches the renderer
    EXPECT_EQ(g->gids[1 * 10 + 3], 3);                                  // decor is drawn
  }
}

TEST_F(MapFixture, ObjectLayersPlaceTemplatesWithOverrides) {
  load("maps/level.tmj");
  GameObject* coin = scene.find("CoinA");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->transform().position(), Vec3(2, 5, 0));  // a point object: the point
  EXPECT_EQ(coin->getComponent<LtBody>()->power, 1);
  EXPECT_EQ(scene.find("Note"), nullptr);  // no class: nothing placed

  GameObject* box = scene.find("Box");  // no Tiled name: the template's
  ASSERT_TRUE(box);
  EXPECT_EQ(box->transform().position(), Vec3(4, 5.5f, 0));  // the rectangle's centre
  auto* collider = box->getComponent<BoxCollider2D>();
  ASSERT_TRUE(collider);
  EXPECT_EQ(collider->size, Vec2(2, 1));  // sized by the rectangle
  auto* m = box->getComponent<LtMover>();
  EXPECT_FLOAT_EQ(m->speed, 4.5f);  // "Class.field"
  EXPECT_EQ(m->hits, 3);            // a plain field name
  EXPECT_EQ(m->target, coin);       // an object property
  EXPECT_EQ(m->tint, Color(0, 1, 0, 1));  // #AARRGGBB
  EXPECT_EQ(m->dir, Vec2(1, 2));          // a JSON list in a string
  EXPECT_TRUE(m->awoken);
  EXPECT_EQ(box->transform().find("Lid")->gameObject().getComponent<LtBody>()->power, 6);  // "Child/Class.field"

  GameObject* hidden = scene.find("CoinB");
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->activeSelf());  // its layer says active = false
  EXPECT_EQ(hidden->transform().position(), Vec3(5, 4, 0));

  // Each placed root knows the map object it came from; "keepAwake" is the object's own switch.
  EXPECT_EQ(coin->mapObjectId(), 1);
  EXPECT_EQ(box->mapObjectId(), 2);
  EXPECT_EQ(hidden->mapObjectId(), 4);
  EXPECT_EQ(scene.find("Map")->mapObjectId(), -1);
  EXPECT_EQ(box->transform().find("Lid")->gameObject().mapObjectId(), -1);
  EXPECT_TRUE(hidden->keepAwake());
  EXPECT_FALSE(coin->keepAwake());
}

// Every object with its layer, activity, placement and each component's field values.
std::vector<std::string> describe(const Scene& scene) {
  std::vector<std::string> out;
  auto r = [](float v) { return std::round(v * 1e4f) / 1e4f; };
  for (GameObject* o : scene.objects()) {
    std::ostringstream s;
    Vec3 p = o->transform().position(), e = o->transform().localEulerAngles(), k = o->transform().localScale();
    s << o->path() << " layer " << o->layer() << (o->activeSelf() ? "" : " inactive") << " at " << r(p.x) << ","
      << r(p.y) << "," << r(p.z) << " rot " << r(e.x) << "," << r(e.y) << "," << r(e.z) << " scale " << r(k.x) << ","
      << r(k.y) << "," << r(k.z);
    for (const auto& c : o->components()) {
      s << "\n  " << c->classInfo().name;
      for (const auto& f : c->classInfo().fields) s << " " << f.name << "=" << f.write(dynamic_cast<const void*>(c.get())).dump();
    }
    out.push_back(s.str());
  }
  return out;
}

void expectSameScene(const Scene& a, const Scene& b, const std::string& what) {
  auto da = describe(a), db = describe(b);
  EXPECT_EQ(da.size(), db.size()) << what;
  for (size_t i = 0; i < std::min(da.size(), db.size()); ++i) EXPECT_EQ(da[i], db[i]) << what << ", object " << i;
}

TEST_F(MapFixture, ClassKeyCsvAndBase64DataBuildTheSameScene) {
  // The same map as newer Tiled writes it: "class" for the template, csv text and base64 data.
  load("maps/level.tmj");
  Scene other(*engine, "map");
  std::string err;
  ASSERT_TRUE(loadMap(*engine, other, "maps/variants/level_class.tmj", {0, 6}, &err)) << err;
  ASSERT_GT(describe(scene).size(), 5u);
  expectSameScene(scene, other, "level_class.tmj");
}

// Run by tools/check_tiled_export.sh: BRICKHOP_TILED_EXPORT_DIR is a copy of the asset
// directory in which exported/NAME.tmj is Tiled's own re-export of maps/NAME.tmj.
TEST(TiledExport, ReExportedMapsBuildTheSameScene) {
  const char* dir = std::getenv("BRICKHOP_TILED_EXPORT_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "set BRICKHOP_TILED_EXPORT_DIR (tools/check_tiled_export.sh does)";
  auto engine = makeEngine(dir);
  int compared = 0;
  const auto maps = std::filesystem::path(dir) / "maps";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(maps)) {
    if (entry.path().extension() != ".tmj") continue;
    std::string name = entry.path().lexically_relative(maps).generic_string();  // "examples/coins.tmj"
    Scene original(*engine, "original"), exported(*engine, "exported");
    std::string err;
    // Where the scenes put every map (its top-left corner at world (0, 9)): what a map places
    // may be checked against world positions (a block chain's waypoints).
    const Vec2 origin{0, 9};
    ASSERT_TRUE(loadMap(*engine, original, "maps/" + name, origin, &err)) << err;
    ASSERT_TRUE(loadMap(*engine, exported, "exported/" + name, origin, &err)) << err;
    expectSameScene(original, exported, name);
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no maps in " << dir << "/maps";
}

}  // namespace
}  // namespace bh::loadertest
