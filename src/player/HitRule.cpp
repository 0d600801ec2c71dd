#include "player/HitRule.h"

#include "engine/Scene.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"

namespace bh {

HitOutcome hitHero(Player& hero) {
  const HitOutcome outcome = hero.powers.hit(hero.unkillable);
  if (outcome == HitOutcome::gameOver) {
    hero.gameOver();
  } else if (outcome == HitOutcome::damaged) {
    // The hero's own skin draws the blink; a scene that keeps it elsewhere has one live skin.
    PlayerSkins* skins = hero.gameObject().getComponent<PlayerSkins>();
    if (!skins) skins = hero.scene().findObjectOfType<PlayerSkins>();
    if (skins) skins->damaged = true;
  }
  return outcome;
}

}  // namespace bh
