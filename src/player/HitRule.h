#pragma once
// The hit rule: what happens when anything hurts the hero. Every enemy and hazard calls this
// one function instead of testing the hero's power flags itself:
//
//   if (touchedHero && !hasHit) { hitHero(*player_); hasHit = true; }
//
// A hero in its normal form dies (`Player::gameOver`, which itself does nothing while the hero
// is `immortal` or blinking). A powered hero that is not blinking takes the hit: its skin's
// `damaged` starts the 2.8 s blink, during which it is `unkillable`, and at the blink's end it
// is back in its normal form. A blinking hero shrugs the hit off. The deadly zone below the
// level is no hit: it calls `gameOver` directly and kills even a blinking hero. The decision
// itself is the powers value's (`PlayerPowers::hit`); this applies it to the hero.
#include "player/PlayerPowers.h"

namespace bh {

class Player;

HitOutcome hitHero(Player& hero);

}  // namespace bh
