#pragma once
// The range of every saved number the game keeps, for reading a save (ValueLimits): a value
// outside it (a hand-edited or damaged save) is taken as the nearest end. The settings are
// not here: each is checked where it is read and falls back to its default (Settings.h).
namespace bh {

class ValueLimits;

// Levels in the game: eight level scenes of five.
inline constexpr int kLevelsInGame = 40;
// The menu shows and caps the coins at 99999, but levels played one after another bank on
// top of that before the menu is seen again; the bound leaves room for it and keeps every sum
// the game makes with coins far inside an int.
inline constexpr int kMostCoinsSaved = 9999999;

const ValueLimits& savedRanges();

}  // namespace bh
