#include "presentation/MiniIntro.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/SpriteCycle.h"

namespace bh {

void MiniIntro::describe(ClassBuilder<MiniIntro>& c) {
  c.summary("Loops a sprite animation on its object's sprite display, 0.2 s per frame.")
      .field("sprites", &MiniIntro::sprites, "the frames, shown in a loop from the second one")
      .state("e", &MiniIntro::e, "the object's own sprite display, taken before the first frame")
      .state("eI", &MiniIntro::eI, "frame shown")
      .op("nextFrame", &MiniIntro::nextFrame, "shows the next frame (scheduled on itself every 0.2 s)");
}
BH_REGISTER_COMPONENT(MiniIntro)

void MiniIntro::start() {
  e = gameObject().getComponent<SpriteRenderer>();
  nextFrame();
}

void MiniIntro::nextFrame() {
  // An empty frame list still keeps the loop (and the index at 0); there is nothing to show.
  showNextFrame(sprites, eI, e);
  invoke("nextFrame", kFrameSeconds);
}

}  // namespace bh
