#pragma once
// Shared fixture for scenario tests: a headless engine with an in-memory store and scriptable
// outside services, a scene to build in code or load from a file, and frame stepping.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Physics.h"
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
  // An object of the current scene by name or path; a missing one fails the test (by throwing)
  // instead of handing out a null reference.
  GameObject& object(const std::string& n) {
    GameObject* o = scene().find(n);
    if (!o) throw std::runtime_error("the scene has no object " + n);
    return *o;
  }
  // The current scene's live component of class T.
  template <class T>
  T& the() {
    T* c = scene().findObjectOfType<T>();
    if (!c) throw std::runtime_error("the scene has no live component of its class");
    return *c;
  }
  Prefs& prefs() { return engine->prefs(); }
  NullAudio& audio() { return static_cast<NullAudio&>(engine->audio()); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->runFrame();
  }
  void seconds(float s) { frames(static_cast<int>(s * Time::kFrameRate + 0.5f)); }
  void keyDown(Key k) { engine->input().queueKey(k, true); }
  void keyUp(Key k) { engine->input().queueKey(k, false); }
  // A static box (solid, or a trigger area) by its centre and full size; layer 8 is the game's
  // solid ground.
  GameObject* box(const std::string& name, Vec2 center, Vec2 size, int layer = 8, bool trigger = false) {
    GameObject* o = scene().createObject(name, nullptr, false);
    o->setLayer(layer);
    o->transform().setPosition({center.x, center.y, 0});
    auto& b = o->addComponent<BoxCollider2D>();
    b.size = size;
    b.isTrigger = trigger;
    scene().finishConstruction(o);
    return o;
  }
  // One of the game's templates, placed at a world position; it starts in the next frame.
  GameObject* spawn(const std::string& templateName, Vec3 at) {
    std::string err;
    const Template* t = loadTemplate(*engine, templateName, &err);
    EXPECT_NE(t, nullptr) << err;
    return t ? scene().instantiate(*t, at) : nullptr;
  }
  // A registered field's value (run-time state included), as replays read it.
  static Json field(const Component& c, const std::string& name) {
    const FieldInfo* f = c.classInfo().field(name);
    EXPECT_NE(f, nullptr) << c.classInfo().name << " has no field " << name;
    return f ? f->write(static_cast<const void*>(&c)) : Json();
  }
  template <class T>
  static T state(const Component& c, const std::string& name) {
    Json v = field(c, name);
    return v.is_null() ? T{} : v.template get<T>();
  }
  // Calls a public operation by name, as a button binding would.
  void call(Component& c, const std::string& op) {
    const OpInfo* info = c.classInfo().op(op);
    ASSERT_NE(info, nullptr) << c.classInfo().name << " has no operation " << op;
    info->call(c);
  }
};

}  // namespace bh::testing
