#include "support/HeroWatch.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "player/Player.h"

namespace bh::testing {

namespace {
std::string where(Vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.y);
  return buf;
}
}  // namespace

bool HeroWatch::check(Engine& engine, int frame) {
  if (!failure_.empty()) return false;
  Scene* scene = engine.scene();
  Player* hero = scene ? scene->findObjectOfType<Player>() : nullptr;
  if (!hero || !hero->rb || !hero->gameObject().activeInHierarchy()) {
    haveLast_ = false;
    return true;
  }
  auto* manager = scene->findObjectOfType<LevelManager>();
  const Vec3 at = hero->transform().position();
  // Only play counts: not a paused game, a dead hero, a finished level, a hero carried by a
  // transport or moved by the game itself.
  bool playing = engine.time().timeScale > 0 && !hero->deadlyDamage && !hero->pM && !hero->rb->isKinematic() &&
                 !(manager && manager->completedLevel);
  if (!playing) {
    still_ = 0;
    haveLast_ = false;
    return true;
  }

  const bool airborne = !hero->isGrounded && !hero->inWater;
  if (airborne && haveLast_ && std::fabs(at.y - lastY_) < 1e-4f) {
    if (++still_ > kStillLimit)
      failure_ = "frame " + std::to_string(frame) + ": the hero has hung in the air without moving up or down for " +
                 std::to_string(still_) + " frames at " + where(at);
  } else {
    still_ = 0;
  }
  lastY_ = at.y;
  haveLast_ = true;

  // The band: the level zone of the level being played (it does not move; looked up once).
  if (!band_) {
    const int level = engine.prefs().getInt("currentLevel");
    for (Level* zone : scene->findObjectsOfType<Level>())
      if (auto* area = zone->gameObject().getComponent<Collider2D>(); area && zone->level == level) {
        band_ = true;
        level_ = level;
        lo_ = area->boundsMin();
        hi_ = area->boundsMax();
      }
  }
  if (band_ && (at.x < lo_.x || at.x > hi_.x || at.y < lo_.y || at.y > hi_.y))
    failure_ = "frame " + std::to_string(frame) + ": the living hero left the band of level " +
               std::to_string(level_) + " at " + where(at);
  return failure_.empty();
}

}  // namespace bh::testing
