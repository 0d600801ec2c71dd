// Built only by the layers.wrong_way_include test, with the include root of the actors:
// the hero's own header is visible to an actor, the level flag above it must not be.
#include "player/Player.h"
#include "level/Flag.h"

namespace bh {
int wrongWayIncludeCompiled() { return 1; }
}  // namespace bh
