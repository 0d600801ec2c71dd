#pragma once
// Draws the hero: picks the sprite for the movement phase from the selected skin, plays the
// idle, run and swim sequences at their own paces, switches between the normal, powered and
// bomb looks, and runs the blink after a hit on a powered hero.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"
#include "player/PlayerLife.h"

namespace bh {

class Player;

enum class PlayerPhase { idle = 0, run = 1, jump = 2, fall = 3, swimming = 4, swimmingIdle = 5, gameOver = 6 };
BH_ENUM_NAMES(PlayerPhase, "idle", "run", "jump", "fall", "swimming", "swimmingIdle", "gameOver")

// One selectable character: a sprite set per look. Each powered and bomb sequence has at least
// as many frames as the normal one (frame counters wrap at the normal length).
struct skin {
  static constexpr const char* kRecordName = "skin";
  std::vector<Sprite> idle, idlePowered, idleBoomb;
  std::vector<Sprite> run, runPowered, runBoomb;
  Sprite jump, jumpPowered, jumpBoomb;
  Sprite fall, fallPowered, fallBoomb;
  std::vector<Sprite> swimming, swimmingPowered, swimmingBoomb;
  Sprite swimmingIdle, swimmingIdlePowered, swimmingIdleBoomb;
  static void describe(RecordBuilder<skin>& r);
};

class PlayerSkins : public Component {
  BH_COMPONENT(PlayerSkins)
 public:
  std::vector<skin> playerCharacetrs;
  int characterNumber = 0;
  float idleTime = 0;
  float runTime = 0;
  float swimmingTime = 0;
  PlayerPhase playerPhase = PlayerPhase::idle;
  SpriteRenderer* playerSprite = nullptr;
  bool powerUp = false;
  bool powerUpBoomb = false;
  bool damaged = false;

  void idle();
  void run();
  void jump();
  void fall();
  void swim();
  void swimIdle();
  void setTime();
  void fireFalse();
  void boombFalse();
  void blink();  // one blink step; scheduled on itself

  void start() override;
  void update() override;

 private:
  void stepSequence(float& timer, float frameTime, int& frame, const std::vector<Sprite>& normal,
                    const std::vector<Sprite>& look);
  const skin* current() const;
  void show(const Sprite& s);
  Player* player_ = nullptr;
  float idleTimer_ = 0, runTimer_ = 0, swimTimer_ = 0;
  int idleFrame_ = 0, runFrame_ = 0, swimFrame_ = 0;
  HeroBlink blink_;
};

}  // namespace bh
