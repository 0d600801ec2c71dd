#pragma once
// The game state a run ends in, as JSON: the scene, the clock, the saved progress and every
// object (path, active flag, layer, transform, body velocity) with every registered field of
// each of its components. Floats are written exactly as they are kept (shortest round trip),
// so two dumps are equal exactly when the states are. `brickhop --dump-state FILE` writes it;
// the headless-versus-window check compares two of them (docs/reliability.md).
#include <string>

#include "engine/Registry.h"

namespace bh {

class Engine;

Json stateOf(Engine& engine);
bool writeState(Engine& engine, const std::string& path, std::string* error);

}  // namespace bh
