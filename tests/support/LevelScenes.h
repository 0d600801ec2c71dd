#pragma once
// The level scenes of a build: every entry of scenes/build.json after the menu (index 0).
// Tests that must hold for every level scene iterate over these, so a scene added to the
// build is checked with no test code added.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh::testing {

struct LevelSceneInfo {
  int buildIndex = 0;
  std::string file;  // relative to the asset root: "scenes/level1.json"
};

// The asset directory whose level scenes are checked: BRICKHOP_TEST_ASSETS when set (a copy
// with a generated scene, say), else the repository's.
inline std::string levelTestAssetRoot() {
  const char* dir = std::getenv("BRICKHOP_TEST_ASSETS");
  return dir && *dir ? std::string(dir) : std::string(BRICKHOP_ASSET_DIR);
}

// Empty when the build list is missing or malformed (a test reports that).
inline std::vector<LevelSceneInfo> levelScenesInBuild(const std::string& root = levelTestAssetRoot()) {
  std::vector<LevelSceneInfo> out;
  std::ifstream in(std::filesystem::path(root) / "scenes" / "build.json");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) return out;
  for (size_t i = 1; i < j["scenes"].size(); ++i)
    if (j["scenes"][i].is_string()) out.push_back({static_cast<int>(i), j["scenes"][i].get<std::string>()});
  return out;
}

}  // namespace bh::testing
