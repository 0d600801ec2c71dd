// Scene files and templates: building, references, run-time instantiation, and one clear error
// for every way a data file can be wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "support/LoaderSupport.h"

namespace bh::loadertest {

// Checks the loader from end to end by giving it JSON scenes, templates and maps and comparing the
// objects that come out. Two small components, described here field by field, are what the data
// names and sets; both have a "speed", which one error case later uses to make a bare property
// ambiguous. The first tests read the shared data directory, while those further down write files
// into a scratch folder, build an engine on it, load, compare and delete the folder. The cache
// tests reload through one engine while the files change, and a table of broken inputs drives a
// single test body that expects the load to fail.
void LtBody::describe(ClassBuilder<LtBody>& c) { c.field("power", &LtBody::power).field("speed", &LtBody::speed); }
// The data refers to the class by this very name, as in "type": "LtBody", and the error cases
// expect it in messages, so renaming the class means changing the JSON as well.
BH_REGISTER_COMPONENT(LtBody)

void LtMover::describe(ClassBuilder<LtMover>& c) {
  // The strings are the keys that scene files, overrides and map properties use, so they are part
  // of the test data too. The entries made with field() can be set from data. The last two, made
  // with state() and shownState(), are run-time state, and the read_only cases expect data that
  // sets them to be refused. "heading" has no member behind it: it is worked out from speed when
  // asked for, so a speed of 2.5 shows as (2.5, 0).
  c.field("speed", &LtMover::speed)
      .field("hits", &LtMover::hits)
      .field("on", &LtMover::on)
      .field("label", &LtMover::label)
      .field("dir", &LtMover::dir)
      .field("tint", &LtMover::tint)
      .field("target", &LtMover::target)
      .field("anchor", &LtMover::anchor)
      .field("body", &LtMover::body)
      .field("list", &LtMover::list)
      .field("spawn", &LtMover::spawn)
      .field("sprite", &LtMover::sprite)
      .state("awoken", &LtMover::awoken, "awake has run")
      .shownState("heading", [](const LtMover& m) { return Vec2(m.speed, 0); }, "speed along x");
}
// Like the describe functions, this stands outside the unnamed namespace below: a member function
// can only be defined in a namespace that encloses its class.
BH_REGISTER_COMPONENT(LtMover)

namespace {

// Looks the path up from the given object and not from the scene, which is how the tests tell the
// "Lid" of one crate from the "Lid" of another. A null object or a path that leads nowhere gives
// null.
GameObject* child(GameObject* o, const std::string& path) {
  Transform* t = o ? o->transform().find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

TEST(Loader, BuildsNestedObjectsTemplatesAndReferences) {
  // The engine is built on the data directory, so the relative paths below start there.
  auto engine = makeEngine(dataDir());
  std::string err;
  auto scene = loadSceneFile(*engine, "scenes/nested.json", 3, &err);
  // This has to be an ASSERT, because the rest of the test reads through the scene pointer; the
  // message shows the loader's own error.
  ASSERT_TRUE(scene) << err;
  EXPECT_EQ(scene->name(), "Nested");
  EXPECT_EQ(scene->buildIndex(), 3);
  // The file switches off collisions between layers 9 and 14. The pair 9 and 15 is checked next to
  // it, so that a loader which ignored too many pairs would not pass.
  EXPECT_TRUE(scene->physics().getIgnoreLayerCollision(9, 14));
  EXPECT_FALSE(scene->physics().getIgnoreLayerCollision(9, 15));

  // findPath walks a full path from a root, while find, used for "Hero" and "Controls", takes a
  // bare name and also reaches objects below a root: Controls lies under Canvas.
  GameObject* jump = scene->findPath("Canvas/Controls/Jump");
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->layer(), 5);
  EXPECT_EQ(jump->transform().position(), Vec3(1.5f, 2, 0));

  GameObject* hero = scene->find("Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->transform().localPosition(), Vec3(3, 4, 1));
  EXPECT_EQ(hero->transform().localEulerAngles(), Vec3(0, 180, 0));
  EXPECT_EQ(hero->transform().localScale(), Vec3(2, 2, 1));
  auto* m = hero->getComponent<LtMover>();
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->speed, 2.5f);
  EXPECT_EQ(m->label, "hi");
  EXPECT_TRUE(m->on);
  // An alpha byte of 128 is 128/255, about 0.502, and not exactly a half.
  EXPECT_EQ(m->tint, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(m->target, jump);                                 // a path from a root
  // The type of the field decides what a reference turns into. target and body both lead to the
  // Jump object, but the first holds the object itself and the second its LtBody component; the
  // anchor below holds a transform.
  EXPECT_EQ(m->body, jump->getComponent<LtBody>());            // a component, by unique name
  EXPECT_EQ(m->anchor, &scene->find("Controls")->transform());  // a transform
  // The size is asserted before the list is indexed. An empty entry keeps its place, so three
  // entries in the file give three slots, with a null in the middle.
  ASSERT_EQ(m->list.size(), 3u);
  EXPECT_EQ(m->list[0], hero);
  EXPECT_EQ(m->list[1], nullptr);  // an empty slot
  EXPECT_EQ(m->list[2], scene->find("CoinA"));  // placed by the map: one namespace with the file
  // The comparison above would also pass if the reference and the lookup both came out null, so
  // this makes sure that CoinA was really placed.
  ASSERT_TRUE(m->list[2]);
  ASSERT_TRUE(m->spawn);
  EXPECT_EQ(m->spawn->name, "lt_coin");
  EXPECT_EQ(m->sprite.id(), "dot");
  // Loading already runs awake on active objects; no frame has been stepped at this point.
  EXPECT_TRUE(m->awoken);

  // Two instances of one template: "Lid" is ambiguous scene-wide, but each resolves its own.
  GameObject* c1 = scene->find("Crate1");
  GameObject* c2 = scene->find("Crate2");
  // Both crates must exist before their components are read. They come from one template and
  // differ in their overrides, so each check on one of them has a counterpart on the other that
  // shows the override did not leak.
  ASSERT_TRUE(c1 && c2);
  auto* m1 = c1->getComponent<LtMover>();
  auto* m2 = c2->getComponent<LtMover>();
  EXPECT_EQ(c1->layer(), 8);
  EXPECT_EQ(c1->transform().localPosition(), Vec3(5, 0, 0));
  EXPECT_FLOAT_EQ(m1->speed, 9);     // "Class.field" override
  EXPECT_FLOAT_EQ(m2->speed, 1.5f);  // the template's value
  EXPECT_EQ(c1->getComponent<LtBody>()->power, 3);  // "Class": {fields} override
  EXPECT_EQ(c2->getComponent<LtBody>()->power, 1);
  // Compared by pointer against the child found below the same crate. Had the name been searched
  // in the whole scene, two lids would match and the load would have failed as in the
  // ambiguous_reference case.
  EXPECT_EQ(m1->target, child(c1, "Lid"));
  EXPECT_EQ(m2->target, child(c2, "Lid"));
  // A reference can also be a path inside the instance, and it can go deeper than one level: Hinge
  // is a child of Lid.
  EXPECT_EQ(m1->anchor, &child(c1, "Lid/Hinge")->transform());
  EXPECT_EQ(m1->body, child(c1, "Lid")->getComponent<LtBody>());
  EXPECT_EQ(child(c1, "Lid")->getComponent<LtBody>()->power, 2);
  // A child added to an instance in the scene file resolves inside that instance too.
  GameObject* sticker = child(c2, "Sticker");
  ASSERT_TRUE(sticker);
  // Sticker is not part of the template, yet its reference ends at the Hinge of Crate2 and not at
  // the one in Crate1. What counts is where an object stands in the hierarchy, not which file
  // described it.
  EXPECT_EQ(sticker->getComponent<LtMover>()->target, child(c2, "Lid/Hinge"));
  // Inactive objects are built and wired but not awoken.
  EXPECT_FALSE(c2->activeSelf());
  EXPECT_TRUE(m1->awoken);
  // The references of this component were resolved all the same, as the checks on m2->target above
  // show, so wiring does not depend on awake having run.
  EXPECT_FALSE(m2->awoken);
  // keepAwake is a setting of the object and is separate from whether awake has run: Crate2 has
  // the setting but is not awoken, and Crate1 is the other way round.
  EXPECT_TRUE(c2->keepAwake());
  EXPECT_FALSE(c1->keepAwake());
}

// Covers both ways of instantiating: through a component, which takes a template pointer, and
// through the scene, which takes a reference and here also a parent. The templates come from the
// spawn field that the scene file filled in.
TEST(Loader, InstantiatesTemplatesAtRunTime) {
  auto engine = makeEngine(dataDir());
  std::string err;
  auto scene = loadSceneFile(*engine, "scenes/nested.json", -1, &err);
  ASSERT_TRUE(scene) << err;
  auto* hero = scene->find("Hero")->getComponent<LtMover>();
  GameObject* parent = scene->find("Controls");

  // The position passed in is where the copy ends up, and the copy takes its name from the
  // template, "Coin", not from the file name "lt_coin".
  GameObject* coin = hero->instantiate(hero->spawn, {7, 8, 0});
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->name(), "Coin");
  EXPECT_EQ(coin->transform().position(), Vec3(7, 8, 0));
  EXPECT_EQ(coin->getComponent<LtBody>()->power, 1);
  // Awake has already run when instantiate returns, so a caller can use the new object at once.
  EXPECT_TRUE(coin->getComponent<LtMover>()->awoken);
  // The coin's template names an object that it does not contain. Such a reference is looked up in
  // the scene the copy is put into, whereas the crates above find a name inside their own instance
  // even when the scene holds it twice.
  EXPECT_EQ(coin->getComponent<LtMover>()->target, scene->find("Hero"));  // scene-wide

  // Under a parent the position given is still the world position.
  GameObject* under = scene->instantiate(*hero->spawn, {7, 8, 0}, parent);
  ASSERT_TRUE(under);
  // Both facts matter together: the object really hangs under the parent, and its world position
  // is still the one asked for. If the numbers were taken as a local position, any offset of the
  // parent would be added to them.
  EXPECT_EQ(under->transform().parent(), &parent->transform());
  EXPECT_EQ(under->transform().position(), Vec3(7, 8, 0));

  // A template loaded by name is the same cached one a field refers to.
  const Template* t = loadTemplate(*engine, "lt_coin", &err);
  EXPECT_EQ(t, hero->spawn) << err;
  // A spawn field left empty in the data is a null template, and instantiating it through a
  // component gives null instead of failing.
  EXPECT_EQ(hero->instantiate(nullptr, {}), nullptr);
}

TEST(Loader, TheSceneFileItselfMayLieAnywhere) {
  // The top-level file is named by whoever runs the game; only what it refers to must lie
  // inside the asset root (see the path-escape cases among the errors).
  auto engine = makeEngine(dataDir());
  std::string err;
  // The same file as in the tests above, but named by an absolute path. For a map named inside a
  // scene an absolute path is refused, as the map_absolute case shows.
  EXPECT_TRUE(loadSceneFile(*engine, dataDir() + "/scenes/nested.json", -1, &err)) << err;
  // The error wanted here is about the content and not the place: it proves that a file outside
  // the asset root was opened and read. The test therefore needs a machine where this file exists
  // and its text is not JSON.
  EXPECT_FALSE(loadSceneFile(*engine, "/etc/hostname", -1, &err));
  EXPECT_NE(err.find("/etc/hostname: malformed JSON"), std::string::npos) << err;
}


// A folder of this process's own: two test runs on one machine (two checkouts' CI) must not
// write each other's files.
std::filesystem::path scratchDir(const std::string& name) {
  // Only builds the path and creates nothing. Each caller removes the folder before using it and
  // again at its end, and passes a name that no other test in the process uses.
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// A level scene is a few templates that hold templates: a scene line reaches any field inside
// them by path, in either override form, and each instance keeps its own values.
TEST(Loader, SceneOverridesReachIntoTemplatesHeldByTemplates) {
  auto root = scratchDir("brickhop-loader-nested-overrides");
  // A test that stops at an ASSERT never reaches the removal at its end, and process numbers are
  // reused, so an old folder with the same name may still be there. The folders are then made by
  // hand, since opening an output stream does not create missing directories.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "templates");
  // The stream is a temporary that ends with the statement, which flushes and closes the file, so
  // it is complete on disk before the engine reads it. A box has power 1 on its root and power 2
  // on its Lid, so the checks can tell an untouched value from an overridden one.
  std::ofstream(root / "templates/box.json")
      << R"({"name": "Box", "components": [{"type": "LtBody", "power": 1}],
             "children": [{"name": "Lid", "components": [{"type": "LtBody", "power": 2}]}]})";
  // The middle level: Left is a plain box and Right is a box whose Lid is changed from 2 to 3.
  // Both are held by the template as instances of another template, so a scene override has to
  // pass through two files to reach a Lid.
  std::ofstream(root / "templates/rig.json")
      << R"({"name": "Rig", "children": [{"name": "Left", "template": "box"}, {"name": "Right", "template": "box",
             "overrides": {"Lid/LtBody.power": 3}}]})";
  // The first object has no name and so takes "Rig" from the template root, which is why the paths
  // below start with it. It overrides one field in each form. Plain places the same template with
  // no overrides and serves as the control.
  std::ofstream(root / "scenes/s.json")
      << R"({"objects": [{"template": "rig", "overrides": {"Left/Lid/LtBody": {"power": 7}, "Right/LtBody.power": 5}},
                         {"name": "Plain", "template": "rig"}]})";
  auto engine = makeEngine(root.string());
  std::string err;
  auto scene = loadSceneFile(*engine, "scenes/s.json", -1, &err);
  ASSERT_TRUE(scene) << err;
  // A path that finds nothing gives -1, a value none of the files use, so a missing object shows
  // up as a wrong number with its path and does not stop the test.
  auto power = [&](const std::string& path) {
    GameObject* o = scene->findPath(path);
    return o ? o->getComponent<LtBody>()->power : -1;
  };
  EXPECT_EQ(power("Rig/Left/Lid"), 7);   // the scene's "Path/Class": {fields}
  EXPECT_EQ(power("Rig/Right"), 5);      // the scene's "Path/Class.field"
  // The scene set power 5 on Right itself, and the 3 that the template put on its Lid is still
  // there: overrides from the two levels add up as long as they name different fields.
  EXPECT_EQ(power("Rig/Right/Lid"), 3);  // the outer template's own override
  EXPECT_EQ(power("Rig/Left"), 1);
  // The first rig changed this very field to 7. Finding the template's 2 here shows that overrides
  // are applied to the instance and not written back into the template both rigs share.
  EXPECT_EQ(power("Plain/Left/Lid"), 2);
  EXPECT_EQ(power("Plain/Right/Lid"), 3);
  std::filesystem::remove_all(root);
}

