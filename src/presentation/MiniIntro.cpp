#include "presentation/MiniIntro.h"

#include "engine/Render.h"

namespace bh {

void MiniIntro::describe(ClassBuilder<MiniIntro>& c) {
  c.field("sprites", &MiniIntro::sprites).field("e", &MiniIntro::e).field("eI", &MiniIntro::eI).op("nextFrame", &MiniIntro::nextFrame);
}
BH_REGISTER_COMPONENT(MiniIntro)

void MiniIntro::start() {
  e = gameObject().getComponent<SpriteRenderer>();
  nextFrame();
}

void MiniIntro::nextFrame() {
  int n = static_cast<int>(sprites.size());
  if (eI < n - 1)
    ++eI;
  else
    eI = 0;
  // An empty frame list still keeps the loop (and the index at 0); there is nothing to show.
  if (e && eI < n) e->sprite = sprites[eI];
  invoke("nextFrame", kFrameSeconds);
}

}  // namespace bh
