// The example scenes (assets/scenes/examples/, docs/examples.md) are the level author's manual
// and a test at once: each has a replay of the same name that plays it (CTest runs them as
// example.<name>), and the manual lists each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/AssetRoot.h"
#include "app/Replay.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

TEST(Examples, EveryExampleSceneHasItsReplayAndIsInTheManual) {
  const fs::path dir = fs::path(bh::shippedAssetRoot()) / "scenes" / "examples";
  std::ifstream docFile(fs::path(bh::shippedAssetRoot()).parent_path() / "docs" / "examples.md");
  std::stringstream doc;
  doc << docFile.rdbuf();
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    Replay r;
    std::string err;
    ASSERT_TRUE(Replay::load((dir / (name + ".replay")).string(), &r, &err)) << err;
    EXPECT_EQ(r.sceneFile, "scenes/examples/" + name + ".json") << "the replay plays its own scene";
    EXPECT_FALSE(r.expectations.empty()) << "the replay checks what the example shows";
    EXPECT_NE(doc.str().find("scenes/examples/" + name + ".json"), std::string::npos) << "docs/examples.md lists it";
  }
  EXPECT_GT(scenes, 0) << "no example scenes in " << dir;
}

}  // namespace
}  // namespace bh
