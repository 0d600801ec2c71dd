#pragma once
// What the four walking enemies (Enemy1, Enemy3, Enemy9, Enemy11) share, as a part each of them
// holds beside its probe set: the walk and its turns, the walk animation, the start that mirrors
// an enemy authored facing left, the death with its points and sign, the knock-off push and the
// reactions to the hero's weapons. The classes call these steps in their own order and keep
// their differences (which steps apply, thresholds, points, guards) in their own code.
//
// "Alive" is `speed` != 0: a death sets it to 0, so an enemy authored with speed 0 is inert.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "enemies/EnemyContract.h"
#include "enemies/EnemyProbes.h"

namespace bh {

class Player;

struct Walker {
  static constexpr float kRemoveAfterDeath = 1.6f;

  // Authored.
  float speed = 0;        // horizontal velocity, units/s; its sign is the direction; 0: dead (or inert)
  bool faceRight = false; // facing; the authored speed and offsets describe the right-facing enemy
  float time = 0;         // seconds between walk frames
  std::vector<Sprite> sprites;
  Sprite spriteGameOver;
  const Template* scoreS = nullptr;
  AudioClip stompSound;   // played on the enemy's own AudioSource when the hero lands on it
  AudioClip knockSound;   // ... when it is knocked off

  // Run-time.
  SpriteRenderer* spriteRenderer = nullptr;
  Rigidbody2D* rb = nullptr;
  Player* player = nullptr;
  int frameIndex = 0;
  int knockDirection = 0;
  bool isDying = false;
  bool isKnockedOff = false;
  float heldGravityScale = 0;  // the body's own gravity scale, given back when a push ends the hold
  bool isHeldStill = false;

  bool alive() const { return speed != 0; }

  // What every walker needs: walk frames, a dying picture and its points sign.
  void checkAuthoring(AuthoringCheck& check) const;

  // Start: its display, body and the hero; the first walk frame; an enemy authored facing left
  // is set facing right and turned, so that it ends up mirrored with its speed and offsets;
  // then a first look around (the probes), for the first step to act on.
  void start(Component& self, EnemyProbes& probes);
  // Whether a walker still turns once it has been knocked off.
  enum class Turns { always, notOnceKnockedOff };
  // The start of every step: drive at `speed` (keeping the vertical velocity) until it dies;
  // while dying show the dying picture and fade; while knocked off spin; then turn at a wall or
  // an enemy ahead, or where there is no ground ahead while standing (vertical velocity exactly
  // 0: a falling walker does not turn for lack of ground).
  void walkAndTurn(Component& self, EnemyProbes& probes, float dt, Turns turns);
  // Reverses the walk, mirrors the probes that look ahead and the object.
  void turnAround(Component& self, EnemyProbes& probes);

  // The hero falls on it: alive, touching, the hero falling faster than `fallSpeed`.
  bool heroFallsOn(const EnemyProbes& probes, float fallSpeed) const;
  // A stomp: the hero falls on it and is higher than the enemy.
  bool heroStomps(const Component& self, const EnemyProbes& probes, float fallSpeed) const;
  // The hero bounces off it (with the stomp sound).
  void bounceHero(const Component& self);
  // The hit rule on the hero.
  void hurtHero();

  // The death: the points with their sign, dying (speed 0), `body` made a trigger, removal
  // 1.6 s later. False, doing nothing, when it has died already.
  bool die(Component& self, EnemyScore score, Collider2D* body);
  // The knock-off of the walkers that have a once-only guard: guard, `enemyDeath`, push.
  template <class Death>
  void knockOff(Component& self, Death&& enemyDeath) {
    if (isKnockedOff) return;
    isKnockedOff = true;
    enemyDeath();
    knockPush(self);
  }
  // A stomped walker stops where it was stomped while it fades: its body, a trigger now, would
  // otherwise slide on at its walking speed and sink through the floor.
  void holdStill();
  // The push to a random side, (±5, 6), with the knock-off sound.
  void knockPush(Component& self);
  // Stops the body and pushes it (with the knock-off sound); a body held still falls again.
  void push(Component& self, Vec2 impulse);

  // One step of the walk animation, scheduled again after `time`; none once it is dead.
  void nextFrame(Component& self);

