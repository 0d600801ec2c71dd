// Spawning copies a prototype prepared once per scene: the objects it makes must be the ones
// the builder makes from the template's data, and what cannot be copied is still read from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Loader.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SpawnCache.h"
#include "support/LoaderSupport.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using loadertest::makeEngine;

// All an object tree shows: names, placement, flags, and each component's class, enabled flag
// and registered fields (state included: the trees have both woken).
Json describeTree(const GameObject& o) {
  Json j;
  j["name"] = o.name();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  j["keepAwake"] = o.keepAwake();
  j["position"] = FieldCodec<Vec3>::write(o.transform().position());
  j["rotation"] = FieldCodec<Vec3>::write(o.transform().localEulerAngles());
  j["scale"] = FieldCodec<Vec3>::write(o.transform().localScale());
  for (const auto& c : o.components()) {
    Json cj;
    cj["class"] = c->classInfo().name;
    cj["enabled"] = c->enabled();
    for (const FieldInfo& f : c->classInfo().fields) cj[f.name] = f.write(static_cast<const Component*>(c.get()));
    j["components"].push_back(cj);
  }
  for (const Transform* ch : o.transform().children()) j["children"].push_back(describeTree(ch->gameObject()));
  return j;
}

// Scene files outside the asset root, one directory per test (tests run in parallel).
fs::path sceneDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  for (char& ch : name)
    if (ch == '/') ch = '-';
  fs::path dir = fs::temp_directory_path() / ("brickhop-spawn-scenes-" + name);
  fs::create_directories(dir);
  return dir;
}

// Places the template once, as a level's data does.
std::string scenePlacing(const std::string& name) {
  fs::path file = sceneDir() / (name + ".json");
  std::ofstream(file) << R"({"objects": [{"template": ")" + name + R"(", "position": [5, 6]}]})";
  return file.string();
}

std::string emptyScene() {
  fs::path file = sceneDir() / "empty.json";
  std::ofstream(file) << R"({"objects": []})";
  return file.string();
}

// Reads the template from data (a scene line) and copies it (the cache); true when it copied.
bool expectSameAsData(Engine& engine, const std::string& name) {
  std::string err;
  const Template* t = loadTemplate(engine, name, &err);
  EXPECT_TRUE(t) << err;
  if (!t) return false;
  auto fromData = loadSceneFile(engine, scenePlacing(name), -1, &err);
  auto spawned = loadSceneFile(engine, emptyScene(), -1, &err);
  EXPECT_TRUE(fromData && spawned) << name << ": " << err;
  if (!fromData || !spawned) return false;
  GameObject* read = fromData->roots().at(0);
  loading::SpawnCache cache(engine);
  GameObject* copied = cache.spawn(*spawned, *t, read->transform().position(), nullptr);
  GameObject* again = cache.spawn(*spawned, *t, read->transform().position(), nullptr);
  if (!copied) {
    // Not one that copies: Scene::instantiate reads it from its data, as the scene did.
    EXPECT_FALSE(again) << name;
    GameObject* made = spawned->instantiate(*t, read->transform().position());
    EXPECT_TRUE(made) << name;
    if (made) EXPECT_EQ(describeTree(*made), describeTree(*read)) << name;
    return false;
  }
  EXPECT_EQ(describeTree(*copied), describeTree(*read)) << name;
  EXPECT_TRUE(again && again != copied && describeTree(*again) == describeTree(*read)) << name;
  return true;
}

// What play spawns (coins from placeholders above all), from the shipped templates.
TEST(SpawnCache, ShippedSpawnsCopyToWhatTheirDataMakes) {
  EngineConfig cfg;
  cfg.quietLog = true;
  auto engine = std::make_unique<Engine>(std::move(cfg));
  for (const char* name : {"coin", "coin_sparkle", "explosion", "brick_debris", "brick_dust", "debris_piece",
                           "hit_effect", "cannon_shot", "cannon_smoke", "fireball", "bubble"})
    expectSameAsData(*engine, name);
  EXPECT_TRUE(expectSameAsData(*engine, "coin"));
  fs::remove_all(sceneDir());
}

struct CopyCase {
  const char* name;
  const char* json;
  bool copies;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class SpawnCacheCases : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SpawnCacheCases, CopiesWhatItCanAndReadsTheRest) {
  const CopyCase& c = GetParam();
  fs::path root = fs::temp_directory_path() / (std::string("brickhop-spawn-cases-") + c.name);
  fs::remove_all(root);
  fs::create_directories(root / "templates");
  std::ofstream(root / "templates/plain.json") << R"({"name": "Plain", "components": [{"type": "LtBody", "power": 7}]})";
  std::ofstream(root / (std::string("templates/") + c.name + ".json")) << c.json;
  auto engine = makeEngine(root.string());
  EXPECT_EQ(expectSameAsData(*engine, c.name), c.copies);
  fs::remove_all(root);
  fs::remove_all(sceneDir());
}

INSTANTIATE_TEST_SUITE_P(
    Templates, SpawnCacheCases,
    ::testing::Values(
        // Placement, flags, a disabled component, two of one class, values of every plain kind.
        CopyCase{"rig", R"({"name": "Rig", "layer": 3, "keepAwake": true, "rotation": [0, 180, 0], "scale": 2,
          "components": [{"type": "LtMover", "speed": 4, "hits": 2, "on": true, "label": "x", "dir": [1, 2],
                          "tint": "#ff000080", "spawn": "plain", "enabled": false, "list": []}],
          "children": [{"name": "Arm", "active": false, "position": [1, 0, 2],
                        "components": [{"type": "LtBody", "power": 2}, {"type": "LtBody", "power": 3}]},
                       {"children": [{"name": "Deep", "components": [{"type": "LtBody", "speed": 0.5}]}]}]})",
                 true},
        // References point into each instance: read again every time.
        CopyCase{"inner_reference", R"({"name": "R", "components": [{"type": "LtMover", "target": "Arm", "anchor": "Arm",
          "list": ["Arm", "R"]}], "children": [{"name": "Arm", "components": [{"type": "LtBody"}]}]})", false},
        CopyCase{"inner_component", R"({"name": "R", "components": [{"type": "LtMover", "body": "Arm"}],
          "children": [{"name": "Arm", "components": [{"type": "LtBody", "power": 1}]}]})", false},
        // Another template inside, with overrides: read from data.
        CopyCase{"holds_template", R"({"name": "H", "children": [{"template": "plain", "overrides": {"LtBody.power": 9}}]})",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnCache, TemplatesMadeByHandAreReadFromTheirData) {
  auto engine = makeEngine(loadertest::dataDir());
  std::string err;
  auto scene = loadSceneFile(*engine, emptyScene(), -1, &err);
  ASSERT_TRUE(scene) << err;
  Template t;
  t.name = "by_hand";
  t.data = Json::parse(R"({"name": "Hand", "components": [{"type": "LtBody", "power": 4}]})");
  loading::SpawnCache cache(*engine);
  EXPECT_EQ(cache.spawn(*scene, t, {}, nullptr), nullptr);
  // Its data may change between spawns; each spawn reads what it holds then.
  GameObject* first = scene->instantiate(t, {});
  t.data["components"][0]["power"] = 5;
  GameObject* second = scene->instantiate(t, {});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->getComponent<loadertest::LtBody>()->power, 4);
  EXPECT_EQ(second->getComponent<loadertest::LtBody>()->power, 5);
  fs::remove_all(sceneDir());
}

}  // namespace
}  // namespace bh