// Loads one scene three times through one engine, with the template file rewritten before the
// third load. Between the first two loads the template object must be shared; after the change
// there must be a new one, while the old one goes on working for the scene that holds it.
TEST(Loader, TemplateCacheFollowsTheFileContent) {
  auto root = scratchDir("brickhop-loader-cache");
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "scenes/s.json") << R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "spawn": "t"}]}]})";
  // Each call replaces the whole file. The texts for power 1 and power 5 have the same length, so
  // a cache that compared file sizes alone would miss the change.
  auto writeTemplate = [&](int power) {
    std::ofstream(root / "templates/t.json") << R"({"components": [{"type": "LtBody", "power": )" << power << "}]}";
  };
  // One engine serves the three loads, because the test is about what it keeps from one load to
  // the next.
  auto engine = makeEngine(root.string());
  std::string err;
  writeTemplate(1);
  auto first = loadSceneFile(*engine, "scenes/s.json", -1, &err);
  ASSERT_TRUE(first) << err;
  auto second = loadSceneFile(*engine, "scenes/s.json", -1, &err);
  ASSERT_TRUE(second) << err;
  const Template* t1 = first->find("A")->getComponent<LtMover>()->spawn;
  // Pointers are compared, not values: two equal copies of the template would not pass. Both
  // scenes are still alive here.
  EXPECT_EQ(second->find("A")->getComponent<LtMover>()->spawn, t1);  // unchanged file: one template

  writeTemplate(5);
  auto third = loadSceneFile(*engine, "scenes/s.json", -1, &err);
  ASSERT_TRUE(third) << err;
  const Template* t3 = third->find("A")->getComponent<LtMover>()->spawn;
  // This tells something only because the first scene is still held and its template with it. If
  // the old template had been freed, the new one could have landed at the same address.
  EXPECT_NE(t3, t1);
  // The new pointer alone does not prove that the new text was read, so a copy is made and its
  // power must be the 5 just written.
  EXPECT_EQ(third->instantiate(*t3, {})->getComponent<LtBody>()->power, 5);
  // The first scene's template is still the one it loaded.
  EXPECT_EQ(first->instantiate(*t1, {})->getComponent<LtBody>()->power, 1);
  std::filesystem::remove_all(root);
}

