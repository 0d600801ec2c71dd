/*
 * Uses the hero's parent link as the sole record of which platform it rides, and sets or clears
 * that link.
 */
#include "platforms/Carry.h"

#include "player/Player.h"

namespace bh {

void carry(Player* hero, GameObject& platform) {
  if (hero) hero->transform().setParent(&platform.transform());
}

void keepCarrying(Player* hero, GameObject& platform) {
  if (hero && !hero->transform().parent() && !hero->deadlyDamage) carry(hero, platform);
}

void letGo(Player* hero, GameObject& platform) {
  if (hero && hero->transform().parent() == &platform.transform()) hero->transform().setParent(nullptr);
}

void dropRiders(GameObject& platform) {
  // Copied: letting go changes the list of children.
  auto children = platform.transform().children();
  for (Transform* child : children) {
    GameObject& o = child->gameObject();
    // A hero found here is detached without a search beneath it; other children are searched to
    // any depth.
    if (o.getComponent<Player>()) child->setParent(nullptr);
    else dropRiders(o);
  }
}

}  // namespace bh
