#pragma once
// The rules every enemy keeps towards the hero and the hero's weapons, written once: what a
// contact is (the deadly zone, a fireball, a bomb blast, a kicked shell), the stomp test, the
// hero's bounce off an enemy, the knock-off push, the dying look and the enemy's own sounds
// (facing and turns are in Facing.h). Each enemy class decides which of them apply to it and
// in what order; its own differences stay in its own code.
#include "engine/Component.h"

namespace bh {

class Collider2D;
class Player;
class Rigidbody2D;
class SpriteRenderer;

namespace enemy {
inline constexpr float kHeroBounce = 10;        // upward impulse on the hero after a stomp or a bounce
inline constexpr float kKnockSide = 5;          // sideways part of the knock-off push
inline constexpr float kKnockUp = 6;            // upward part of the knock-off push
inline constexpr float kSpinDegrees = -270;     // per second, while knocked off
inline constexpr float kFadeRate = 3;           // dying fade: alpha lerps to 0 by 3 × frame time
inline constexpr float kRemoveAfterDeadlyZone = 0.5f;
}  // namespace enemy

// The points an enemy's death earns and the picture its sign shows (0: 50, 1: 100, 2: 150,
// 3: 250).
struct EnemyScore {
  int points;
  int signIndex;
};

// What began touching an enemy, by the other object's layer or component. A contact counts
// whether it is a trigger or a solid one: fireballs are solid balls, blasts and zones triggers.
enum class EnemyContact { other, deadlyZone, fireball, bombBlast, slidingShell };
EnemyContact contactWith(const GameObject& other);

// The hero falls faster than `speed` (a negative vertical velocity, units/s).
bool heroFalling(const Player& hero, float speed);
// The hero's position is higher than the enemy's.
bool heroAbove(const Player& hero, const Component& enemy);
// The stomp test: the hero, found by the enemy's hero probe (`touching`), falls faster than
// `speed` and is higher than the enemy. False with no hero.
bool heroStomps(const Player* hero, const Component& enemy, bool touching, float speed);
// The hero's vertical velocity is zeroed and it gets the upward bounce (`impulse`).
void bounceHero(Player& hero, float impulse = enemy::kHeroBounce);
// Distance from the hero to the enemy, in x and y.
float distanceToHero(const Player& hero, const Component& enemy);

// Knock-off side: -1 or +1 with equal chance (an integer drawn from {-1, 0}; 0 gives +1).
int drawKnockDirection(const Component& enemy);
// Stops the body and pushes it with `impulse`.
void pushBody(Rigidbody2D* rb, Vec2 impulse);

// The death of an enemy that scores: points and sign 2 units above it, `body` (when given) made
// a trigger, the object removed `removeAfter` seconds later.
void scoreAndRemove(Component& self, const Template* sign, EnemyScore score, Collider2D* body, float removeAfter);

// The dying look: the picture `dead` shown white, fading towards alpha 0.
void showDying(SpriteRenderer* display, const Sprite& dead, float dt);
// The tint white, its alpha lerped towards 0 by `rate` x `dt`.
void fadeWhite(SpriteRenderer* display, float rate, float dt);
// The knock-off spin, about z.
void spinDying(Transform& t, float dt);

// Creates `effect` (when given) at `at`, with no rotation.
void spawnEffect(const Component& enemy, const Template* effect, Vec3 at);
// A fireball that does the enemy no harm: `effect` where it struck, and the fireball used up.
void clangOff(const Component& enemy, const Template* effect, GameObject& fireball);
// Moves the object by `delta` along its own axes (a mirrored or turned object goes its way).
void moveAlongOwnAxes(Transform& t, Vec2 delta);
// The world direction of a transform's own y axis, of length 1.
Vec2 upOf(const Transform& t);
// Plays `clip` (when given) on the enemy's own AudioSource (when it has one).
void playOwnClip(const Component& enemy, const AudioClip& clip);

}  // namespace bh