// ---- errors: each case is a little asset directory of its own

struct ErrorCase {
  // Used for the scratch folder and as the last part of the test's name, so it must be unique in
  // the table and consist of letters, digits and underscores, as the test framework demands.
  const char* name;
  // Maps a path below the case's asset root to the text of that file. It may be empty, which is
  // how the missing_scene case works.
  std::map<std::string, std::string> files;  // scenes/s.json is the one loaded
  // Each part must occur somewhere in the message. Their order is not checked and the message may
  // say more, so file names can be expected without the path of the scratch folder in front of
  // them.
  std::vector<std::string> expected;         // parts of the one error message
};

// The fixture has no state of its own; it exists so that the table at the end can be attached to
// the test body by this name.
class LoaderErrors : public ::testing::TestWithParam<ErrorCase> {};

// An image 64 wide and 16 high cut into 16 by 16 tiles gives 4 columns and one row, hence 4 tiles.
// With a firstgid of 1 they take gids 1 to 4, so the gid 9 in one error case belongs to no
// tileset. No test here writes t.png. The text has to end in its closing brace, because the map
// cache test cuts that character off to add more keys.
const char* kBoxTsj = R"({"columns":4,"image":"t.png","imagewidth":64,"imageheight":16,"name":"t",
  "tilecount":4,"tilewidth":16,"tileheight":16})";

