#include "game/SavedCheckpoint.h"

#include <cmath>

#include "engine/Prefs.h"

namespace bh {

std::optional<SavedCheckpoint> SavedCheckpoint::of(const Prefs& prefs, int level) {
  SavedCheckpoint c{prefs.getFloat(kXKey), prefs.getFloat(kYKey), prefs.getInt(kCoinsKey), prefs.getInt(kLevelKey)};
  if (c.x == 0 && c.y == 0) return std::nullopt;
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || c.level != level) return std::nullopt;
  return c;
}

void SavedCheckpoint::save(Prefs& prefs) const {
  // Whole or not at all: a spot without its coins would start the retry with a count that was
  // never the player's.
  auto saving = prefs.batch();
  prefs.setFloat(kXKey, x);
  prefs.setFloat(kYKey, y);
  prefs.setInt(kCoinsKey, coins);
  prefs.setInt(kLevelKey, level);
}

void SavedCheckpoint::forget(Prefs& prefs) {
  auto saving = prefs.batch();
  prefs.setFloat(kXKey, 0.0f);
  prefs.setFloat(kYKey, 0.0f);
  prefs.setInt(kCoinsKey, 0);
  prefs.setInt(kLevelKey, 0);
}

}  // namespace bh
