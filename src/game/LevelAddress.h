#pragma once
// Where the player is in the game, as the saved progress keeps it: the level scene (its build
// index, "sceneLvl"), the start point inside it ("currentLevel", 0 to 4) and the level number
// the player sees ("currentLevelInGame", counting from 1).
//
// Every level scene but the game's last holds five levels, stacked 18 units apart with level 0
// on top, and level scenes follow each other in the build from index 1: level number n is
// start point (n - 1) % 5 of scene (n - 1) / 5 + 1.
#include <string>

namespace bh {

class Prefs;

struct LevelAddress {
  static constexpr int kLevelsPerScene = 5;
  static constexpr int kLevelSpacing = 18;  // units between the heights of two levels of a scene
  static constexpr const char* kSceneKey = "sceneLvl";
  static constexpr const char* kStartPointKey = "currentLevel";
  static constexpr const char* kNumberKey = "currentLevelInGame";

  int scene = 0;       // build index of the level scene
  int startPoint = 0;  // index of the level inside its scene
  int number = 0;      // level number shown to the player

  // The address of start point `startPoint` of level scene `scene` (build index 1 or more).
  static LevelAddress of(int scene, int startPoint);
  // As saved; keys never written read 0.
  static LevelAddress load(const Prefs& prefs);
  static int savedScene(const Prefs& prefs);
  static int savedStartPoint(const Prefs& prefs);
  // Writes "sceneLvl", "currentLevelInGame" and "currentLevel", in that order, as one batch.
  void save(Prefs& prefs) const;

  // The level after this one: the next start point of the same scene, and after a scene's
  // fifth level the first of the next scene; the number counts on by one.
  LevelAddress next() const;

  // The camera height of a level of a scene: start point n is n × -18 units.
  static float height(int startPoint) { return static_cast<float>(startPoint * -kLevelSpacing); }

  bool operator==(const LevelAddress&) const = default;
};

}  // namespace bh