// Takes pieces of JSON text, not values: objects is the inside of an array and may be empty or
// hold several objects separated by commas, tilesets is a whole array with its brackets, and
// tileLayer is one complete layer or nothing.
std::string mapWith(const std::string& objects, const std::string& tilesets = R"([{"firstgid":1,"source":"t.tsj"}])",
                    const std::string& tileLayer = "") {
  // The map is 2 cells wide and 1 high, so a matching tile layer holds two numbers. The tile layer
  // goes in front of the object layer, and its comma is added only when there is one, since a
  // stray comma would make the map malformed. Some expected messages quote the layer name
  // "Things".
  return R"({"width":2,"height":1,"tilewidth":16,"tileheight":16,"orientation":"orthogonal","tilesets":)" + tilesets +
         R"(,"layers":[)" + (tileLayer.empty() ? "" : tileLayer + ",") +
         R"({"id":1,"name":"Things","type":"objectgroup","objects":[)" + objects + "]}]}";
}

// The scene has no objects of its own, so what it contains comes from the map. Whoever uses it
// writes maps/m.tmj too.
const char* kMapScene = R"({"map": {"file": "maps/m.tmj"}})";

// Arrays `depth` deep: printing one this deep in an error message used to exhaust the stack.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A reloaded level reads its map from a cache: a change to the map or its tileset shows.
TEST(Loader, MapCacheFollowsTheMapAndItsTileset) {
  // The steps change one file at a time, first the map and then the tileset, so each check shows
  // that this file on its own is noticed.
  auto root = scratchDir("brickhop-map-cache");
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::create_directories(root / "maps");
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "scenes/s.json") << kMapScene;
  // The "type" of a map object names its template, so the object A in the map below is built from
  // this file.
  std::ofstream(root / "templates/t.json") << R"({"components": [{"type": "LtMover"}]})";
  auto writeMap = [&](int hits) {
    // The property "hits" has no class in front of it, which works because the template has one
    // component with such a field. In the tile data, 1 is the first tile of the tileset and 0 is
    // an empty cell, so one tile is placed. The layer is marked invisible, yet its tile still gets
    // the collider that is counted below.
    std::ofstream(root / "maps/m.tmj") << mapWith(
        R"({"id":1,"name":"A","type":"t","x":0,"y":0,"point":true,"properties":[{"name":"hits","type":"int","value":)" +
            std::to_string(hits) + "}]}",
        R"([{"firstgid":1,"source":"t.tsj"}])",
        R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"visible":false,"data":[1, 0]})");
  };
  // The tile with id 0 is the one the map places: gid 1 minus the firstgid 1 is 0. Marking it as
  // decor therefore affects the single tile in the layer.
  auto writeTileset = [&](bool decor) {
    std::string tiles = decor ? R"(,"tiles":[{"id":0,"properties":[{"name":"decor","type":"bool","value":true}]}])" : "";
    // Drops the last character of the base text, its closing brace, then adds the optional "tiles"
    // key and puts the brace back. Without decor the result is the base text unchanged.
    std::ofstream(root / "maps/t.tsj") << std::string(kBoxTsj).substr(0, std::string(kBoxTsj).size() - 1) + tiles + "}";
  };
  auto engine = makeEngine(root.string());
  std::string err;
  // The lambda returns a value, and the framework's ASSERT macros work only in functions that
  // return nothing, so it can merely EXPECT; the callers assert on the result themselves before
  // using it.
  auto load = [&] {
    auto scene = loadSceneFile(*engine, "scenes/s.json", -1, &err);
    EXPECT_TRUE(scene) << err;
    return scene;
  };
  writeMap(1);
  writeTileset(false);
  auto first = load();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->find("A")->getComponent<LtMover>()->hits, 1);
  // One filled cell gives one collider, on an object named after the layer below "Map". It is also
  // the baseline for the decor step, which expects none.
  EXPECT_EQ(first->findPath("Map/G")->getComponents<BoxCollider2D>().size(), 1u);
  EXPECT_EQ(load()->find("A")->getComponent<LtMover>()->hits, 1) << "unchanged: the same";

  writeMap(2);
  auto second = load();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->find("A")->getComponent<LtMover>()->hits, 2);
  // The map file keeps the text it had for the second load, so a cache that watched the map alone
  // would still return the collider.
  writeTileset(true);  // the tile becomes decor: no collider
  auto third = load();
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->findPath("Map/G")->getComponents<BoxCollider2D>().empty());
  // With the tileset gone the map must fail to load, even though the engine has read both files
  // before. The loader is called directly because the helper above treats a failed load as a test
  // failure.
  std::filesystem::remove(root / "maps/t.tsj");
  EXPECT_FALSE(loadSceneFile(*engine, "scenes/s.json", -1, &err));
  EXPECT_NE(err.find("t.tsj: missing file"), std::string::npos) << err;
  std::filesystem::remove_all(root);
}

