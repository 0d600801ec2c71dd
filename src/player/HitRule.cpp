#include "player/HitRule.h"

#include "engine/Scene.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"

namespace bh {

HitOutcome hitHero(Player& hero) {
  if (!hero.unlimitedPower) {
    hero.gameOver();
    return HitOutcome::gameOver;
  }
  if (hero.unkillable) return HitOutcome::ignored;
  // The hero's own skin draws the blink; a scene that keeps it elsewhere has one live skin.
  PlayerSkins* skins = hero.gameObject().getComponent<PlayerSkins>();
  if (!skins) skins = hero.scene().findObjectOfType<PlayerSkins>();
  if (skins) skins->damaged = true;
  return HitOutcome::damaged;
}

}  // namespace bh
