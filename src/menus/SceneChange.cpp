/*
 * Checks a build index against the list of built scenes before asking for the load, so an index
 * out of range becomes a log line and a false result.
 */
#include "menus/SceneChange.h"

#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace bh {

bool requestBuiltScene(const Component& from, int buildIndex) {
  Engine& engine = from.engine();
  // The size is cast to int to keep the comparison signed; with 4 scenes, indices 0 to 3 pass.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(engine.buildScenes().size())) {
    engine.log().engine("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                        std::to_string(engine.buildScenes().size()) + ")");
    return false;
  }
  from.loadScene(buildIndex);
  return true;
}

}  // namespace bh