// A property of a component's class (what the Tiled project offers for every component) sets
// the component's fields as dotted properties do.
TEST(Loader, ClassPropertySetsTheComponentsFields) {
  auto root = scratchDir("brickhop-class-property");
  std::filesystem::remove_all(root);
  for (const char* dir : {"scenes", "maps", "templates"}) std::filesystem::create_directories(root / dir);
  std::ofstream(root / "scenes/s.json") << kMapScene;
  std::ofstream(root / "templates/t.json") << R"({"components": [{"type": "LtMover", "hits": 1}]})";
  std::ofstream(root / "maps/t.tsj") << kBoxTsj;
  // Both objects use the same template, whose hits is 1. A sets hits to 4 inside the class value,
  // while B carries the property with an empty object, so it must keep the template's 1 and not
  // fall back to some other value.
  std::ofstream(root / "maps/m.tmj") << mapWith(
      R"({"id":1,"name":"A","type":"t","x":0,"y":0,"point":true,
          "properties":[{"name":"LtMover","type":"class","propertytype":"LtMover","value":{"hits":4}}]},
         {"id":2,"name":"B","type":"t","x":0,"y":0,"point":true,
          "properties":[{"name":"LtMover","type":"class","propertytype":"LtMover","value":{}}]})");
  auto engine = makeEngine(root.string());
  std::string err;
  auto scene = loadSceneFile(*engine, "scenes/s.json", -1, &err);
  ASSERT_TRUE(scene) << err;
  EXPECT_EQ(scene->find("A")->getComponent<LtMover>()->hits, 4);
  EXPECT_EQ(scene->find("B")->getComponent<LtMover>()->hits, 1) << "no members set: the template's value";
  std::filesystem::remove_all(root);
}

