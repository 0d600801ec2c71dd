#pragma once
// What the level runners see of a level ahead of the hero (tools/level_runner.cpp, the careful one
// that recorded the level replays, and tools/beginner_bot.cpp): the enemies and what each asks
// for, the hazards, the spike walls behind, the lifts, the walls and pits. Each looks at the
// scene as it is now from a place the caller names, so a runner that plays with a delay can ask
// about where it will be.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "enemies/Enemy1.h"
#include "enemies/Enemy11.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy8.h"
#include "enemies/Enemy9.h"
#include "game/Layers.h"
#include "hazards/FallingSpike.h"
#include "hazards/Firewall.h"
#include "hazards/HazardSteps.h"
#include "hazards/MagmaballSpawner.h"
#include "hazards/Spike.h"
#include "hazards/Spikewall.h"
#include "platforms/PlatformFalling.h"
#include "world/Block.h"
#include "world/BrickBlock.h"
#include "player/Player.h"

namespace bh::runner {

// A power-up of a class walking (or rising) within `behind` units behind the hero.
template <class P>
inline bool pickupBehind(Scene& s, float x, float y, float behind) {
  for (P* p : s.findObjectsOfType<P>()) {
    Vec3 at = p->transform().position();
    if (at.x < x + 0.3f && at.x > x - behind && std::abs(at.y - y) < 6) return true;
  }
  return false;
}

// What an enemy ahead asks of the hero: nothing (harmless, or a resting shell that the hero's
// run kicks away), a jump that comes down on it (a stomp), or a jump over it.
enum class Answer { none, stomp, over };

struct Threat {
  float dx = 1e9f;     // how far ahead (its centre from the hero's)
  float closing = 0;   // units/s at which the gap shrinks
  Answer answer = Answer::none;
  bool shootable = false;  // a fireball or blast gets rid of it
};

// The nearest living enemy ahead of the hero on its own level (within two rows up or down)
// and what it asks for. A mushroom or a walking shell is stomped; spikes, knights, sliding
// shells and a solid ghost are jumped over.
inline Threat nearestThreat(Scene& s, Vec3 at, float heroVx) {
  Threat best;
  auto consider = [&](const Component& e, Vec2 v, Answer answer, bool shootable) {
    const Vec3 p = e.transform().position();
    const float dx = p.x - at.x;
    if (dx < -0.3f || dx > 10 || std::abs(p.y - at.y) > 2) return;
    if (dx < best.dx) best = {dx, heroVx - v.x, answer, shootable};
  };
  auto velocity = [](const Component& e) {
    auto* rb = e.gameObject().getComponent<Rigidbody2D>();
    return rb ? rb->velocity() : Vec2{};
  };
  for (Enemy1* e : s.findObjectsOfType<Enemy1>())
    if (e->walk.alive()) consider(*e, velocity(*e), Answer::stomp, true);
  for (Enemy3* e : s.findObjectsOfType<Enemy3>())
    if (e->walk.alive()) consider(*e, velocity(*e), Answer::over, true);
  for (Enemy9* e : s.findObjectsOfType<Enemy9>())
    if (e->walk.alive()) consider(*e, velocity(*e), Answer::over, false);
  for (Enemy11* e : s.findObjectsOfType<Enemy11>())
    if (e->walk.alive()) consider(*e, velocity(*e), e->trigger || !e->fadeOut ? Answer::over : Answer::none, true);
  for (Enemy2* e : s.findObjectsOfType<Enemy2>()) {
    if (e->classInfo().field("isDying")->write(e).get<bool>()) continue;
    const Answer a = e->inShellMove ? Answer::over : e->inShell ? Answer::none : Answer::stomp;
    consider(*e, velocity(*e), a, false);
  }
  return best;
}

// A living enemy that would hurt a hero landing beside it, between x0 and x1 near height y.
inline bool enemyBetween(Scene& s, float x0, float x1, float y) {
  auto near = [&](const Component& e) {
    const Vec3 p = e.transform().position();
    return p.x > x0 && p.x < x1 && std::abs(p.y - y) < 3;
  };
  for (Enemy1* e : s.findObjectsOfType<Enemy1>()) if (e->walk.alive() && near(*e)) return true;
  for (Enemy3* e : s.findObjectsOfType<Enemy3>()) if (e->walk.alive() && near(*e)) return true;
  for (Enemy9* e : s.findObjectsOfType<Enemy9>()) if (e->walk.alive() && near(*e)) return true;
  for (Enemy11* e : s.findObjectsOfType<Enemy11>()) if (e->walk.alive() && (e->trigger || !e->fadeOut) && near(*e)) return true;
  for (Enemy2* e : s.findObjectsOfType<Enemy2>())
    if (!e->classInfo().field("isDying")->write(e).get<bool>() && !(e->inShell && !e->inShellMove) && near(*e)) return true;
  return false;
}

// A path flyer over the next few tiles, where a jump from here would pass: wait until it is
// high on the far side of its loop (climbing there, or setting off back along the top, over
// the jump's apex), so that it has gone by the time the hero lands.
inline bool flyerInTheWay(Scene& s, Vec3 at) {
  for (Enemy7* e : s.findObjectsOfType<Enemy7>()) {
    const Vec3 p = e->transform().position();
    if (std::abs(p.x - (at.x + 3)) < 5 && !(p.y > at.y + 4.5f && p.x > at.x + 2.5f)) return true;
  }
  return false;
}

// A torpedo near the swimmer's way, rising or running: swim over it.
inline bool torpedoNear(Scene& s, Vec3 at) {
  for (Enemy8* e : s.findObjectsOfType<Enemy8>()) {
    const Vec3 p = e->transform().position();
    if (p.x - at.x > -4 && p.x - at.x < 9 && std::abs(p.y - at.y) < 3) return true;
  }
  return false;
}

// ---- the hazards, as a careful beginner sees them

template <class C>
inline bool stateOf(const C& c, const char* field) {
  return c.classInfo().field(field)->write(&c).template get<bool>();
}

// A spike trap or a landed falling spike at the hero's height between `near` and `far` units
// ahead (jump it, as a pit), or a fire wall there (it needs an earlier take-off: it is taller).
inline bool spikeAhead(Scene& s, Vec3 at, float near, float far) {
  auto ahead = [&](const Component& c, float height) {
    Vec3 p = c.transform().position();
    return p.x - at.x > near && p.x - at.x < far && std::abs(p.y - at.y) < height;
  };
  for (Spike* k : s.findObjectsOfType<Spike>())
    if (ahead(*k, 1.2f)) return true;
  for (FallingSpike* k : s.findObjectsOfType<FallingSpike>())
    if (stateOf(*k, "isFalling") && ahead(*k, 1.2f)) return true;
  return false;
}
inline bool fireAhead(Scene& s, Vec3 at, float near, float far) {
  for (Firewall* f : s.findObjectsOfType<Firewall>()) {
    Vec3 p = f->transform().position();
    if (p.x - at.x > near && p.x - at.x < far && std::abs(p.y - at.y) < 1.5f) return true;
  }
  return false;
}
// A hanging spike over the hero: do not stop there.
inline bool spikeOverhead(Scene& s, Vec3 at) {
  for (FallingSpike* k : s.findObjectsOfType<FallingSpike>()) {
    Vec3 p = k->transform().position();
    if (!stateOf(*k, "isFalling") && std::abs(p.x - at.x) < 2.5f && p.y > at.y) return true;
  }
  return false;
}
// A magma spawner 4 to 5.5 units ahead (where the hero decides, and then goes on) whose ball is
// out, or will be before the hero is past it (0.8 s to run there, 0.3 s for a ball to rise): wait.
inline bool magmaComing(Scene& s, Vec3 at) {
  for (MagmaballSpawner* m : s.findObjectsOfType<MagmaballSpawner>()) {
    Vec3 p = m->transform().position();
    if (p.x - at.x < 4.0f || p.x - at.x > 5.5f || std::abs(p.y - at.y) > 6) continue;
    const Json ball = m->classInfo().field("currentBall")->write(m);
    const float waited = m->classInfo().field("waitTime")->write(m).get<float>();
    if (!ball.is_null() || (stateOf(*m, "isStarted") && waited > m->delay - 1.1f)) return true;
  }
  return false;
}

// How far the hero is ahead of a travelling spike wall's spikes, in its direction of travel
// (negative: behind them, or the wall stands still); `way` is its speed, signed.
inline float wallGap(const Spikewall& w, Vec3 at, float* way) {
  const auto* box = w.gameObject().getComponent<Collider2D>();
  *way = ownAxis(w.transform(), {1, 0, 0}).x * w.speed;
  if (!box || *way == 0 || stateOf(w, "stopped")) return -1e9f;
  return *way > 0 ? at.x - box->boundsMax().x : box->boundsMin().x - at.x;
}

// A spike wall less than kWallReach seconds of its travel behind the hero: the hero keeps
// running, never waits for anything (a power-up walking behind, a magma ball) and never steps
// back (for a fire flower). Farther off, it may wait as anywhere else.
constexpr float kWallReach = 3.0f;
inline bool chasedByWall(Scene& s, Vec3 at) {
  for (Spikewall* w : s.findObjectsOfType<Spikewall>()) {
    float way = 0;
    const float gap = wallGap(*w, at, &way);
    if (gap > -1 && gap < std::abs(way) * kWallReach) return true;
  }
  return false;
}

// The hero stands on a rising platform below its high point: ride it up against the wall
// instead of jumping off (each jump lets it sink back), until its top passes the wall's. By
// place, not by the riding: the carry starts in the frame after the landing.
inline bool ridingLift(Scene& s, const Player& p) {
  const Vec3 at = p.transform().position();
  for (PlatformFalling* pf : s.findObjectsOfType<PlatformFalling>()) {
    if (pf->type != PlatformFallingType::rising) continue;
    const Vec3 lift = pf->transform().position();
    const float homeY = pf->classInfo().field("startPosition")->write(pf)[1].get<float>();
    if (std::abs(at.x - lift.x) < 1.7f && std::abs(at.y - lift.y - 0.75f) < 0.2f && lift.y < homeY + 9.9f) return true;
  }
  return false;
}

// ---- the ground ahead

// Solid ground (or a brick, with `ground` as the runners use it) in a circle of radius r at
// (dx, dy) from `at`.
inline bool solidNear(Scene& s, Vec3 at, LayerMask ground, float dx, float dy, float r) {
  return s.physics().overlapCircle({at.x + dx, at.y + dy}, r, ground) != nullptr;
}
// A wall just ahead, at the feet or the head.
inline bool wallAhead(Scene& s, Vec3 at, LayerMask ground) {
  return solidNear(s, at, ground, 0.85f, -0.2f, 0.2f) || solidNear(s, at, ground, 0.85f, 0.3f, 0.2f);
}
// Where a jump is taken: a wall ahead, or the floor's edge.
inline bool takeOffAhead(Scene& s, Vec3 at, LayerMask ground) {
  return wallAhead(s, at, ground) || !solidNear(s, at, ground, 0.7f, -0.75f, 0.1f);
}
// No floor within five rows just ahead.
inline bool pitAhead(Scene& s, Vec3 at, LayerMask ground) {
  bool pit = true;
  for (float d = -0.75f; d > -5.0f; d -= 1.0f) pit = pit && !solidNear(s, at, ground, 0.7f, d, 0.1f);
  return pit;
}

// A full question block two to four rows up (or, for the powered hero, a brick to break, one a
// jump): true when a jump now meets it with the head, the run at `vx` carrying the hero under it
// while rising (the jump's rise, about 20.5 t - 18.4 t²).
inline bool blockToBump(Scene& s, const Player& p, Vec3 at, float vx) {
  auto under = [&](Vec3 bp) {
    const float rise = bp.y - 0.65f - (at.y + 0.4f);  // from the head to the bump probe
    if (rise < 0.5f || rise > 3.2f) return false;
    const float t = (20.5f - std::sqrt(20.5f * 20.5f - 4 * 18.4f * rise)) / (2 * 18.4f);
    const float x = at.x + vx * t;
    return x > bp.x - 0.35f && x < bp.x + 0.2f;
  };
  bool block = false;
  for (Block* b : s.findObjectsOfType<Block>())
    if (!b->classInfo().field("isEmpty")->write(b).get<bool>() && under(b->transform().position())) block = true;
  if (p.powers.unlimitedPower && !p.unkillable)
    for (BrickBlock* b : s.findObjectsOfType<BrickBlock>())
      if (b->type == BrickType::brick && !b->once && under(b->transform().position())) block = true;
  return block;
}

// Under water: hold swim-up at an obstacle ahead or when sunk below the cruising depth `cruise`
// (higher over a torpedo, and up onto the beach at a sea level's end).
// Rock just ahead of a swimmer going the way `ahead` says (1 right, -1 left).
inline bool swimObstacle(Scene& s, Vec3 at, LayerMask ground, float ahead = 1.0f) {
  return solidNear(s, at, ground, 1.0f * ahead, 0.0f, 0.45f) || solidNear(s, at, ground, 1.6f * ahead, -0.2f, 0.45f) ||
         solidNear(s, at, ground, 0.5f * ahead, -0.8f, 0.3f);
}
// The depth a swimmer keeps: its cruise, higher with a torpedo about and at the beach.
inline float swimTarget(Scene& s, Vec3 at, float cruise) {
  float target = at.x > 174 ? cruise + 6 : cruise;  // climb out onto the beach at the end
  if (torpedoNear(s, at)) target = std::max(target, cruise + 2.5f);
  return target;
}
inline bool swimUpWanted(Scene& s, Vec3 at, LayerMask ground, float cruise) {
  return swimObstacle(s, at, ground) || at.y < swimTarget(s, at, cruise) - 0.4f;
}

}  // namespace bh::runner
