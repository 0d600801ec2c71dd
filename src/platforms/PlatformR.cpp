/*
 * Turns contact with the hero's layer into riding: touching attaches the hero, continued touch
 * attaches it again if it has no parent, and leaving detaches it. It moves nothing itself, so the
 * motion has to come from something else that acts on the object.
 */
#include "platforms/PlatformR.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "platforms/Carry.h"
#include "player/Player.h"

namespace bh {

void PlatformR::describe(ClassBuilder<PlatformR>& c) {
  c.summary("A carrying platform: the hero rides it as its child from the moment it touches it until the touch "
            "ends, so the platform's motion moves the hero along.")
      .state("player", &PlatformR::player_, "the hero, looked up before the first frame");
}
BH_REGISTER_COMPONENT(PlatformR)

void PlatformR::start() { player_ = findObjectOfType<Player>(); }

void PlatformR::onCollisionEnter(const Collision2D& c) {
  if (c.gameObject->layer() != layer::hero) return;
  if (!player_) player_ = c.gameObject->getComponent<Player>();  // made before the hero was
  carry(player_, gameObject());
}

void PlatformR::onCollisionStay(const Collision2D& c) {
  // Changes nothing while the hero has a parent, so it does not pull the hero off another
  // platform.
  if (c.gameObject->layer() == layer::hero) keepCarrying(player_, gameObject());
}

void PlatformR::onCollisionExit(const Collision2D& c) {
  if (c.gameObject->layer() == layer::hero) letGo(player_, gameObject());
}

}  // namespace bh
