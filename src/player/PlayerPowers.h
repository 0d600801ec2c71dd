#pragma once
// The hero's powers as one value: the powered form, fire, bombs and the coin magnet, the rules
// by which pickups and empty gauges change them, and what a hit does to them. The Player
// component holds one (`Player::powers`) and registers its flags under their own names, so
// scene data may still set them. Pickups call the grants here instead of writing flags, which
// keeps the "one power ends the other" rules in one place.
namespace bh {

// What a hit does to the hero (see player/HitRule.h).
enum class HitOutcome {
  gameOver,  // the hero was in its normal form: it dies
  damaged,   // the powered hero takes the hit and blinks
  ignored,   // the powered hero is blinking already
};

struct PlayerPowers {
  bool unlimitedPower = false;  // the powered form: survives one hit and breaks bricks
  bool firePower = false;       // can throw fireballs
  bool boombPower = false;      // can drop bombs
  bool magnetActive = false;    // coins fly to the hero

  // The plain power-up: the powered form, which the bomb look would hide, so bombs end.
  void grantPower() {
    unlimitedPower = true;
    boombPower = false;
  }
  // The fire power-up: fire, and bombs end (one throw button at a time).
  void grantFire() {
    firePower = true;
    boombPower = false;
  }
  // The bomb power-up: bombs, and both fire and the powered form end.
  void grantBombs() {
    firePower = false;
    unlimitedPower = false;
    boombPower = true;
  }
  void grantMagnet() { magnetActive = true; }

  // An empty gauge ends its power; the blink's end ends the powered form.
  void endFire() { firePower = false; }
  void endBombs() { boombPower = false; }
  void endPoweredForm() { unlimitedPower = false; }

  // The hit rule's decision: the normal form dies, the powered form blinks, and a hero that is
  // blinking already shrugs the hit off.
  HitOutcome hit(bool blinking) const;
};

}  // namespace bh