  // A contact begins, as most walkers meet it: the deadly zone removes a living walker 0.5 s
  // later (no points); a fireball knocks a living one off and is used up (a dying one lets it
  // pass); a bomb blast knocks a living one off; a kicked shell running into it (`solid`
  // contact) knocks it off.
  template <class Knock>
  void onContact(Component& self, GameObject& other, bool solid, Knock&& knockOff) {
    switch (contactWith(other)) {
      case EnemyContact::deadlyZone:
        if (alive()) self.destroy(&self.gameObject(), enemy::kRemoveAfterDeadlyZone);
        break;
      case EnemyContact::fireball:
        if (!alive()) break;
        knockOff();
        self.destroy(&other);
        break;
      case EnemyContact::bombBlast:
        if (alive()) knockOff();
        break;
      case EnemyContact::slidingShell:
        if (solid) knockOff();
        break;
      case EnemyContact::other: break;
    }
  }
};

// What every walker class declares besides its own steps: its start, its contact hooks (either
// kind of contact goes to its `onContact`, with `solid` telling a collision from a trigger),
// its load check and the operations the registry names. Each class defines `enemyDeath`,
// `start`, `knockOff` and `onContact` in its own file.
#define BH_WALKER_HOOKS                                                                     \
 public:                                                                                     \
  void enemyDeath();                                                                         \
  void nextFrame() { walk.nextFrame(*this); }                                                \
  void start() override;                                                                     \
  void onTriggerEnter(Collider2D& other) override { onContact(other.gameObject(), false); }  \
  void onCollisionEnter(const Collision2D& c) override { onContact(*c.gameObject, true); }   \
  void checkAuthoring(AuthoringCheck& check) const override { walk.checkAuthoring(check); }  \
                                                                                             \
 private:                                                                                    \
  void knockOff();                                                                           \
  void onContact(GameObject& other, bool solid);                                             \
                                                                                             \
 public:

// Registration of the walker's fields under the names every walker class uses, with the
// class's own fields listed where they belong: `afterDyingPicture` and `afterScoreSign` add
// them (the scorpion look of Enemy1, the hit effect of Enemy3 and Enemy9).
template <class C>
void describeWalker(ClassBuilder<C>& c, Walker C::*w, EnemyProbes C::*p, const std::function<void()>& afterDyingPicture = {},
                    const std::function<void()>& afterScoreSign = {}) {
  c.state("spriteRenderer", w, &Walker::spriteRenderer, "its own sprite display, taken at start")
      .state("rb", w, &Walker::rb, "its own body, taken at start")
      .field("speed", w, &Walker::speed,
             "walking velocity along x, units/s, for the right-facing enemy; its sign is the direction; 0 means "
             "dead (an enemy authored with 0 is inert)");
  describeProbeRadiiAndLayer(c, p);
  describeProbeMasksAndOffsets(c, p);
  c.state("isEnemyAhead", p, &EnemyProbes::enemyAhead, "the enemy-ahead probe found another enemy")
      .state("isBlockHit", p, &EnemyProbes::blockHit, "the bumped-block probe found a block being bumped")
      .state("isPlayerTouching", p, &EnemyProbes::hero, "the hero probe found the hero")
      .state("isInDeathZone", p, &EnemyProbes::deathZone, "the death-zone probe found a death zone")
      .state("isTouchingWall", p, &EnemyProbes::wall, "the wall probe found a wall")
      .state("isGroundAhead", p, &EnemyProbes::groundAhead, "the ground-ahead probe found ground")
      .field("faceRight", w, &Walker::faceRight,
             "facing; false: at start it turns round (speed and the forward offsets negated, mirrored)")
      .field("time", w, &Walker::time, "seconds between two walk frames")
      .field("sprites", w, &Walker::sprites, "walk frames")
      .field("spriteGameOver", w, &Walker::spriteGameOver, "picture shown while dying");
  if (afterDyingPicture) afterDyingPicture();
  c.state("player", w, &Walker::player, "the hero, looked up at start")
      .state("frameIndex", w, &Walker::frameIndex, "walk frame shown")
      .state("knockDirection", w, &Walker::knockDirection, "side of the knock-off push, -1 or +1 (0 before one)")
      .field("scoreS", w, &Walker::scoreS, "template of the points sign created 2 units above it at death");
  if (afterScoreSign) afterScoreSign();
  c.state("isDying", w, &Walker::isDying, "enemyDeath has run: harmless, fading, removed 1.6 s later")
      .state("isKnockedOff", w, &Walker::isKnockedOff, "it has been knocked off: spinning and pushed")
      .field("stompSound", w, &Walker::stompSound, "sound played when the hero lands on it (optional)")
      .field("knockSound", w, &Walker::knockSound, "sound played when it is knocked off (optional)")
      .op("nextFrame", &C::nextFrame, "one step of the walk animation (scheduled on itself every `time` seconds)")
      .op("enemyDeath", &C::enemyDeath, "its death: points, sign, dying; does nothing the second time");
}

}  // namespace bh
