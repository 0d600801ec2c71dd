#include "engine/BrowserSave.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bh::browsersave {

#ifdef __EMSCRIPTEN__
void changed() {
  EM_ASM({
    if (Module['brickhopSaveChanged']) Module['brickhopSaveChanged']();
  });
}

std::string takeProblem() {
  // 0: nothing to tell; 1: the browser refused for want of space; 2: another failure.
  const int problem = EM_ASM_INT({
    var p = Module['brickhopSaveProblem'] || 0;
    Module['brickhopSaveProblem'] = 0;
    return p;
  });
  if (problem == 1) return "the browser's storage for this site is full";
  if (problem) return "the browser did not keep the save's files";
  return "";
}
#else
void changed() {}
std::string takeProblem() { return ""; }
#endif

}  // namespace bh::browsersave
