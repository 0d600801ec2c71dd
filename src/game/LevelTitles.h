#pragma once
// Each level's name and its one-line idea (the set piece it is built around), as the title
// card and the level grid show them. They live in the level scene file beside the levels they
// describe, a top-level key listing its five levels in order:
//
//   "levels": [{"name": "FIRST STEPS", "idea": "STOMP A MUSHROOM, HOP A PIT"}, ...]
//
// The menu reads that key alone, without loading the level scenes, and the scene loader checks
// it whenever the scene loads. A scene file without the key (an example, an older file) reads
// as "LEVEL n" with no idea.
#include <string>
#include <vector>

#include "engine/Registry.h"

namespace bh {

class Engine;

struct LevelTitle {
  std::string name;
  std::string idea;  // empty: none given
};

struct LevelTitles {
  static constexpr const char* kKey = "levels";
  // A name fits the title card's big line and the level grid's name line at a phone's size.
  static constexpr std::size_t kMaxName = 16;
  // An idea fits the title card in two lines of this many characters, broken between words.
  static constexpr std::size_t kIdeaLine = 28;
  static constexpr int kIdeaLines = 2;

  // What is wrong with a scene's "levels" value, or empty when it is fine.
  static std::string check(const Json& value);
  // The titles a scene file lists (none for a file without the key). On a file that cannot be
  // read or a key that fails the check: none, with `error` naming the file and the fault.
  static std::vector<LevelTitle> read(const std::string& assetRoot, const std::string& scenePath, std::string* error);
  // The five titles of the build's level scene `buildIndex`, with "LEVEL n" standing in for
  // any level its file does not name (n the level's number in the game); for a scene outside
  // the build, five empty ones. An unreadable file is logged and named in `error` when given.
  static std::vector<LevelTitle> ofScene(Engine& engine, int buildIndex, std::string* error = nullptr);
  // The idea broken between words into lines of at most kIdeaLine characters.
  static std::vector<std::string> ideaLines(const std::string& idea);
  // The same lines joined by line breaks, as a label draws them.
  static std::string ideaText(const std::string& idea);
};

}  // namespace bh
