#include "world/PickupReward.h"

#include "engine/Component.h"
#include "game/Layers.h"
#include "level/Points.h"
#include "presentation/SoundManager.h"

namespace bh {

void rewardPickup(Component& pickup, SoundManager* sound, ScoreText*& scoreText, const Template* scoreS) {
  if (sound) sound->playerPoweredUpA();
  earnPoints(pickup, scoreText, scoreS, pickup::kPoints, 1);
  pickup.destroy(&pickup.gameObject());
}

bool isDeadlyZone(int otherLayer) { return otherLayer == layer::deadlyZone; }

}  // namespace bh
