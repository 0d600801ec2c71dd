#pragma once
// An asset directory of a test's own: the real sprites, sounds, music and templates, linked,
// plus the broken templates and scenes the test writes; a load from it must fail and say why.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/AssetRoot.h"
#include "engine/Engine.h"

namespace bh::testing {

struct BrokenAssets : ::testing::Test {
  std::filesystem::path root;

  explicit BrokenAssets(const std::string& name)
      : root(std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()))) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root / "templates");
    fs::create_directories(root / "scenes");
    const fs::path real = bh::shippedAssetRoot();
    for (const char* d : {"sprites", "sounds", "music"}) fs::create_directory_symlink(real / d, root / d);
    for (const auto& e : fs::directory_iterator(real / "templates"))
      fs::create_symlink(e.path(), root / "templates" / e.path().filename());
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // The error of loading `scene`, which must fail.
  std::string load(const std::string& scene) {
    EngineConfig cfg;
    cfg.assetRoot = root.string();
    cfg.quietLog = true;
    Engine engine(std::move(cfg));
    std::string err;
    EXPECT_FALSE(engine.loadSceneFile(scene, &err)) << "the load should fail";
    return err;
  }
};

}  // namespace bh::testing
