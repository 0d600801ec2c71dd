/*
 * Moves a platform between two layers each frame, judging by the hero's jump flag, vertical speed
 * and trigger contact. The collision switch between the pass-through layer and the hero's layer
 * belongs to the scene's physics world, so the platforms of a scene share it. The list of started
 * platforms lets each one check the others before it switches collisions back on. PlatformZone
 * forwards trigger events from a child object to the Platform of its parent, which keeps them in
 * heroInside_ for update to read.
 */
#include "platforms/Platform.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "player/Player.h"

namespace bh {

namespace {
// Every started one-way platform (of every scene: each looks only at its own scene's).
std::vector<const Platform*>& allPlatforms() {
  static std::vector<const Platform*> all;
  return all;
}
}  // namespace

void Platform::describe(ClassBuilder<Platform>& c) {
  c.summary("A one-way platform: passable (layer 21, collisions with the hero off) while the hero jumps, solid "
            "(layer 8) again once the hero rises slower than 0.5 units/s and is outside its trigger zone.")
      .state("player", &Platform::player, "the hero, looked up before the first frame")
      .state("heroLayer", &Platform::heroLayer_, "the hero's layer, 9")
      .state("passLayer", &Platform::passLayer_, "the pass-through layer, 21")
      .state("heroInside", &Platform::heroInside_,
             "the hero is inside the trigger zone (logs \"hokey\" on entering); keeps the platform passable");
}
BH_REGISTER_COMPONENT(Platform)

void Platform::start() {
  player = findObjectOfType<Player>();
  allPlatforms().push_back(this);
}

void Platform::onDestroy() {
  auto& all = allPlatforms();
  // Without this the list would keep a dangling pointer, which the next anotherIsPassable call of
  // another platform would follow.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool Platform::anotherIsPassable() const {
  // Inactive platforms do not count, so one hidden while on the pass-through layer cannot keep
  // collisions off for the rest.
  for (const Platform* p : allPlatforms())
    if (p != this && &p->scene() == &scene() && p->gameObject().activeInHierarchy() &&
        p->gameObject().layer() == passLayer_)
      return true;
  return false;
}

void Platform::update() {
  if (!player) player = findObjectOfType<Player>();  // made before the hero was
  if (!player) return;
  PhysicsWorld& physics = scene().physics();
  if (player->motion.isJumping) {
    physics.ignoreLayerCollision(passLayer_, heroLayer_, true);
    gameObject().setLayer(passLayer_);
  }
  const float vy = player->rb ? player->rb->velocity().y : 0.0f;
  // Comes after the jump test and overrides it. At 6 units/s the platform stays passable; at -3
  // outside the zone it turns solid even if isJumping is still set.
  if (vy < 0.5f && !heroInside_) {
    gameObject().setLayer(layer::solid);
    // The switch is one for all one-way platforms: it comes back on only when none is still
    // letting the hero through, or the hero would meet that one while inside it.
    if (physics.getIgnoreLayerCollision(passLayer_, heroLayer_) && !anotherIsPassable())
      physics.ignoreLayerCollision(passLayer_, heroLayer_, false);
  }
}

void Platform::onTriggerEnter(Collider2D& other) {
  if (other.gameObject().layer() != heroLayer_) return;
  heroInside_ = true;
  log().write("hokey");
}

void Platform::onTriggerExit(Collider2D& other) {
  if (other.gameObject().layer() == heroLayer_) heroInside_ = false;
}

void PlatformZone::describe(ClassBuilder<PlatformZone>& c) {
  c.summary("The trigger zone of a one-way platform, on a child of the platform's object and on a layer the "
            "pass-through switch leaves alone: tells the parent's Platform when the hero enters and leaves.");
}
BH_REGISTER_COMPONENT(PlatformZone)

Platform* PlatformZone::platform() const {
  // Null when the zone has no parent or the parent has no Platform; the callers then drop the
  // event.
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().getComponent<Platform>() : nullptr;
}

void PlatformZone::onTriggerEnter(Collider2D& other) {
  if (Platform* p = platform()) p->onTriggerEnter(other);
}

void PlatformZone::onTriggerExit(Collider2D& other) {
  if (Platform* p = platform()) p->onTriggerExit(other);
}

}  // namespace bh
