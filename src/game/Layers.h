#pragma once
// The physics layers the game logic fixes by number (every object is on one layer, 0-31; the
// layers a probe looks at are authored masks). Scene data puts objects on these numbers, so
// they never change; name them here instead of writing the numbers in code.
#include <array>

namespace bh::layer {

inline constexpr int solid = 8;          // solid level tiles; a bumped question block returns to it; a
                                         // one-way platform while it is solid
inline constexpr int hero = 9;           // the living hero
inline constexpr int levelExtraA = 10;   // authored level layers that the dead hero falls through
inline constexpr int brick = levelExtraA;  // bricks: solid for the hero and the walkers, but a sliding
                                          // shell tells them from walls (it pushes on and breaks them)
inline constexpr int enemy = 11;         // enemies (a woken shell returns to it)
inline constexpr int bumpedBlock = 12;   // a block for 0.05 s after a bump; a brick broken by impact
inline constexpr int deadlyZone = 14;    // below the level: kills the hero at once; pickups and walkers
                                         // touching it are removed after 0.5 s
inline constexpr int hazard = 15;        // damaging hazards: hurt the hero by the hit rule
inline constexpr int slidingShell = 16;  // a kicked, sliding shell
inline constexpr int levelExtraB = 17;   // authored level layer that the dead hero falls through
inline constexpr int bombBlast = 18;     // a bomb blast
inline constexpr int fireball = 19;      // a fireball
inline constexpr int deadHero = 20;      // the dead hero
inline constexpr int oneWayOpen = 21;    // a one-way platform while the hero may pass through it
inline constexpr int water = 22;         // water zones

// The level layers the dead hero falls through (besides the authored enemy, shell and
// power-up layers).
inline constexpr std::array<int, 3> deadHeroFallsThrough = {solid, levelExtraA, levelExtraB};

}  // namespace bh::layer
