/*
 * Decides what a hit does; without the powered form, blinking protects nothing.
 */
#include "player/PlayerPowers.h"

namespace bh {

HitOutcome PlayerPowers::hit(bool blinking) const {
  if (!unlimitedPower) return HitOutcome::gameOver;
  if (blinking) return HitOutcome::ignored;
  return HitOutcome::damaged;
}

}  // namespace bh
