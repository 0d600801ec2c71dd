/*
 * Calls the page's brickhopSaveChanged hook if one is installed; without Emscripten it does
 * nothing.
 */
#include "engine/BrowserSave.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace bh::browsersave {

void changed() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module['brickhopSaveChanged']) Module['brickhopSaveChanged']();
  });
#endif
}

}  // namespace bh::browsersave
