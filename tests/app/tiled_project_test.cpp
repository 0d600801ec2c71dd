// The Tiled project: its property types agree with the registry, and each template's object
// type carries the values the template (and the template it builds on) gives its root.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/TiledProject.h"
#include "engine/Loader.h"
#include "engine/Registry.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

// One property as its XML line gives it. enumType stays empty when the line has no propertytype
// attribute, and value is the raw default text, so the tests compare spelling: "0.5" is not
// "0.50".
struct Property {
  std::string type, enumType, value;
};
using ObjectTypes = std::map<std::string, std::map<std::string, Property>>;

// Returns the unescaped value of one attribute. A missing attribute and an empty one both give "".
std::string attribute(const std::string& line, const std::string& name) {
  // The leading space and the =" tie the match to a whole name: without the space, a search for
  // type would also hit the end of propertytype.
  const std::string key = " " + name + "=\"";
  auto at = line.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  // The value runs to the next quote, which works because a quote inside a value is written as
  // &quot;.
  std::string raw = line.substr(at, line.find('"', at) - at), out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    const auto end = raw.find(';', i);
    const std::string entity = raw.substr(i, end - i + 1);
    // [&quot;block/question_0&quot;] becomes ["block/question_0"]. An entity not listed here turns
    // into "?", so it shows up as a mismatch in the comparison.
    out += entity == "&quot;" ? "\"" : entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : "?";
    // Leaves i on the semicolon; the loop's own step moves past it.
    i = end;
  }
  return out;
}

