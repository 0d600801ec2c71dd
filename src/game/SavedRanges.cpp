#include "game/SavedRanges.h"

#include <climits>

#include "engine/ValueLimits.h"
#include "game/BonusItems.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"

namespace bh {

const ValueLimits& savedRanges() {
  static const ValueLimits ranges = [] {
    ValueLimits r;
    r.set("coins", 0, kMostCoinsSaved);
    // The highest level number whose flag was reached; 0 before the first.
    r.set("completedLevels", 0, kLevelsInGame);
    // The level to play: its scene's build index (0 before any level was chosen), its start
    // point in that scene and the number the player sees (from 1 once chosen).
    r.set(LevelAddress::kSceneKey, 0, kLevelsInGame / LevelAddress::kLevelsPerScene);
    r.set(LevelAddress::kStartPointKey, 0, LevelAddress::kLevelsPerScene - 1);
    r.set(LevelAddress::kNumberKey, 0, kLevelsInGame);
    // A checkpoint's coins (a level's count, banked later) and its level number (0: none).
    r.set(SavedCheckpoint::kCoinsKey, 0, kMostCoinsSaved);
    r.set(SavedCheckpoint::kLevelKey, 0, kLevelsInGame);
    // Retries until the next advertisement: counts down from 3 (absent reads 0).
    r.set("d", 0, 3);
    // Bonus items bought and not yet spent.
    for (const char* key : bonus::kCountKeys) r.set(key, 0, INT_MAX);
    return r;
  }();
  return ranges;
}

}  // namespace bh
