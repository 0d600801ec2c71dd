#pragma once
// Scenario fixture for the things that move the hero: the real hero template on ground boxes,
// with the game's own templates placed around it, run at the fixed frame rate.
#include <string>

#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "player/Player.h"
#include "support/GameTest.h"

namespace bh::testing {

struct MoverTest : GameTest {
  Player* hero = nullptr;
  Rigidbody2D* body = nullptr;

  MoverTest() { newScene(); }

  // Solid ground with its top at `top` over [x0, x1].
  GameObject* ground(float x0, float x1, float top = 0) {
    return box("Ground", {(x0 + x1) / 2, top - 0.5f}, {x1 - x0, 1});
  }
  Camera& camera(Vec3 at, float size = 5.625f) {
    GameObject* o = scene().createObject("Main Camera");
    o->transform().setPosition(at);
    auto& c = o->addComponent<Camera>();
    c.orthographicSize = size;
    return c;
  }
  template <class C>
  C& placed(const std::string& templateName, Vec3 at) {
    GameObject* o = spawn(templateName, at);
    C* c = o ? o->getComponentInChildren<C>() : nullptr;
    EXPECT_NE(c, nullptr) << templateName << " has no such component";
    return *c;
  }
  // The hero from its template, standing with its feet at `feet`.
  Player& spawnHero(Vec2 feet) {
    GameObject* o = spawn("hero", {feet.x, feet.y + 0.5f, 0});
    hero = o->getComponent<Player>();
    body = o->getComponent<Rigidbody2D>();
    return *hero;
  }
  Vec3 heroAt() const { return hero->transform().position(); }
  Transform* heroParent() const { return hero->transform().parent(); }
  // Runs frames until `done` holds (at most `limit`); the number of frames run.
  template <class F>
  int until(F done, int limit) {
    int n = 0;
    while (n < limit && !done()) {
      frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace bh::testing
