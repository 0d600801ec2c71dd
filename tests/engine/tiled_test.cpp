// Tiled maps: tile layers become few solid rectangles, object layers place templates with
// their properties as field overrides; and a map re-saved by Tiled builds the same scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/AssetRoot.h"
#include "engine/Loader.h"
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


// ---- reading a layer's objects while the map is parsed

// What the map's reader takes from one object of the JSON tree: the oracle for the objects read
// straight from the text.
std::string described(const TiledObject& o) {
  std::ostringstream s;
  s.precision(17);
  s << o.id << "|" << o.name << "|" << o.cls << "|" << o.x << "," << o.y << "," << o.width << "," << o.height << ","
    << o.rotation << "|" << o.point << o.ellipse << "|" << o.gid;
  for (const auto& p : o.properties) s << "|" << p.name << ":" << p.type << "=" << p.value.dump() << "/" << int(p.value.type());
  return s.str();
}

std::string describedFromTree(const Json& j) {
  TiledObject o;
  o.id = j.value("id", 0);
  o.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  o.cls = j.contains("class") && j["class"].is_string() ? j["class"].get<std::string>() : "";
  if (o.cls.empty() && j.contains("type") && j["type"].is_string()) o.cls = j["type"].get<std::string>();
  o.x = j.value("x", 0.0), o.y = j.value("y", 0.0), o.width = j.value("width", 0.0), o.height = j.value("height", 0.0);
  o.rotation = j.value("rotation", 0.0);
  o.point = j.value("point", false), o.ellipse = j.value("ellipse", false);
  if (j.contains("gid")) o.gid = static_cast<uint32_t>(j["gid"].get<int64_t>());
  for (const auto& p : j.value("properties", Json::array())) {
    std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
    o.properties.push_back({p["name"].get<std::string>(), type.empty() ? "string" : type, p["value"]});
  }
  return described(o);
}

// Every layer's objects in the order the parser meets their lists (groups' layers included).
void objectsOfTree(const Json& layers, std::vector<std::string>& out) {
  for (const auto& L : layers) {
    if (L.contains("layers")) objectsOfTree(L["layers"], out);
    if (L.contains("objects") && L["objects"].is_array())
      for (const auto& o : L["objects"]) out.push_back(describedFromTree(o));
  }
}

std::vector<std::string> objectsReadStraight(const std::string& text, const std::string& file) {
  std::vector<std::vector<TiledObject>> lists;
  parseMapJson(text, file, &lists);
  std::vector<std::string> out;
  for (const auto& list : lists)
    for (const auto& o : list) out.push_back(described(o));
  return out;
}

std::vector<std::string> objectsOfTree(const std::string& text, const std::string& file) {
  std::vector<std::string> out;
  const Json tree = parseMapJson(text, file);
  objectsOfTree(tree.value("layers", Json::array()), out);
  return out;
}

TEST(MapObjects, EveryShippedMapReadsTheSameObjectsStraightAsFromItsTree) {
  const std::filesystem::path maps = std::filesystem::path(shippedAssetRoot()) / "maps";
  int objects = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(maps)) {
    if (entry.path().extension() != ".tmj") continue;
    const std::string file = entry.path().string();
    const std::string text = readAssetText(shippedAssetRoot(), entry.path().lexically_relative(shippedAssetRoot()).string());
    const auto straight = objectsReadStraight(text, file);
    EXPECT_EQ(straight, objectsOfTree(text, file)) << file;
    objects += static_cast<int>(straight.size());
  }
  EXPECT_GT(objects, 1000) << "the shipped maps' objects were not read straight";
}

// The corners of the format an object list may show: read straight, each reads as from the tree.
TEST(MapObjects, ObjectsReadStraightAsFromTheTreeInEveryCorner) {
  const std::vector<std::string> lists = {
      R"([{"id":1,"name":null,"type":"coin","x":1,"y":2.5}])",
      R"([{"id":2,"class":"","type":"old","x":-3,"y":18446744073709551615}])",
      R"([{"id":3,"class":"new","type":"old","gid":-2147483646,"width":16,"height":16,"rotation":90}])",
      R"([{"id":4,"x":1,"x":2,"name":"first","name":"last","point":false,"ellipse":true}])",
      R"([{"id":5,"polygon":[{"x":0,"y":0},{"x":1,"y":[2,{"z":3}]}],"text":{"text":"hi","wrap":true},"x":7}])",
      R"([{"id":6,"properties":[{"name":"a","value":1},{"name":"b","type":"float","value":1.5},
          {"name":"c","type":"bool","value":true},{"name":"d","type":null,"value":null},
          {"name":"e","type":"string","value":"{\"json\": [1, 2]}","extra":{"x":[1]}},
          {"name":"f","type":"int","value":-7}]}])",
      R"([{"id":7,"properties":[{"name":"gone","value":1}],"properties":[{"name":"kept","value":2}]},{"id":8}])",
      R"([])",
  };
  for (const std::string& objects : lists) {
    SCOPED_TRACE(objects);
    const std::string text = R"({"width":1,"height":1,"tilewidth":16,"tileheight":16,"layers":[
        {"type":"group","name":"G","layers":[{"type":"objectgroup","name":"In","objects":)" + objects + R"(}]},
        {"type":"objectgroup","name":"Out","objects":)" + objects + R"(}]})";
    const auto straight = objectsReadStraight(text, "m.tmj");
    EXPECT_EQ(straight, objectsOfTree(text, "m.tmj"));
    std::vector<std::vector<TiledObject>> read;
    parseMapJson(text, "m.tmj", &read);
    EXPECT_EQ(read.size(), 2u) << "both lists read straight";
  }
}

// A list the map's reader would refuse, or one holding what only the tree keeps, is left to the
// tree: the whole map is parsed again, so that the reader's own message names the fault.
TEST(MapObjects, AnythingTheReaderWouldRefuseIsLeftToTheTree) {
  const std::vector<std::string> lists = {
      R"([{"id":1,"template":"t.tx"}])",      R"([{"id":1.5}])",
      R"([{"id":1,"x":"3"}])",                R"([{"id":1,"point":1}])",
      R"([{"id":1,"gid":2.0}])",              R"([{"id":1,"name":{"n":1}}])",
      R"([3])",                               R"([[{"id":1}]])",
      R"([{"id":1,"properties":{}}])",        R"([{"id":1,"properties":[{"value":1}]}])",
      R"([{"id":1,"properties":[{"name":"a"}]}])", R"([{"id":1,"properties":[{"name":"a","value":{"x":1}}]}])",
      R"([{"id":1,"properties":[{"name":"a","type":3,"value":1}]}])", R"([{"id":1,"properties":[7]}])",
  };
  for (const std::string& objects : lists) {
    SCOPED_TRACE(objects);
    const std::string text = R"({"width":1,"height":1,"tilewidth":16,"tileheight":16,"layers":[
        {"type":"objectgroup","name":"L","objects":[{"id":9}]},{"type":"objectgroup","name":"Bad","objects":)" +
                             objects + R"(}]})";
    std::vector<std::vector<TiledObject>> read;
    const Json tree = parseMapJson(text, "m.tmj", &read);
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(tree["layers"][1]["objects"].is_array());
    EXPECT_EQ(tree["layers"][1]["objects"], Json::parse(objects));
  }
}

}  // namespace
}  // namespace bh::loadertest
