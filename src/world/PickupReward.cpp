#include "world/PickupReward.h"

#include "engine/Component.h"
#include "game/Layers.h"
#include "level/ScoreSign.h"
#include "level/ScoreText.h"
#include "presentation/SoundManager.h"

namespace bh {

void rewardPickup(Component& pickup, SoundManager* sound, ScoreText*& scoreText, const Template* scoreS) {
  if (sound) sound->playerPoweredUpA();
  scoreText = pickup.findObjectOfType<ScoreText>();
  if (scoreText) scoreText->score += pickup::kPoints;
  if (scoreS) {
    Vec3 at = pickup.transform().position() + Vec3(0, pickup::kSignHeight, 0);
    if (GameObject* sign = pickup.instantiate(scoreS, at))
      if (auto* s = sign->getComponent<ScoreSign>()) s->i = 1;
  }
  pickup.destroy(&pickup.gameObject());
}

bool isDeadlyZone(int otherLayer) { return otherLayer == layer::deadlyZone; }

}  // namespace bh
