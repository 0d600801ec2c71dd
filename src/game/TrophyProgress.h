#pragma once
// Saved progress of the trophies hidden in the levels: trophy n is won once its key holds its
// won value. The trophies themselves, the menu's shelf and the game-complete totals read it.
#include <string>

#include "engine/Prefs.h"

namespace bh {

inline std::string trophyKey(int n) { return "trS" + std::to_string(n); }
inline std::string trophyWonValue(int n) { return "tr" + std::to_string(n); }
inline bool trophyWon(const Prefs& prefs, int n) { return prefs.getString(trophyKey(n)) == trophyWonValue(n); }

}  // namespace bh
