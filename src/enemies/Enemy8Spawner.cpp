/*
 * Launches torpedoes at a hero who passes close by, one per cool-down. Each update first checks
 * the view, the permission flag canSpawn and the hero's reach, and a launch clears the flag. The
 * timer part of the same update then counts until it may set the flag again. The hero and the
 * camera are looked up once in start, and without either of them nothing is launched.
 */
#include "enemies/Enemy8Spawner.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/Enemy8.h"
#include "game/TemplateComponent.h"
#include "game/Interval.h"
#include "engine/Scene.h"
#include "player/Player.h"

namespace bh {

void Enemy8Spawner::start() {
  player_ = findObjectOfType<Player>();
  mainCamera_ = mainCamera(scene());
}

// Both ranges leave out their ends. An upward launcher at (10, 1) accepts a hero with x between 3
// and 17 and y between 1 and 3.8; a downward one there needs y between -1.8 and 1. A hero at
// exactly the launcher's height is out of reach for both.
bool Enemy8Spawner::heroInReach() const {
  if (!player_ || player_->gameover) return false;
  const Vec3 me = transform().position(), hero = player_->transform().position();
  if (!(hero.x > me.x - kReachX && hero.x < me.x + kReachX)) return false;
  return upDown ? (me.y < hero.y && hero.y < me.y + kReachY) : (me.y - kReachY < hero.y && hero.y < me.y);
}

void Enemy8Spawner::update() {
  // Without a camera the value is -1, which fails the on-screen test below. Only the horizontal
  // place in the view is tested, not the height.
  const float v = mainCamera_ ? mainCamera_->worldToViewportPoint(transform().position()).x : -1;
  if (v > 0 && v < 1 && canSpawn && heroInReach()) {
    // Enemy8 reads upDown in its own start to pick the sign of its speed, so the value must be
    // handed over right here, before that start runs.
    GameObject* t = instantiate(torpedo, transform().position());
    canSpawn = false;
    // A downward launcher leaves the template's own value.
    if (upDown)
      if (auto* e = getComponentOf<Enemy8>(t)) e->upDown = true;
  }
  // The cool-down runs also while the launcher is off screen.
  if (!canSpawn && intervalOver(cooldownTimer_, time, Component::time().deltaTime())) canSpawn = true;
}

void Enemy8Spawner::checkAuthoring(AuthoringCheck& check) const {
  if (!torpedo) {
    check.problem("torpedo", "names no template: the launcher would have nothing to launch");
    // Leaves early because the check below dereferences torpedo.
    return;
  }
  check.require(templateComponent(engine(), *torpedo, "Enemy8") != nullptr, "torpedo",
                "template \"" + torpedo->name + "\" has no Enemy8, so what it launches would not run");
  check.require(time >= 0, "time", "is below 0 seconds: a cool-down cannot be negative");
}

// ---- registration

void Enemy8Spawner::describe(ClassBuilder<Enemy8Spawner>& c) {
  c.summary("The torpedo launcher (spawner kind torpedo): on screen, with the hero within 7 units to the side and less "
            "than 2.8 above it (below it when upDown is false), it launches its torpedo, then waits `time` s.")
      .field("upDown", &Enemy8Spawner::upDown,
             "true: launches upward at a hero above; false: downward at a hero below (the spawner hands its faceRight)")
      .field("time", &Enemy8Spawner::time, "cool-down between launches, seconds (the next waits until more than this)")
      .state("cooldownTimer", &Enemy8Spawner::cooldownTimer_, "seconds counted since the last launch")
      .state("player", &Enemy8Spawner::player_, "the hero, looked up at start")
      .field("canSpawn", &Enemy8Spawner::canSpawn, "a launch is allowed now (the authored value is the first)")
      .field("torpedo", &Enemy8Spawner::torpedo, "template of the torpedo (with Enemy8)")
      .state("mainCamera", &Enemy8Spawner::mainCamera_, "the main camera, looked up at start");
}
BH_REGISTER_COMPONENT(Enemy8Spawner)

}  // namespace bh
