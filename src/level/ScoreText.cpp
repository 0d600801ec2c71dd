#include "level/ScoreText.h"

#include <cstdlib>
#include <string>

namespace bh {

namespace {

// At least `digits` digits, zero-padded; longer numbers keep every digit.
std::string zeroPadded(int value, int digits) {
  std::string s = std::to_string(std::abs(static_cast<long long>(value)));
  if (static_cast<int>(s.size()) < digits) s.insert(0, digits - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

}  // namespace

void ScoreText::describe(ClassBuilder<ScoreText>& c) {
  c.field("scoreT", &ScoreText::scoreT)
      .field("coinT", &ScoreText::coinT)
      .field("totalScore", &ScoreText::totalScore)
      .field("score", &ScoreText::score)
      .field("coin", &ScoreText::coin)
      .field("minusTime", &ScoreText::minusTime)
      .field("coinSprite", &ScoreText::coinSprite)
      .field("coinSprites", &ScoreText::coinSprites)
      .field("c", &ScoreText::c)
      .field("i", &ScoreText::i)
      .field("anim", &ScoreText::anim)
      // Run-time state, readable by tests and replays.
      .field("tickInterval", &ScoreText::tickInterval_)
      .field("tickTimer", &ScoreText::tickTimer_)
      .op("spin", &ScoreText::spin);
}
BH_REGISTER_COMPONENT(ScoreText)

void ScoreText::start() { tickInterval_ = minusTime; }

void ScoreText::update() {
  if (coinT) coinT->text = zeroPadded(coin, 4);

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
    tickInterval_ = minusTime / (score * 4.0f);
    if (tickTimer_ > tickInterval_) {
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

  if (scoreT) scoreT->text = zeroPadded(totalScore, 6);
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
  if (anim) invoke("spin", c <= 20 ? 0.1f - 0.01f * c : 0.01f);
}

}  // namespace bh
