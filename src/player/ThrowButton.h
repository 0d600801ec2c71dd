#pragma once
// The part the fire and the bomb buttons are made of. Each press of the button, or of its key
// (the fire or bomb action: E, K or the left Ctrl key, X and Y on a gamepad) in the frame the
// key goes down while the button is shown, throws one projectile from the hero, takes a share
// of the button's round gauge and locks the button for 0.5 s; the throw that empties the gauge
// ends the power. A button holds one, set up with what tells the two apart.
#include "engine/Component.h"
#include "engine/InputActions.h"
#include "player/PlayerPowers.h"

namespace bh {

class Image;
class Player;

namespace throwButton {
inline constexpr float kCooldown = 0.5f;  // seconds between two throws
}

enum class ThrowResult {
  coolingDown,  // nothing thrown: the last throw was less than 0.5 s ago, or there is no hero
  thrown,       // one projectile thrown; charge is left
  lastThrow,    // one projectile thrown, and the gauge is now empty: the power has ended
};

struct ThrowButton {
  // What tells the buttons apart.
  float share;                       // of the gauge, per throw
  Action action;                     // the key action that presses it
  void (PlayerPowers::*endPower)();  // what the throw that empties the gauge ends

  const Template* projectile = nullptr;
  Image* circle = nullptr;
  Player* player = nullptr;
  bool isCoolingDown = false;

  void start(Component& button);
  // The key press, in the frame it goes down.
  void update(Component& button);
  // One press: creates `projectile` at the hero, takes `share` from the gauge and schedules
  // the button's "endCooldown" after 0.5 s.
  ThrowResult press(Component& button);
  void endCooldown() { isCoolingDown = false; }
  void fill();
  void checkAuthoring(AuthoringCheck& check, const char* projectileField) const;
};

// The fields every throw button registers, the projectile under the button's own name for it.
template <class B>
void describeThrowButton(ClassBuilder<B>& c, ThrowButton B::*part, const char* projectileField,
                         const char* projectileMeaning, const char* circleMeaning) {
  c.field(projectileField, part, &ThrowButton::projectile, projectileMeaning)
      .field("circle", part, &ThrowButton::circle, circleMeaning)
      .state("player", part, &ThrowButton::player, "the hero, looked up at start")
      .state("isCoolingDown", part, &ThrowButton::isCoolingDown, "a throw happened less than 0.5 s ago");
}

}  // namespace bh
