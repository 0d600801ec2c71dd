#pragma once
// The levels the build ships: every level of every level scene listed in
// assets/scenes/build.json (index 0 is the menu; each later scene holds five levels). Tests
// that must cover every level take their cases from here, so a new scene is covered at once.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh::testing {

struct BuildLevel {
  int scene = 0;  // build index
  int level = 0;  // start point in the scene, 0-4
  std::string file;
  // "scene1_level0": usable in test names.
  std::string name() const { return "scene" + std::to_string(scene) + "_level" + std::to_string(level); }
};

// Test names and messages show the level, not its bytes.
inline void PrintTo(const BuildLevel& l, std::ostream* os) { *os << l.name(); }

constexpr int kLevelsPerScene = 5;

inline std::vector<std::string> buildSceneFiles() {
  std::ifstream in(std::string(BRICKHOP_ASSET_DIR) + "/scenes/build.json");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (j.is_object() && j["scenes"].is_array())
    for (const auto& s : j["scenes"]) out.push_back(s.is_string() ? s.get<std::string>() : "");
  return out;
}

inline std::vector<BuildLevel> buildLevels() {
  std::vector<BuildLevel> out;
  std::vector<std::string> files = buildSceneFiles();
  for (int s = 1; s < static_cast<int>(files.size()); ++s)
    for (int l = 0; l < kLevelsPerScene; ++l) out.push_back({s, l, files[s]});
  return out;
}

}  // namespace bh::testing
