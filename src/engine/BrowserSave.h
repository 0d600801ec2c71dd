#pragma once
// The save in the browser: the game's files live in memory, and the page copies the save's
// directory to IndexedDB (web/boot.js). One copy is one IndexedDB transaction holding every
// changed file, so the copy the browser keeps is always the save as it stood between two of
// the game's transactions. A copy the browser refuses is told in the game by the page
// (src/app/main.cpp). Elsewhere (the desktop, the Node build) this does nothing.

namespace bh::browsersave {

// The save's files changed (a transaction was committed): the page copies them soon.
void changed();

}  // namespace bh::browsersave
