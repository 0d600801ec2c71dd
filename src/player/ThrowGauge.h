#pragma once
// The rules the fire and bomb powers share. Each press of a throw button throws one projectile
// from the hero, takes a share of the button's round gauge, and locks the button for 0.5 s; the
// power ends when the gauge is empty. The keyboard and gamepads throw too (the fire and bomb
// actions: E, K or the left Ctrl key, X and Y), in the frame the key goes down, while the
// button is shown. The thrown
// fireball and bomb start and fly alike.
#include "engine/InputActions.h"

namespace bh {

class Component;
class Image;
class Input;
class Player;
class Rigidbody2D;
class Template;

namespace throwGauge {
inline constexpr float kCooldown = 0.5f;  // seconds between two throws
}

enum class ThrowResult {
  coolingDown,  // nothing thrown: the last throw was less than 0.5 s ago
  thrown,       // one projectile thrown; charge is left
  lastThrow,    // one projectile thrown, and the gauge is now empty: the power ends
};

// One press: creates `projectile` at the hero, takes `share` from the gauge `circle` and
// schedules `button`'s "endCooldown" after 0.5 s. No hero: nothing is thrown.
ThrowResult throwFromGauge(Component& button, bool& isCoolingDown, const Template* projectile, const Player* hero,
                           Image* circle, float share);

// The keyboard's throw keys went down this frame.
bool throwKeyPressed(const Input& input, Action throwAction);

// What a thrown fireball or bomb takes from the hero as it starts: its own body, the hero, the
// hero's facing (`dir`) and horizontal velocity (`extraSpeed`), and an upward kick of 2.
void launchFromHero(Component& projectile, Rigidbody2D*& rb, Player*& hero, float& dir, float& extraSpeed);
// The first part of its every frame: the spin (`speedRot` degrees per frame, so it follows the
// frame rate) and the horizontal velocity `extraSpeed` + `dir` x `speed`, the fall left as it is.
void flyStep(Component& projectile, Rigidbody2D* rb, float speedRot, float extraSpeed, float dir, float speed);

}  // namespace bh