// The generator writes one element a line; this reads it back.
ObjectTypes readObjectTypes(const std::string& xml) {
  ObjectTypes types;
  std::string current;
  size_t start = 0;
  // Only text ended by a newline is read, so the last element needs one too.
  for (size_t end; (end = xml.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = xml.substr(start, end - start);
    // The comma puts both steps under the if. types[current] makes the entry at once, so a type
    // without properties still counts, and current stays set for the property lines that follow.
    if (line.find("<objecttype ") != std::string::npos) current = attribute(line, "name"), types[current];
    if (line.find("<property ") != std::string::npos)
      types[current][attribute(line, "name")] = {attribute(line, "type"), attribute(line, "propertytype"),
                                                 attribute(line, "default")};
  }
  return types;
}

// Gives each test an empty templates folder. The process id in the path keeps test processes
// running side by side out of each other's files.
struct TiledObjectTypes : ::testing::Test {
  fs::path root = fs::path(::testing::TempDir()) / ("tiled_project_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "templates");
  }
  void TearDown() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // generator reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(root / "templates" / (name + ".json")) << text; }
};

TEST_F(TiledObjectTypes, AnObjectTypeHoldsTheTemplatesRootValuesOverItsBaseAndTheDefaults) {
  write("base", R"(// a comment, as templates have
    {"name": "Base", "keepAwake": false, "components": [
      {"type": "SpriteRenderer", "sprite": "block/brick"},
      {"type": "BoxCollider2D", "size": [2, 1]},
      {"type": "Block", "blockDrop": 1, "layer": [9, 12], "time": 0.15, "sprites": ["block/question_0"]}],
     "children": [{"name": "Kid", "components": [{"type": "SpriteRenderer", "sortingOrder": 7}]}]})");
  // Three forms of override: one field, a class with several fields, and a field of a child by its
  // path. AudioSource is there twice on purpose, so its fields have no single owner.
  write("derived", R"({"template": "base", "keepAwake": true,
    "overrides": {"Block.time": 0.5, "Block": {"blockDropType": "block"}, "Kid/SpriteRenderer.sortingOrder": 4},
    "components": [{"type": "AudioSource"}, {"type": "AudioSource"}, {"type": "BoombBtn"},
                   {"type": "Enemy1", "enemy": 2048}]})");
  const ObjectTypes types = readObjectTypes(tiledObjectTypes(Registry::instance(), root.string()));
  // Two files, two types: the child Kid gets none of its own.
  ASSERT_EQ(types.size(), 2u);
  ASSERT_TRUE(types.count("derived"));
  const auto& props = types.at("derived");

  struct Case {
    const char* name;
    Property expected;
  };
  // Each row names where its value must come from. For Enemy1.enemy, 2048 is 1 << 11, hence
  // "[11]"; sortingOrder stays 0 although the child has 7 in the base and 4 in the derived
  // template.
  const Case cases[] = {
      {"keepAwake", {"bool", "", "true"}},
      {"Block.time", {"float", "", "0.5"}},                               // the derived template's override
      {"Block.blockDropType", {"string", "Block.blockDropType", "block"}},  // set as "Class": {fields}
      {"Block.blockDrop", {"string", "Block.blockDrop", "multicoin"}},      // the base's choice, by number
      {"Block.layer", {"string", "", "[9, 12]"}},
      {"Block.sprites", {"string", "", "[\"block/question_0\"]"}},
      {"Block.moveSpeed", {"float", "", "2.5"}},  // the component's own default
      {"Block.blockOffset", {"string", "", "[0, -0.3]"}},
      {"SpriteRenderer.sprite", {"string", "", "block/brick"}},
      {"SpriteRenderer.sortingOrder", {"int", "", "0"}},  // the child's value is the child's
      {"BoxCollider2D.offset", {"string", "", "[0, 0]"}},
      {"BoombBtn.circle", {"string", "", ""}},  // an empty name is no object
      {"Enemy1.enemy", {"string", "", "[11]"}},  // a layer mask by its layers, not its bits
      {"Enemy1.layer", {"string", "", "[]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = props.find(c.name);
    // Stops the test before a missing property's iterator is dereferenced below.
    ASSERT_NE(it, props.end());
    EXPECT_EQ(it->second.type, c.expected.type);
    EXPECT_EQ(it->second.enumType, c.expected.enumType);
    EXPECT_EQ(it->second.value, c.expected.value);
  }
  // Left out: what no property value reads back as (a missing sprite or template), what the map
  // rectangle sets, fields of a class the root carries twice, and run-time state.
  for (const char* absent : {"Block.brickBlock", "Block.coin", "BoxCollider2D.size", "AudioSource.volume", "Block.isEmpty"})
    EXPECT_FALSE(props.count(absent)) << absent;
  // The derived template's true and 0.5 must not leak back into its base.
  EXPECT_EQ(types.at("base").at("keepAwake").value, "false");
  EXPECT_EQ(types.at("base").at("Block.time").value, "0.15");
}

TEST_F(TiledObjectTypes, ATemplateWithAnUnknownClassIsRefusedNamingItsFile) {
  write("broken", R"({"components": [{"type": "NoSuchComponent"}]})");
  try {
    tiledObjectTypes(Registry::instance(), root.string());
    // Reached only if nothing was thrown. FAIL records the failure and returns, so the catch below
    // does not swallow it.
    FAIL() << "an unknown class must be refused";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("templates/broken.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("NoSuchComponent"), std::string::npos) << e.what();
  }
}

TEST(TiledProject, EveryClassHasItsAuthoredFieldsAndEveryTypeItNamesExists) {
  const Json project = Json::parse(tiledProject(Registry::instance()));
  EXPECT_EQ(project["folders"], Json::array({"maps"}));
  EXPECT_EQ(project["objectTypesFile"], kTiledObjectTypesFile);

  std::map<std::string, Json> byName;
  std::set<int> ids;
  for (const Json& t : project["propertyTypes"]) {
    // emplace reports false for a name already present, which catches duplicate type names.
    EXPECT_TRUE(byName.emplace(t["name"].get<std::string>(), t).second) << t["name"];
    EXPECT_TRUE(ids.insert(t["id"].get<int>()).second) << t["name"];
  }
  EXPECT_EQ(*ids.begin(), 1);
  // With unique ids starting at 1, a highest id equal to the count means no gaps: 1, 2, 4 would
  // give 4 against 3.
  EXPECT_EQ(*ids.rbegin(), static_cast<int>(ids.size()));

  for (const ClassInfo* info : Registry::instance().classes()) {
    SCOPED_TRACE(info->name);
    // Must hold before byName is indexed, since operator[] would quietly add an empty entry.
    ASSERT_TRUE(byName.count(info->name));
    const Json& members = byName[info->name]["members"];
    std::vector<std::string> authored, listed;
    for (const auto& f : info->fields)
      if (!f.readOnly) authored.push_back(f.name);
    for (const Json& m : members) {
      listed.push_back(m["name"]);
      // A plain member names no other type, so only its name is checked.
      if (!m.contains("propertyType")) continue;
      // Tiled drops a member whose type it cannot find.
      const std::string type = m["propertyType"];
      ASSERT_TRUE(byName.count(type)) << m;
      const Json& t = byName[type];
      if (t["type"] == "enum") {
        EXPECT_EQ(m["type"], "string") << m;
        const Json& values = t["values"];
        // The default must be one of the enum's own values.
        EXPECT_NE(std::find(values.begin(), values.end(), m["value"]), values.end()) << m;
      } else {
        EXPECT_EQ(m["type"], "class") << m;
        // A nested class's default must carry a value for each member of that class.
        for (const Json& rm : t["members"]) EXPECT_TRUE(m["value"].contains(rm["name"].get<std::string>())) << m;
      }
    }
    // Comparing vectors checks the order as well as the names, so a missing, extra or moved field
    // fails.
    EXPECT_EQ(listed, authored);
  }
}

}  // namespace
}  // namespace bh
