#pragma once
// The loaders as the fuzzers drive them: one input is one data file (a scene, a template, a
// Tiled map or a tileset) put into a scratch copy of the asset tree, then loaded as the game
// would load it. Shared by the libFuzzer targets (loaders_fuzzer.cpp) and the regression test
// that replays every input that ever crashed (fuzz_regressions_test.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace bh::fuzz {

enum class Kind { Scene, Template, Map, Tileset };

const char* kindName(Kind kind);  // "scene", "template", "map", "tileset"

struct Outcome {
  bool loaded = false;
  std::string error;  // why it was refused ("" when loaded)
  std::string file;   // the data file the input became, as messages name it
};

// Loads `size` bytes as a file of `kind`; a scene that loads also runs two frames.
Outcome loadOne(Kind kind, const uint8_t* data, size_t size);

}  // namespace bh::fuzz
