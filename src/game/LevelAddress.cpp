#include "game/LevelAddress.h"

#include "engine/Prefs.h"

namespace bh {

LevelAddress LevelAddress::of(int scene, int startPoint) {
  return {scene, startPoint, (scene - 1) * kLevelsPerScene + startPoint + 1};
}

LevelAddress LevelAddress::load(const Prefs& prefs) {
  return {savedScene(prefs), savedStartPoint(prefs), prefs.getInt(kNumberKey)};
}

int LevelAddress::savedScene(const Prefs& prefs) { return prefs.getInt(kSceneKey); }

int LevelAddress::savedStartPoint(const Prefs& prefs) { return prefs.getInt(kStartPointKey); }

void LevelAddress::save(Prefs& prefs) const {
  // Whole or not at all: a crash between the keys would send the player to a level whose
  // number is another's. Inside a caller's batch, part of that batch.
  auto saving = prefs.batch();
  prefs.setInt(kSceneKey, scene);
  prefs.setInt(kNumberKey, number);
  prefs.setInt(kStartPointKey, startPoint);
}

LevelAddress LevelAddress::next() const {
  if (startPoint < kLevelsPerScene - 1) return {scene, startPoint + 1, number + 1};
  return {scene + 1, 0, number + 1};
}

}  // namespace bh
