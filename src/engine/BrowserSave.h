#pragma once
// The save in the browser: the game's files live in memory, and the page copies the save's
// directory to IndexedDB (web/boot.js). One copy is one IndexedDB transaction holding every
// changed file, so the copy the browser keeps is always the save as it stood between two of
// the game's transactions. Elsewhere (the desktop, the Node build) these do nothing.
#include <string>

namespace bh::browsersave {

// The save's files changed (a transaction was committed): the page copies them soon.
void changed();
// What the page's last copy met ("the browser's storage is full"), "" when it went well or
// was told already.
std::string takeProblem();

}  // namespace bh::browsersave
