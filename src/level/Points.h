#pragma once
// Points earned somewhere in the level: added to the score counter (looked up at that moment,
// as the counter may be the only one in the scene) and shown by a floating sign 2 units above
// the place, whose `i` picks the amount's picture (0: 50, 1: 100, 2: 150, 3: 250).
namespace bh {

class Component;
class ScoreText;
class Template;

inline constexpr float kPointsSignHeight = 2;

// Adds `points` to the score (keeping the counter in `scoreText`) and creates `sign` (if any)
// 2 units above `where`, showing picture `signIndex`.
void earnPoints(const Component& where, ScoreText*& scoreText, const Template* sign, int points, int signIndex);

}  // namespace bh
