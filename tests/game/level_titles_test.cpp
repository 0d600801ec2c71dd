// Level names and ideas: the scene file's "levels" list is refused when the title card or the
// level grid could not show it, a scene with a bad list does not load, and files without the
// list read as numbered levels.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/Engine.h"
#include "game/LevelTitles.h"
#include "support/BrokenAssets.h"
#include "support/LevelScenes.h"

namespace bh {
namespace {

TEST(LevelTitles, TheCheckRefusesWhatTheCardCannotShow) {
  struct Case {
    const char* json;
    const char* fault;  // a piece of the message; empty: accepted
  };
  // SIXTEEN LETTERS! is 7 + 1 + 8 = 16 characters and passes, SEVENTEEN LETTERS is 17 and fails,
  // so the two pin the limit from both sides. The six empty entries must fail on their count, not
  // on a missing name. The twelve-word idea fills two lines of 27 characters and still has TWELVE
  // left over; the single long word has 39 characters and no space to break at.
  const Case cases[] = {
      {R"([])", ""},
      {R"([{"name": "FIRST STEPS", "idea": "STOMP THE MUSHROOM, HOP THE PITS"}, {"name": "NO IDEA"}])", ""},
      {R"([{"name": "SIXTEEN LETTERS!"}])", ""},
      {R"({"name": "A"})", "must be a list"},
      {R"([{}, {}, {}, {}, {}, {}])", "lists 6 levels, a scene holds 5"},
      {R"(["FIRST STEPS"])", "level 0: must be {"},
      {R"([{"idea": "NO NAME"}])", "level 0: no \"name\""},
      {R"([{"name": "A"}, {"name": 7}])", "level 1: \"name\" must be a string"},
      {R"([{"name": ""}])", "\"name\" is empty"},
      {R"([{"name": " PADDED"}])", "starts or ends with a space"},
      {R"([{"name": "SEVENTEEN LETTERS"}])", "is 17 characters, at most 16 fit"},
      {R"([{"name": "Lower Case"}])", "holds 'o'"},
      {R"([{"name": "A", "title": "B"}])", "unknown key \"title\""},
      {R"([{"name": "A", "idea": "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE"}])",
       "does not fit 2 lines of 28"},
      {R"([{"name": "A", "idea": "ANEXTRAORDINARILYLONGWORDTHATFITSNOLINE"}])", "does not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string why = LevelTitles::check(Json::parse(c.json));
    // An accepted list must give exactly the empty string; a refused one only has to contain the
    // piece, so the wording around it may change.
    if (*c.fault == '\0') EXPECT_EQ(why, "");
    else EXPECT_NE(why.find(c.fault), std::string::npos) << why;
  }
}

TEST(LevelTitles, AnIdeaBreaksBetweenWordsIntoLinesThatFit) {
  struct Case {
    std::string idea;
    std::vector<std::string> lines;
  };
  // The limit is 28: 10 + 1 + 10 + 1 + 6 fits exactly, and one letter more moves the whole last
  // word down. In the last case the first line stops at 25, as CIRCLING would make it 34.
  const Case cases[] = {
      {"", {}},
      {"GET TO THE FLAG!", {"GET TO THE FLAG!"}},
      // 28 characters exactly stay one line; one more word goes below.
      {"ABCDEFGHIJ ABCDEFGHIJ ABCDEF", {"ABCDEFGHIJ ABCDEFGHIJ ABCDEF"}},
      {"ABCDEFGHIJ ABCDEFGHIJ ABCDEFG", {"ABCDEFGHIJ ABCDEFGHIJ", "ABCDEFG"}},
      {"WAIT AT THE EDGE TILL THE CIRCLING HAWK IS FAR", {"WAIT AT THE EDGE TILL THE", "CIRCLING HAWK IS FAR"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelTitles::ideaLines(c.idea), c.lines) << c.idea;
  }
  // The line break replaces the space between the words, so neither line carries a stray one.
  EXPECT_EQ(LevelTitles::ideaText("WAIT AT THE EDGE TILL THE CIRCLING HAWK IS FAR"),
            "WAIT AT THE EDGE TILL THE\nCIRCLING HAWK IS FAR");
}

struct LevelTitleFiles : testing::BrokenAssets {
  LevelTitleFiles() : BrokenAssets("level_titles") {}
};

TEST_F(LevelTitleFiles, ABadListStopsTheSceneAndTheReaderNamingTheFile) {
  // Level 0 is valid, so the index 1 expected below shows that the message points at the faulty
  // entry, counted from 0.
  write("scenes/named.json", R"({"name": "Named", "levels": [{"name": "OK"}, {"name": "much too long a name"}]})");
  const std::string err = load("scenes/named.json");
  EXPECT_NE(err.find("scenes/named.json"), std::string::npos) << err;
  EXPECT_NE(err.find("\"levels\": level 1: \"name\""), std::string::npos) << err;

  std::string why;
  // One bad entry empties the whole result: the valid level 0 is not returned either.
  EXPECT_TRUE(LevelTitles::read(root.string(), "scenes/named.json", &why).empty());
  EXPECT_NE(why.find("scenes/named.json"), std::string::npos) << why;
  EXPECT_NE(why.find("level 1"), std::string::npos) << why;

  // Cleared so that the text searched below can only come from the second read.
  why.clear();
  EXPECT_TRUE(LevelTitles::read(root.string(), "scenes/missing.json", &why).empty());
  EXPECT_NE(why.find("scenes/missing.json"), std::string::npos) << why;
}

TEST_F(LevelTitleFiles, AFileWithoutTheListReadsAsNumberedLevels) {
  write("scenes/menu.json", R"({"name": "Menu"})");
  write("scenes/plain.json", R"({"name": "Plain"})");
  write("scenes/named.json", R"({"name": "Named", "levels": [{"name": "FIRST", "idea": "AN IDEA"}, {"name": "SECOND"}]})");
  std::string why;
  // An empty result with an empty `why` means the list is absent, which is no fault; a failed read
  // fills `why`.
  EXPECT_TRUE(LevelTitles::read(root.string(), "scenes/plain.json", &why).empty());
  EXPECT_EQ(why, "");

  EngineConfig cfg;
  cfg.assetRoot = root.string();
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  // The order here gives the indexes passed to ofScene: menu 0, plain 1, named 2.
  engine.setBuildScenes({"scenes/menu.json", "scenes/plain.json", "scenes/named.json"});
  const auto plain = LevelTitles::ofScene(engine, 1);
  // Fatal on a wrong size, because the lines below index into the list.
  ASSERT_EQ(plain.size(), 5u);
  EXPECT_EQ(plain[0].name, "LEVEL 1");
  EXPECT_EQ(plain[4].name, "LEVEL 5");
  const auto named = LevelTitles::ofScene(engine, 2);
  ASSERT_EQ(named.size(), 5u);
  EXPECT_EQ(named[0].name, "FIRST");
  EXPECT_EQ(named[0].idea, "AN IDEA");
  EXPECT_EQ(named[1].name, "SECOND");
  EXPECT_EQ(named[1].idea, "");
  // The menu takes no numbers and plain takes 1 to 5, so the third level of named is 5 + 3 = 8.
  EXPECT_EQ(named[2].name, "LEVEL 8");  // the levels it leaves out are numbered
  // A scene outside the build has no numbers to stand in.
  EXPECT_EQ(LevelTitles::ofScene(engine, 7)[0].name, "");
}

// Every shipped level has a name and an idea of its own.
TEST(LevelTitles, EveryShippedLevelIsNamedWithAnIdea) {
  const std::string root = bh::shippedAssetRoot();
  // Shared by all scenes, so a name used again in another scene fails too.
  std::set<std::string> names;
  int levels = 0;
  for (const auto& info : testing::levelScenesInBuild(root)) {
    std::string why;
    // Uses read, not ofScene, which would fill a missing name with a number and hide the gap.
    const auto titles = LevelTitles::read(root, info.file, &why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(titles.size(), 5u) << info.file;
    for (const LevelTitle& t : titles) {
      ++levels;
      EXPECT_TRUE(names.insert(t.name).second) << info.file << ": " << t.name << " names two levels";
      EXPECT_FALSE(t.idea.empty()) << info.file << ": " << t.name << " has no idea";
    }
  }
  // Without this floor an empty scene list would pass, since the checks above sit inside the loop;
  // 40 levels are 8 scenes of 5.
  EXPECT_GE(levels, 40);
}

}  // namespace
}  // namespace bh
