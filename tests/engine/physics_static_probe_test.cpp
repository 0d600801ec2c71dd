// Probes of static colliders answer from the fixtures filed by place: the answer must always be
// the broadphase's (overlapCircleAll walks it), whatever comes, goes, moves, grows past a cell,
// lies far out, changes layer or stops being static.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace bh {
namespace {

class StaticProbeTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene scene{engine, "static probes"};
  std::vector<GameObject*> objects;

  GameObject* add(Vec2 pos, Vec2 size, int layer, bool round, bool trigger = false) {
    GameObject* o = scene.createObject("o" + std::to_string(objects.size()), nullptr, false);
    o->setLayer(layer);
    o->transform().setPosition({pos.x, pos.y, 0});
    Collider2D* c;
    if (round) {
      auto& circle = o->addComponent<CircleCollider2D>();
      circle.radius = size.x * 0.5f;
      c = &circle;
    } else {
      auto& box = o->addComponent<BoxCollider2D>();
      box.size = size;
      c = &box;
    }
    c->isTrigger = trigger;
    scene.finishConstruction(o);
    objects.push_back(o);
    return o;
  }

  // The first-hit probe agrees with the broadphase at `p` for `mask`: it finds something when,
  // and only when, the broadphase does, and what it finds is among those.
  void expectAgrees(Vec2 p, float r, LayerMask mask, const std::string& where) {
    std::vector<Collider2D*> all = scene.physics().overlapCircleAll(p, r, mask);
    Collider2D* one = scene.physics().overlapCircle(p, r, mask);
    ASSERT_EQ(one != nullptr, !all.empty()) << where << " at (" << p.x << ", " << p.y << ") r " << r;
    if (one) EXPECT_NE(std::find(all.begin(), all.end(), one), all.end()) << where;
  }
  void expectAgreesEverywhere(std::mt19937& rng, const std::string& where) {
    std::uniform_real_distribution<float> x(-60, 260), y(-40, 40), r(0.05f, 1.5f);
    std::uniform_int_distribution<int> layers(1, 15);
    for (int i = 0; i < 400; ++i) {
      LayerMask m;
      m.bits = static_cast<uint32_t>(layers(rng)) << 3;  // layers 3 to 6, in any mix
      expectAgrees({x(rng), y(rng)}, r(rng), m, where);
    }
  }
};

TEST_F(StaticProbeTest, AnswersAsTheBroadphaseThroughEveryChange) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-40, 240), y(-30, 30), side(0.2f, 6.0f);
  std::uniform_int_distribution<int> layer(3, 6), coin(0, 3);
  for (int i = 0; i < 300; ++i)
    add({x(rng), y(rng)}, {side(rng), side(rng)}, layer(rng), coin(rng) == 0, coin(rng) == 1);
  add({100, 0}, {400, 60}, 3, false, true);       // a zone over everything: too large for a cell
  add({1e6f, 5}, {2, 2}, 4, false);                // far out of any grid
  add({-3e5f, -2e5f}, {3, 1}, 5, false);
  expectAgreesEverywhere(rng, "as built");
  EXPECT_TRUE(scene.physics().overlapCircle({1e6f, 5}, 0.5f, LayerMask::of(4)));

  // A few moving bodies on the probed layers, then many on one of them.
  std::vector<GameObject*> movers;
  for (int i = 0; i < 5; ++i) {
    GameObject* m = add({x(rng), y(rng)}, {1, 1}, 3 + i % 4, i % 2 == 0);
    m->addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    movers.push_back(m);
  }
  expectAgreesEverywhere(rng, "with a few movers");
  for (int i = 0; i < 30; ++i) {
    GameObject* m = add({x(rng), y(rng)}, {1, 1}, 5, false);
    m->addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    movers.push_back(m);
  }
  expectAgreesEverywhere(rng, "with many movers on one layer");

  // Teleports, layer changes, type changes, deactivation and removal of static ones.
  std::uniform_int_distribution<size_t> pick(0, 299);
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 40; ++i) {
      GameObject* o = objects[pick(rng)];
      switch (i % 5) {
        case 0: o->transform().setPosition({x(rng), y(rng), 0}); break;
        case 1: o->setLayer(layer(rng)); break;
        case 2: o->setActive(!o->activeSelf()); break;
        case 3: o->transform().setLocalScale({2, 0.5f, 1}); break;
        case 4:
          if (!o->getComponent<Rigidbody2D>()) o->addComponent<Rigidbody2D>().setBodyType(BodyType::Static);
          else o->getComponent<Rigidbody2D>()->setBodyType(round % 2 ? BodyType::Static : BodyType::Kinematic);
          break;
      }
    }
    scene.runFrame();
    expectAgreesEverywhere(rng, "after round " + std::to_string(round));
  }
  for (int i = 0; i < 100; ++i) scene.destroy(objects[static_cast<size_t>(i) * 3]);
  for (GameObject* m : movers) scene.destroy(m);
  scene.runFrame();
  expectAgreesEverywhere(rng, "after removals");
}

}  // namespace
}  // namespace bh
