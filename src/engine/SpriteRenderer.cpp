// The sprite display: its authored fields and the box of the drawn picture.
#include "engine/Render.h"

#include <algorithm>

#include "engine/Registry.h"

namespace bh {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
  c.summary("Draws a sprite centred on the object, 16 sprite pixels to the unit at scale 1.")
      .field("sprite", &SpriteRenderer::sprite, "the picture; none draws nothing")
      .field("flipX", &SpriteRenderer::flipX, "mirrors the picture left to right")
      .field("flipY", &SpriteRenderer::flipY, "mirrors the picture top to bottom")
      .field("color", &SpriteRenderer::color, "tint multiplied into the picture, alpha included")
      .field("sortingOrder", &SpriteRenderer::sortingOrder, "draw order (higher draws in front; ties: creation order)");
}
BH_REGISTER_COMPONENT(SpriteRenderer)

Bounds SpriteRenderer::bounds() const {
  Affine w = transform().worldMatrix();
  Vec2 c = w.t.xy();
  if (!sprite) return {c, {}};
  Vec2 h = sprite.size() * 0.5f;
  // The box around the four turned and scaled corners: exact for the game's right-angle turns.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      Vec2 p = w.applyLinear({h.x * sx, h.y * sy, 0}).xy();
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  return {c + (lo + hi) * 0.5f, hi - lo};
}

bool SpriteRenderer::drawnFlippedX() const { return flipX != transform().isMirrored(); }

}  // namespace bh
