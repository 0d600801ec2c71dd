// libFuzzer entry for one loader; built four times (BRICKHOP_FUZZ_KIND names the loader).
// tests/fuzz/run_fuzz.sh runs them; docs/reliability.md tells how to run them longer.
#include <cstdlib>

#include "fuzz/fuzz_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bh::fuzz::Outcome out = bh::fuzz::loadOne(static_cast<bh::fuzz::Kind>(BRICKHOP_FUZZ_KIND), data, size);
  // A refusal must say which file it refuses: a message without it is a finding too.
  if (!out.loaded && out.error.find(out.file) == std::string::npos && out.error.find("fuzz") == std::string::npos)
    std::abort();
  return 0;
}
