#pragma once
// The level as anyone in it may ask about it: its score, its coins and how far it has gone.
// The level flow keeps these in its own components (the counters, the manager, the flag, the
// hero), so the model is read from them when asked: what a scene file or a replay sets there
// is what the model says. The level layer installs the reader; with none installed (a scene
// without the level layer) the level is simply in play.
namespace bh {

class Component;
class Scene;

enum class LevelState { playing, flagReached, heroDead };

struct LevelModel {
  int score = 0;  // shown and still running up
  int coins = 0;  // taken in this level, not yet banked
  LevelState state = LevelState::playing;
  bool introWalk = false;       // the opening walk drives the hero
  bool controlsLocked = false;  // the level is finished: left, right and jump do nothing
  const Component* flag = nullptr;  // the flag of the level in play, once it is live
  // The walls that chase the hero stop when this holds.
  bool completed() const { return controlsLocked || state == LevelState::flagReached; }
};

using LevelModelReader = LevelModel (*)(const Scene&);

LevelModel levelModel(const Scene& scene);
// Returns true, so the reader can be installed from a namespace-scope initialiser.
bool installLevelModelReader(LevelModelReader reader);

}  // namespace bh
