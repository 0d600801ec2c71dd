#pragma once
// The windowed run in the browser: the page's animation frames call its step until it says
// the run is over, then its finish (the end state, the replay's verdict), and the program
// exits with finish's status. Also what the page asks of the running game (web/boot.js, the
// browser tests). Only the WebAssembly build has it.
#include <functional>

namespace bh {

class Engine;

// Returns at once: main() ends and the browser calls `step` once per animation frame. The
// two functions own what the run needs; `step`'s is let go first, then `finish`'s (the save
// lands), then the program exits. A replay (`replay`) is not paused by the page.
void runInBrowser(Engine& engine, bool replay, std::function<bool()> step, std::function<int()> finish);

}  // namespace bh
