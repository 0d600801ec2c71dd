/*
 * Publishes a taken pickup's reward before destroying it, and recognises the deadly zone by its
 * layer number alone.
 */
#include "world/PickupReward.h"

#include "engine/Component.h"
#include "game/Layers.h"
#include "game/LevelEvents.h"

namespace bh {

void rewardPickup(Component& pickup, const Template* scoreS) {
  publish(pickup.scene(), PowerUpTaken{{&pickup, scoreS, pickup::kPoints, 1}});
  pickup.destroy(&pickup.gameObject());
}

bool isDeadlyZone(int otherLayer) { return otherLayer == layer::deadlyZone; }

}  // namespace bh
