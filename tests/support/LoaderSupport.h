#pragma once
// Tiny components and helpers shared by the loader and Tiled map tests (registered in
// loader_test.cpp).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Loader.h"

namespace bh::loadertest {

class LtBody : public Component {
  BH_COMPONENT(LtBody)
 public:
  int power = 0;
  float speed = 0;  // shares a name with LtMover.speed: a plain Tiled property "speed" is ambiguous
};

class LtMover : public Component {
  BH_COMPONENT(LtMover)
 public:
  float speed = 1;
  int hits = 0;
  bool on = false;
  std::string label;
  Vec2 dir;
  Color tint;
  GameObject* target = nullptr;
  Transform* anchor = nullptr;
  LtBody* body = nullptr;
  std::vector<GameObject*> list;
  const Template* spawn = nullptr;
  Sprite sprite;
  bool awoken = false;
  void awake() override { awoken = true; }
};

inline std::string dataDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "loader").string();
}

inline std::unique_ptr<Engine> makeEngine(const std::string& root) {
  EngineConfig cfg;
  cfg.assetRoot = root;
  cfg.quietLog = true;
  return std::make_unique<Engine>(std::move(cfg));
}

}  // namespace bh::loadertest
