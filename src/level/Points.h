#pragma once
// The floating sign that shows points earned somewhere in the level: created 2 units above the
// place of an award, its `i` picking the amount's picture (0: 50, 1: 100, 2: 150, 3: 250).
// It answers the awards of the level's events (game/LevelEvents.h) right after the counter.
namespace bh {

inline constexpr float kPointsSignHeight = 2;

}  // namespace bh
