#pragma once
// The power arena (tests/data/power/arena.json): flat ground from x -30 to 30 with a wall at
// each end, the level templates (hero wired to the interface, sounds, services, camera rig) and
// the real block, pickup and projectile templates spawned where a test wants them. The touch
// controls are shown, as the level manager shows them after the intro.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"
#include "support/GameTest.h"

namespace bh::testing {

inline std::string powerData(const std::string& file) {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "power" / file).string();
}

struct Arena : GameTest {
  Player* hero = nullptr;
  PlayerSkins* skins = nullptr;
  Rigidbody2D* body = nullptr;
  ScoreText* counter = nullptr;
  GameObject* fireBtn = nullptr;
  GameObject* bombBtn = nullptr;

  void SetUp() override {
    loadScene(powerData("arena.json"));
    hero = scene().findObjectOfType<Player>();
    ASSERT_NE(hero, nullptr);
    skins = hero->gameObject().getComponent<PlayerSkins>();
    body = hero->gameObject().getComponent<Rigidbody2D>();
    counter = scene().findObjectOfType<ScoreText>();
    scene().find("Controls")->setActive(true);
    scene().find("StartPanel")->setActive(false);
    fireBtn = scene().find("FireBtn");
    bombBtn = scene().find("BombBtn");
    frames(30);  // the hero lands and settles
    ASSERT_TRUE(hero->isGrounded);
  }

  Vec3 heroAt() const { return hero->transform().position(); }
  // Puts the hero, standing, at x.
  void place(float x) {
    hero->transform().setPosition({x, 0.5f, 0});
    body->setVelocity({0, 0});
    frames(2);
  }
  bool runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  // The spawned (root) object of that name still in play, or null.
  GameObject* spawned(const std::string& name) const {
    for (GameObject* o : engine->scene()->objects())
      if (o->name() == name && !o->isDestroyed() && !o->transform().parent()) return o;
    return nullptr;
  }
  // Root objects of that name still in play (spawned things are roots; "Sounds/PowerUp" is not).
  int live(const std::string& name) const {
    int n = 0;
    for (GameObject* o : engine->scene()->objects())
      if (o->name() == name && !o->isDestroyed() && !o->transform().parent()) ++n;
    return n;
  }
  float gauge(GameObject* button) const { return button->getComponent<Image>()->fillAmount(); }
};

}  // namespace bh::testing
