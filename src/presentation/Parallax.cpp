#include "presentation/Parallax.h"

#include "engine/Registry.h"
#include "engine/Render.h"

namespace bh {

void Parallax::describe(ClassBuilder<Parallax>& c) {
  c.summary("A repeating background layer that follows the camera at a fraction of its motion and jumps by its "
            "own width to stay under it.")
      .state("length", &Parallax::length, "width of the layer's sprite, measured at start, units")
      .state("startpos", &Parallax::startpos, "x of the layer's current tile origin; its own x at start")
      .field("cam", &Parallax::cam, "the camera object it follows")
      .field("parallaxEffectX", &Parallax::parallaxEffectX,
             "share of the camera's motion it copies: 0 stays in the world, 1 stays with the camera");
}
BH_REGISTER_COMPONENT(Parallax)

void Parallax::start() {
  startpos = transform().position().x;
  if (auto* r = gameObject().getComponent<SpriteRenderer>()) length = r->bounds().size.x;
}

void Parallax::update() {
  if (!cam) return;
  const float c = cam->transform().position().x;
  const Vec3 p = transform().position();
  transform().setPosition({startpos + c * parallaxEffectX, p.y, p.z});

  // How far the camera has run ahead of (or behind) the layer; once that is a whole tile,
  // move the tile origin along so the layer stays under the camera. Applies next frame.
  const float t = c * (1.0f - parallaxEffectX);
  if (t > startpos + length)
    startpos += length;
  else if (t < startpos - length)
    startpos -= length;
}

}  // namespace bh
