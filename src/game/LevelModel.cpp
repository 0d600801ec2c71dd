/*
 * Keeps the installed reader in a function-local static, so it can be installed during start-up
 * whichever source file initialises first.
 */
#include "game/LevelModel.h"

namespace bh {

namespace {
LevelModelReader& reader() {
  static LevelModelReader installed = nullptr;
  return installed;
}
}  // namespace

LevelModel levelModel(const Scene& scene) { return reader() ? reader()(scene) : LevelModel{}; }

bool installLevelModelReader(LevelModelReader r) {
  reader() = r;
  return true;
}

}  // namespace bh
