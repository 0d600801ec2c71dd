#pragma once
// The power arena (flat ground from x -30 to 30, top at y 0, a wall at each end) with the real
// enemy, brick, block and weapon templates spawned where a test wants them, and ways to put the
// hero in a given place and motion.
#include <string>

#include "enemies/Enemy1.h"
#include "enemies/Enemy11.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy4.h"
#include "enemies/Enemy6.h"
#include "enemies/Enemy9.h"
#include "game/Layers.h"
#include "support/PowerSupport.h"
#include "world/Block.h"

namespace bh::testing {

struct EnemyArena : Arena {
  static constexpr float kStand = 0.5f;  // the centre of a one-tile enemy standing on the ground

  // A real template at `at`, facing right or left from its start (set before it starts).
  GameObject* enemy(const std::string& templ, Vec3 at, bool faceRight = true) {
    GameObject* o = spawn(templ, at);
    EXPECT_NE(o, nullptr) << templ;
    if (!o) return nullptr;
    if (auto* e = o->getComponent<Enemy1>()) e->walk.faceRight = faceRight;
    if (auto* e = o->getComponent<Enemy3>()) e->walk.faceRight = faceRight;
    if (auto* e = o->getComponent<Enemy9>()) e->walk.faceRight = faceRight;
    if (auto* e = o->getComponent<Enemy11>()) e->walk.faceRight = faceRight;
    if (auto* e = o->getComponent<Enemy2>()) e->faceRight = faceRight;
    if (auto* e = o->getComponent<Enemy4>()) e->faceRight = faceRight;
    if (auto* e = o->getComponent<Enemy6>()) e->faceRight = faceRight;
    return o;
  }
  template <class E>
  E& enemyOf(const std::string& templ, Vec3 at, bool faceRight = true) {
    GameObject* o = enemy(templ, at, faceRight);
    E* e = o ? o->getComponent<E>() : nullptr;
    EXPECT_NE(e, nullptr) << templ << " carries no " << E::kClassName;
    return *e;
  }
  // The hero out of the way, far left, standing still.
  void heroAway() { place(-26); }
  // The hero held in the air at `at`, moving at `velocity` and nothing else (a kinematic body:
  // gravity and its own drive leave it alone), so that an enemy sees exactly that motion. It
  // is in the air (a grounded hero's landing would clip a fast fall).
  void heroHeld(Vec3 at, Vec2 velocity) {
    body->setBodyType(BodyType::Kinematic);
    hero->isGrounded = false;
    hero->transform().setPosition(at);
    body->setVelocity(velocity);
  }
  // Something on the hero's layer inside the bump probe of the block at `blockAt`, as a head
  // held under it: the block is bumped in the next frame (and sits on layer 12 for 0.05 s).
  GameObject* headUnder(Vec3 blockAt) {
    return box("Head", {blockAt.x, blockAt.y - 0.6f}, {0.3f, 0.2f}, layer::hero, true);
  }
  // A shell that a kick has just set sliding along the ground at x, `dir` -1 or +1.
  Enemy2& slidingShell(float x, float dir) {
    Enemy2& s = enemyOf<Enemy2>("enemy_shell", {x, kStand, 0}, dir > 0);
    frames(1);
    s.inShell = s.inShellMove = true;
    s.speed = dir * Enemy2::kKickSpeed;
    s.probes.setFront(dir * Enemy2::kKickFront);
    s.gameObject().setLayer(layer::slidingShell);
    return s;
  }
  // A fireball flying the hero's way (`dir`) from `at`.
  GameObject* fireballFrom(Vec3 at, float dir) {
    hero->motion.dir = dir;
    return spawn("fireball", at);
  }
  // Points earned so far: those still running up into the shown score and those shown.
  int earned() const { return counter->score + counter->totalScore; }
  // The sprite a component's object shows.
  static std::string spriteOf(const Component& c) { return c.gameObject().getComponent<SpriteRenderer>()->sprite.id(); }
  static float alphaOf(const Component& c) { return c.gameObject().getComponent<SpriteRenderer>()->color.a; }
  static float xOf(const Component& c) { return c.transform().position().x; }
  static Vec2 velocityOf(const Component& c) { return c.gameObject().getComponent<Rigidbody2D>()->velocity(); }
};

}  // namespace bh::testing
