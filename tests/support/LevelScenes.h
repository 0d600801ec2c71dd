#pragma once
// The level scenes of a build: every entry of scenes/build.json after the menu (index 0).
// Tests that must hold for every level scene iterate over these, so a scene added to the
// build is checked with no test code added.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetRoot.h"
#include "game/LevelAddress.h"

namespace bh::testing {

struct LevelSceneInfo {
  int buildIndex = 0;
  std::string file;  // relative to the asset root: "scenes/level1.json"
};

// The asset directory whose level scenes are checked: BRICKHOP_TEST_ASSETS when set (a copy
// with a generated scene, say), else the repository's.
inline std::string levelTestAssetRoot() {
  const char* dir = std::getenv("BRICKHOP_TEST_ASSETS");
  return dir && *dir ? std::string(dir) : std::string(bh::shippedAssetRoot());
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

// The replay that plays level `level` of the scene in `sceneFile`, relative to the asset root:
// named after the scene's file (scenes/level5.json, level 0: replays/level5_l0.replay), so a
// scene keeps its replays wherever the build lists it.
inline std::string levelReplayFile(const std::string& sceneFile, int level) {
  return "replays/" + std::filesystem::path(sceneFile).stem().string() + "_l" + std::to_string(level) + ".replay";
}
// The same for the scene at build index `buildIndex` ("" when the build has none there).
inline std::string levelReplayFile(int buildIndex, int level, const std::string& root = levelTestAssetRoot()) {
  for (const auto& s : levelScenesInBuild(root))
    if (s.buildIndex == buildIndex) return levelReplayFile(s.file, level);
  return "";
}

// Every level of those scenes (five to a scene), for tests that play each one.
struct BuildLevel {
  LevelSceneInfo scene;
  int level = 0;  // start point in the scene
  // "scene1_level0": usable in test names.
  std::string name() const { return "scene" + std::to_string(scene.buildIndex) + "_level" + std::to_string(level); }
};
inline void PrintTo(const BuildLevel& l, std::ostream* os) { *os << l.scene.file << ", level " << l.level; }

inline std::vector<BuildLevel> levelsInBuild(const std::string& root = levelTestAssetRoot()) {
  std::vector<BuildLevel> out;
  for (const auto& s : levelScenesInBuild(root))
    for (int level = 0; level < LevelAddress::kLevelsPerScene; ++level) out.push_back({s, level});
  return out;
}

}  // namespace bh::testing
