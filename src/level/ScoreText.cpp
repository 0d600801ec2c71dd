/*
 * Counts a level's coins and points and animates them. Listeners add earned points to `score` and
 * coins to `coin` and `c`; each frame, update moves `score` over into `totalScore` in small steps
 * and starts the icon's spin, which then keeps rescheduling itself until `c` is used up. Until the
 * run-up is done the true score is `totalScore` plus `score`, the sum other readers have to take.
 */
#include "level/ScoreText.h"

#include "engine/Registry.h"

#include <cstdlib>
#include <string>

#include "game/LevelEvents.h"
#include "engine/Scene.h"

namespace bh {

// The digits exclude the sign and longer numbers are not cut: (7, 4) gives "0007", (-42, 4) gives
// "-0042". Widening to long long first lets the lowest int be negated without overflow.
std::string ScoreText::padded(int value, int digits) {
  std::string s = std::to_string(std::abs(static_cast<long long>(value)));
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

void ScoreText::describe(ClassBuilder<ScoreText>& c) {
  c.summary("The level's coin count and score: shows them zero-padded, runs earned points up into the score and "
            "spins the coin icon once per coin.")
      .field("scoreT", &ScoreText::scoreT, "label that shows totalScore (6 digits at least)")
      .field("coinT", &ScoreText::coinT, "label that shows coin (4 digits at least)")
      .state("totalScore", &ScoreText::totalScore, "score shown to the player")
      .state("score", &ScoreText::score, "points earned and not yet run up into totalScore")
      .state("coin", &ScoreText::coin, "coins collected in this level; the flag banks them into \"coins\"")
      .field("minusTime", &ScoreText::minusTime, "pace of the score run-up, seconds (the step interval is minusTime / (4 × score))")
      .field("coinSprite", &ScoreText::coinSprite, "the coin icon next to the coin count")
      .field("coinSprites", &ScoreText::coinSprites, "frames of one turn of the coin icon")
      .state("c", &ScoreText::c, "coin-icon turns still to play (one per collected coin)")
      .state("i", &ScoreText::i, "coin-icon frame shown")
      .state("anim", &ScoreText::anim, "the coin icon is turning")
      .state("tickInterval", &ScoreText::tickInterval_, "current run-up step interval, seconds")
      .state("tickTimer", &ScoreText::tickTimer_, "seconds gathered towards the next run-up step")
      .op("spin", &ScoreText::spin, "one coin-icon step (scheduled on itself, faster while many turns are pending)");
}
BH_REGISTER_COMPONENT(ScoreText)

// The counter in play at the moment of the award takes it (a scene has one; none, no score).
namespace {
void addPoints(Scene& scene, const Award& award) {
  if (auto* counter = scene.findObjectOfType<ScoreText>()) counter->score += award.points;
}
void countCoin(Scene& scene, const CoinCounted&) {
  auto* counter = scene.findObjectOfType<ScoreText>();
  if (!counter) return;
  counter->coin += 1;
  // Counted apart from `coin`, because the icon uses this one up.
  counter->c += 1;
  counter->score += 10;
}
const bool kCounts[] = {
    listen<EnemyDefeated>(Listener::counters, [](Scene& s, const EnemyDefeated& e) { addPoints(s, e.award); }),
    listen<PowerUpTaken>(Listener::counters, [](Scene& s, const PowerUpTaken& e) { addPoints(s, e.award); }),
    listen<BrickBroken>(Listener::counters, [](Scene& s, const BrickBroken& e) { addPoints(s, e.award); }),
    listen<CoinCounted>(Listener::counters, countCoin),
};
}  // namespace

void ScoreText::start() { tickInterval_ = minusTime; }

void ScoreText::update() {
  if (coinT) coinT->text = padded(coin, 4);

  // A running spin picks up new turns by itself; starting a second chain would step the icon twice
  // as often.
  if (c > 0 && !anim) {
    anim = true;
    spin();
  }

  // Run-up: the interval shrinks with the points still to move, and the timer is kept after a
  // move, so a large award pours in every frame and slows to a trickle near the end.
  if (score <= 0) {
    tickTimer_ = 0;
    score = 0;
  } else {
    // With `minusTime` 1, 100 points give a step interval of 0.0025 s and the last point 0.25 s.
    tickInterval_ = minusTime / (score * 4.0f);
    if (tickTimer_ > tickInterval_) {
      // 120 points move as 50, 50 and then 20 single ones, so a step never takes `score` below 0.
      int step = score >= 50 ? 50 : 1;
      totalScore += step;
      score -= step;
      if (score <= 0) {
        tickTimer_ = 0;
        score = 0;
      }
    } else {
      tickTimer_ += time().deltaTime();
    }
  }

  if (scoreT) scoreT->text = padded(totalScore, 6);
}

void ScoreText::spin() {
  if (c <= 0) {
    c = 0;
    anim = false;
    return;
  }
  if (i < static_cast<int>(coinSprites.size()) - 1) {
    ++i;
  } else {
    --c;  // one full turn shown
    i = 0;
  }
  if (coinSprite && i >= 0 && i < static_cast<int>(coinSprites.size())) coinSprite->sprite = coinSprites[i];
  // The last turn leaves `c` at 0 and schedules one more call 0.1 s later; that call clears
  // `anim`, unless a new coin has come in meanwhile.
  if (anim) invoke("spin", c <= 20 ? 0.1f - 0.01f * c : 0.01f);
}

}  // namespace bh
