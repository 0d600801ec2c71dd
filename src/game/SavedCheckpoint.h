#pragma once
// Where a retry starts once the hero has passed a level's checkpoint, as the save keeps it: the
// spot ("xPosition", "yPosition": the hero's centre goes there), the level's coins when it was
// reached ("checkpointCoins") and the level it belongs to ("checkpointLevel": the
// "currentLevelInGame" of that moment). Nothing saved reads as the spot (0, 0), which no level
// uses: it is the left wall of the top band.
#include <optional>

namespace bh {

class Prefs;

struct SavedCheckpoint {
  static constexpr const char* kXKey = "xPosition";
  static constexpr const char* kYKey = "yPosition";
  static constexpr const char* kCoinsKey = "checkpointCoins";
  static constexpr const char* kLevelKey = "checkpointLevel";

  float x = 0;
  float y = 0;
  int coins = 0;
  int level = 0;

  // The checkpoint saved for level number `level` (as "currentLevelInGame" counts), if any: one
  // of another level, or none at all, reads as nothing.
  static std::optional<SavedCheckpoint> of(const Prefs& prefs, int level);
  // All four keys in one batch (inside a caller's batch, part of it).
  void save(Prefs& prefs) const;
  // Forgets it: the spot back to 0.0, the coins and level to 0, in the caller's batch if any.
  static void forget(Prefs& prefs);
};

}  // namespace bh
