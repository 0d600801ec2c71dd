/*
 * Steps a looping frame index; an index at or past the last frame wraps to 0.
 */
#include "game/SpriteCycle.h"

#include "engine/Render.h"

namespace bh {

void showNextFrame(const std::vector<Sprite>& frames, int& index, SpriteRenderer* display) {
  const int count = static_cast<int>(frames.size());
  index = index < count - 1 ? index + 1 : 0;
  if (display && index >= 0 && index < count) display->sprite = frames[index];
}

}  // namespace bh
