#pragma once
// Shared fixture for scenario tests: a headless engine with an in-memory store and scriptable
// outside services, a scene to build in code or load from a file, and frame stepping.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Services.h"

namespace bh::testing {

struct GameTest : ::testing::Test {
  FakeAdService* ads = nullptr;
  FakeReviewService* review = nullptr;
  std::unique_ptr<Engine> engine;

  // `assetRoot` empty: the repository's assets.
  explicit GameTest(const std::string& assetRoot = "") {
    EngineConfig cfg;
    cfg.quietLog = true;
    if (!assetRoot.empty()) cfg.assetRoot = assetRoot;
    auto fa = std::make_unique<FakeAdService>();
    auto fr = std::make_unique<FakeReviewService>();
    ads = fa.get();
    review = fr.get();
    cfg.ads = std::move(fa);
    cfg.review = std::move(fr);
    engine = std::make_unique<Engine>(std::move(cfg));
    engine->log().beginCapture();
  }

  // An empty scene, made current; build objects in it with createObject/addComponent.
  Scene& newScene(int buildIndex = 1) {
    return engine->adoptScene(std::make_unique<Scene>(*engine, "test", buildIndex));
  }
  // Loads a scene file (relative to the asset root, or absolute); fails the test on error.
  Scene& loadScene(const std::string& path) {
    std::string err;
    EXPECT_TRUE(engine->loadSceneFile(path, &err)) << err;
    return *engine->scene();
  }
  Scene& scene() { return *engine->scene(); }
  Prefs& prefs() { return engine->prefs(); }
  NullAudio& audio() { return static_cast<NullAudio&>(engine->audio()); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->runFrame();
  }
  void seconds(float s) { frames(static_cast<int>(s * Time::kFrameRate + 0.5f)); }
  void keyDown(Key k) { engine->input().queueKey(k, true); }
  void keyUp(Key k) { engine->input().queueKey(k, false); }
  // Calls a public operation by name, as a button binding would.
  void call(Component& c, const std::string& op) {
    const OpInfo* info = c.classInfo().op(op);
    ASSERT_NE(info, nullptr) << c.classInfo().name << " has no operation " << op;
    info->call(c);
  }
};

}  // namespace bh::testing
