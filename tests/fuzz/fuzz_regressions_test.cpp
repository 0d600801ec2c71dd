// Every input that ever made a loader fuzzer fail stays here as a case (tests/fuzz/regressions/
// KIND/): the game loads it or refuses it with a message naming the file, and nothing breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Scene.h"
#include "fuzz/fuzz_loaders.h"

namespace bh::fuzz {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputLoadsOrIsRefusedWithTheFileNamed) {
  const fs::path dir = fs::path(__FILE__).parent_path() / "regressions";
  int cases = 0;
  for (Kind kind : {Kind::Scene, Kind::Template, Kind::Map, Kind::Tileset}) {
    if (!fs::is_directory(dir / kindName(kind))) continue;
    for (const auto& e : fs::directory_iterator(dir / kindName(kind))) {
      if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
      SCOPED_TRACE(e.path().string());
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes(std::istreambuf_iterator<char>(in), {});
      Outcome out = loadOne(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      if (!out.loaded) {
        EXPECT_NE(out.error.find("fuzz"), std::string::npos) << out.error;
      }
      ++cases;
    }
  }
  EXPECT_GT(cases, 0) << "the kept inputs are missing from " << dir;
}

}  // namespace
}  // namespace bh::fuzz