// One body for the whole table: write the files, load the scene, expect no scene and search the
// message for each expected part. A second load then goes through the engine itself, to see what a
// failure leaves behind.
TEST_P(LoaderErrors, ReportsOneClearError) {
  const ErrorCase& c = GetParam();
  auto root = scratchDir("brickhop-loader-" + std::string(c.name));
  std::filesystem::remove_all(root);
  // A case without files never creates its folder, so the engine is then built on a directory that
  // does not exist and the scene must be reported as missing. For the others the parent folder is
  // taken from the path of each file.
  for (const auto& [path, text] : c.files) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  auto engine = makeEngine(root.string());
  std::string err;
  auto scene = loadSceneFile(*engine, "scenes/s.json", 1, &err);
  EXPECT_FALSE(scene);
  // The message is checked here, before the load through the engine below writes to the same
  // string. Each missing part is reported together with the full message, so a changed wording can
  // be seen from one run.
  for (const auto& part : c.expected) EXPECT_NE(err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << err;
  // The engine keeps the scene it had.
  EXPECT_FALSE(engine->loadSceneFile("scenes/s.json", &err));
  // This engine never had a scene, so keeping what it had means still having none: a load that
  // fails halfway must not leave a partly built scene in place.
  EXPECT_EQ(engine->scene(), nullptr);
  std::filesystem::remove_all(root);
}

// Each entry becomes a test of its own, named by the function at the end of the table, so a single
// case can be run by a filter. The numeric limits are chosen close to what would slip through:
// layer 4294967304 is 2^32 + 8 and would wrap to the valid layer 8, hits 2147483648 is one more
// than a 32-bit int holds, and 1e39 fits a double but not a float. By contrast 1e999999 is too big
// even for a double, so the JSON itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        ErrorCase{"malformed_json", {{"scenes/s.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
                  {"scenes/s.json: malformed JSON", "line 2, column"}},
        ErrorCase{"number_too_big", {{"scenes/s.json", R"({"objects": [{"name": "A", "position": [1e999999, 0]}]})"}},
                  {"scenes/s.json: malformed JSON", "number overflow"}},
        // Nesting is bounded as the file is read, wherever the value stands and however deep: 256
        // levels in all, three of them around the position here.
        ErrorCase{"nested_too_deep",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "position": )" + nested(100000) + "}]}"}},
                  {"scenes/s.json: malformed JSON: arrays and objects nest deeper than 256 levels"}},
        ErrorCase{"nested_just_too_deep",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "position": )" + nested(254) + "}]}"}},
                  {"scenes/s.json: malformed JSON: arrays and objects nest deeper than 256 levels"}},
        ErrorCase{"nested_as_deep_as_allowed",  // read, then refused for what it holds
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "position": )" + nested(253) + "}]}"}},
                  {"scenes/s.json: object \"A\": \"position\""}},
        ErrorCase{"template_nested_too_deep",
                  {{"scenes/s.json", R"({"objects": [{"template": "t"}]})"},
                   {"templates/t.json", R"({"components": [{"type": "LtMover", "speed": )" + nested(100000) + "}]}"}},
                  {"templates/t.json: malformed JSON: arrays and objects nest deeper than 256 levels"}},
        ErrorCase{"map_property_nested_too_deep",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":4,"name":"Box","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"LtMover.dir","type":"string","value":")" + nested(100000) + R"("}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 4 \"Box\"", "looks like JSON but is not: arrays and objects nest deeper than 256"}},
        // Tile data is read packed while it holds only gids; anything else is read again and named.
        ErrorCase{"tile_data_fraction",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])", R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"data":[1, 0.5]})")}},
                  {"maps/m.tmj: layer \"G\": tile data holds an invalid gid"}},
        // Tile data is read packed while it holds only gids; anything else is read again and named.
        ErrorCase{"tile_data_negative",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])", R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"data":[1, -1]})")}},
                  {"maps/m.tmj: layer \"G\": tile data holds an invalid gid"}},
        // Tile data is read packed while it holds only gids; anything else is read again and named.
        ErrorCase{"tile_data_not_a_number",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])", R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"data":[1, [0]]})")}},
                  {"tile data must be numbers, got [0]"}},
        // Tile data is read packed while it holds only gids; anything else is read again and named.
        ErrorCase{"tile_data_short",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])", R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"data":[1]})")}},
                  {"tile data has 1 cells, expected 2"}},
        ErrorCase{"class_property_not_an_object",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":4,"name":"Box","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"LtMover","type":"class","value":3}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 4 \"Box\": property \"LtMover\": a class property must hold an object of fields, got 3"}},
        ErrorCase{"class_property_unknown_field",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":4,"name":"Box","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"LtMover","type":"class","value":{"nope":1}}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 4 \"Box\": property \"LtMover.nope\""}},
        ErrorCase{"missing_scene", {}, {"scenes/s.json: missing file"}},
        ErrorCase{"unknown_top_key", {{"scenes/s.json", R"({"objs": []})"}}, {"scenes/s.json: unknown key \"objs\""}},
        ErrorCase{"unknown_object_key",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "postion": [1, 2]}]})"}},
                  {"object \"A\": unknown key \"postion\""}},
        ErrorCase{"unknown_component",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"}},
                  {"scenes/s.json: object \"A\": component Nope: unknown component type"}},
        ErrorCase{"unknown_field",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "children": [{"name": "B",
                      "components": [{"type": "LtMover", "sped": 1}]}]}]})"}},
                  {"object \"A/B\": component LtMover: field \"sped\": unknown field", "speed"}},
        ErrorCase{"wrong_type",
                  {{"scenes/s.json", R"({"objects": [{"name": "Hero", "components": [{"type": "LtMover", "speed": "high"}]}]})"}},
                  {"scenes/s.json: object \"Hero\": component LtMover: field \"speed\": expected a number, got \"high\""}},
        // Run-time state is read-only wherever data would set it.
        ErrorCase{"read_only_field",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "awoken": true}]}]})"}},
                  {"scenes/s.json: object \"A\": component LtMover: field \"awoken\": read-only"}},
        ErrorCase{"read_only_shown_state",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "heading": [1, 0]}]}]})"}},
                  {"scenes/s.json: object \"A\": component LtMover: field \"heading\": read-only"}},
        ErrorCase{"read_only_override",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "t", "overrides": {"LtMover.awoken": true}}]})"},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"object \"A\": component LtMover: override \"LtMover.awoken\": read-only"}},
        ErrorCase{"read_only_in_template",
                  {{"scenes/s.json", R"({"objects": [{"template": "t"}]})"},
                   {"templates/t.json", R"({"components": [{"type": "LtMover", "awoken": false}]})"}},
                  {"templates/t.json: object \"t\": component LtMover: field \"awoken\": read-only"}},
        ErrorCase{"read_only_map_property",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":4,"name":"Box","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"awoken","type":"bool","value":true}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 4 \"Box\": component LtMover: property \"awoken\": read-only"}},
        ErrorCase{"keep_awake_not_bool", {{"scenes/s.json", R"({"objects": [{"name": "A", "keepAwake": 1}]})"}},
                  {"object \"A\": \"keepAwake\" must be true or false, got 1"}},
        ErrorCase{"map_keep_awake_not_bool",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":6,"name":"S","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"keepAwake","type":"string","value":"yes"}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 6 \"S\": property \"keepAwake\": must be a bool, got \"yes\""}},
        ErrorCase{"bad_layer", {{"scenes/s.json", R"({"objects": [{"name": "A", "layer": 40}]})"}},
                  {"object \"A\": \"layer\" must be an integer 0-31"}},
        // Numbers too big for their field are reported instead of wrapping or turning infinite.
        ErrorCase{"layer_wraps_around", {{"scenes/s.json", R"({"objects": [{"name": "A", "layer": 4294967304}]})"}},
                  {"object \"A\": \"layer\" must be an integer 0-31"}},
        ErrorCase{"int_out_of_range",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "hits": 2147483648}]}]})"}},
                  {"object \"A\": component LtMover: field \"hits\": the integer 2147483648 is out of range"}},
        ErrorCase{"float_out_of_range",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "dir": [1e300, 0]}]}]})"}},
                  {"object \"A\": component LtMover: field \"dir\": the number 1e+300 is out of range"}},
        ErrorCase{"position_out_of_range", {{"scenes/s.json", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})"}},
                  {"object \"A\": \"position\" holds a number out of range"}},
        ErrorCase{"missing_template_object",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "nope"}]})"}},
                  {"object \"A\": template \"nope\": ", "templates/nope.json: missing file"}},
        ErrorCase{"missing_template_field",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "spawn": "nope"}]}]})"}},
                  {"component LtMover: field \"spawn\": template \"nope\"", "missing file"}},
        ErrorCase{"bad_template_behind_field",  // checked when the scene loads, not when instantiated
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "spawn": "bad"}]}]})"},
                   {"templates/bad.json", R"({"name": "Bad", "components": [{"type": "LtMover", "speed": []}]})"}},
                  {"templates/bad.json: object \"Bad\": component LtMover: field \"speed\": expected a number"}},
        ErrorCase{"template_missing_reference",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "spawn": "t"}]}]})"},
                   {"templates/t.json", R"({"components": [{"type": "LtMover", "target": "Ghost"}]})"}},
                  {"templates/t.json: object \"t\": component LtMover: field \"target\": no object named \"Ghost\" in scene"}},
        ErrorCase{"template_cycle",
                  {{"scenes/s.json", R"({"objects": [{"template": "a"}]})"},
                   {"templates/a.json", R"({"children": [{"name": "Again", "template": "a"}]})"}},
                  {"template \"a\" contains itself"}},
        ErrorCase{"override_missing_component",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "t", "overrides": {"LtBody.power": 1}}]})"},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"object \"A\": override \"LtBody.power\": template \"t\" has no LtBody component"}},
        // A scene line that places a template unnamed is named by the template root's name.
        ErrorCase{"unnamed_instance_override",
                  {{"scenes/s.json", R"({"objects": [{"template": "t", "overrides": {"LtMover.hitz": 1}}]})"},
                   {"templates/t.json", R"({"name": "Rig", "children": [{"name": "Arm", "components": [{"type": "LtMover"}]}]})"}},
                  {"scenes/s.json: object \"Rig\": override \"LtMover.hitz\": template \"t\" has no LtMover component"}},
        ErrorCase{"nested_override_missing_child",
                  {{"scenes/s.json", R"({"objects": [{"template": "t", "overrides": {"Arm/Hand/LtMover": {"hits": 2}}}]})"},
                   {"templates/t.json", R"({"name": "Rig", "children": [{"name": "Arm", "components": [{"type": "LtMover"}]}]})"}},
                  {"scenes/s.json: object \"Rig\": override \"Arm/Hand/LtMover.hits\": template \"t\" has no child \"Arm/Hand\""}},
        // A reference out of a template that the scene does not satisfy names the template's
        // line and the scene line that placed it, through a template derived from it.
        ErrorCase{"placed_template_missing_reference",
                  {{"scenes/s.json", R"({"objects": [{"name": "Rig1", "template": "outer"}]})"},
                   {"templates/outer.json", R"({"template": "t"})"},
                   {"templates/t.json", R"({"name": "Rig", "components": [{"type": "LtMover", "target": "Panel"}]})"}},
                  {"templates/t.json: object \"Rig\": component LtMover: field \"target\": no object named \"Panel\"",
                   "(template \"outer\", placed by ", "scenes/s.json: object \"Rig1\")"}},
        ErrorCase{"override_wrong_type",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "t", "overrides": {"LtMover": {"hits": 1.5}}}]})"},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"object \"A\": component LtMover: override \"LtMover.hits\": expected an integer, got 1.5"}},
        ErrorCase{"missing_sprite",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "sprite": "ghost"}]}]})"}},
                  {"object \"A\": component LtMover: field \"sprite\": sprite \"ghost\": missing image file"}},
        ErrorCase{"missing_reference",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "target": "Ghost"}]}]})"}},
                  {"scenes/s.json: object \"A\": component LtMover: field \"target\": no object named \"Ghost\""}},
        ErrorCase{"missing_reference_in_list",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "list": [null, "A", "B/C"]}]}]})"}},
                  {"field \"list\": no object named \"B/C\""}},
        ErrorCase{"ambiguous_reference",
                  {{"scenes/s.json", R"({"objects": [{"name": "Twin"}, {"name": "Twin"},
                      {"name": "A", "components": [{"type": "LtMover", "target": "Twin"}]}]})"}},
                  {"object \"A\": component LtMover: field \"target\": reference \"Twin\" is ambiguous: 2 objects"}},
        ErrorCase{"reference_without_component",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "body": "A"}]}]})"}},
                  {"field \"body\": reference \"A\": the object has no LtBody component"}},
        ErrorCase{"template_escapes_root",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "../../secret"}]})"}},
                  {"object \"A\": template \"../../secret\": the path leaves the asset directory"}},
        ErrorCase{"sprite_escapes_root",
                  {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "LtMover", "sprite": "../../../etc/x"}]}]})"}},
                  {"sprite \"../../../etc/x\": the path leaves the asset directory"}},
        ErrorCase{"map_absolute", {{"scenes/s.json", R"({"map": {"file": "/etc/passwd"}})"}},
                  {"map \"/etc/passwd\": absolute paths are not allowed"}},
        ErrorCase{"map_escapes_root", {{"scenes/s.json", R"({"map": {"file": "maps/../../x.tmj"}})"}},
                  {"leaves the asset directory"}},
        ErrorCase{"tileset_escapes_root",
                  {{"scenes/s.json", kMapScene}, {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"../../t.tsj"}])")}},
                  {"maps/m.tmj: tileset \"../../t.tsj\": the path leaves the asset directory"}},
        ErrorCase{"map_unknown_property",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":7,"name":"Bumper","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"bogus","type":"int","value":1}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 7 \"Bumper\": property \"bogus\": no component of template \"t\" has a field"}},
        ErrorCase{"map_ambiguous_property",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":3,"name":"","class":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"speed","type":"float","value":1}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}, {"type": "LtBody"}]})"}},
                  {"maps/m.tmj: object 3: property \"speed\": ambiguous: LtMover and LtBody"}},
        ErrorCase{"map_property_wrong_type",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":4,"name":"Box","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"LtMover.hits","type":"string","value":"many"}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 4 \"Box\": component LtMover: property \"LtMover.hits\": expected an integer, got \"many\""}},
        ErrorCase{"map_missing_template",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":9,"name":"X","type":"nothing","x":0,"y":0,"point":true})")}},
                  {"maps/m.tmj: object 9 \"X\": template \"nothing\"", "missing file"}},
        ErrorCase{"map_object_flag_not_bool",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":7,"name":"P","type":"t","x":0,"y":0,"point":1})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: layer \"Things\": object 7 \"P\": \"point\" must be true or false, got 1"}},
        ErrorCase{"map_property_type_not_string",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":7,"name":"P","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"LtMover.hits","type":3,"value":1}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: layer \"Things\": object 7 \"P\": property \"LtMover.hits\": \"type\" must be a string"}},
        ErrorCase{"map_layer_too_large",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])",
                                          R"({"id":2,"name":"G","type":"tilelayer","width":100000,"height":100000,"data":[]})")}},
                  {"maps/m.tmj: layer \"G\": the layer is too large"}},
        ErrorCase{"map_xml_tileset",
                  {{"scenes/s.json", kMapScene}, {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsx"}])")}},
                  {"maps/m.tmj: tileset \"t.tsx\" is in XML format"}},
        ErrorCase{"map_compressed_tiles",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])",
                                          R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,
                                              "encoding":"base64","compression":"zlib","data":"eJxjYGAAAAAEAAE="})")}},
                  {"maps/m.tmj: layer \"G\": compressed tile data (zlib) is not supported"}},
        ErrorCase{"map_gid_outside_tilesets",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])",
                                          R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"data":[1, 9]})")}},
                  {"maps/m.tmj: layer \"G\": the tile at column 1, row 0 has gid 9, which no tileset holds"}},
        ErrorCase{"map_bad_layer_property",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith("", R"([{"firstgid":1,"source":"t.tsj"}])",
                                          R"({"id":2,"name":"G","type":"tilelayer","width":2,"height":1,"data":[1, 0],
                                              "properties":[{"name":"collide","type":"string","value":"no"}]})")}},
                  {"maps/m.tmj: layer \"G\": property \"collide\" must be a bool"}},
        ErrorCase{"map_reference_to_unplaced_object",
                  {{"scenes/s.json", kMapScene}, {"maps/t.tsj", kBoxTsj},
                   {"maps/m.tmj", mapWith(R"({"id":1,"name":"A","type":"t","x":0,"y":0,"point":true,
                      "properties":[{"name":"target","type":"object","value":5}]})")},
                   {"templates/t.json", R"({"components": [{"type": "LtMover"}]})"}},
                  {"maps/m.tmj: object 1 \"A\": component LtMover: property \"target\": map object 5 places no object"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bh::loadertest
