#include "presentation/Parallax.h"

#include "engine/Render.h"

namespace bh {

void Parallax::describe(ClassBuilder<Parallax>& c) {
  c.field("length", &Parallax::length)
      .field("startpos", &Parallax::startpos)
      .field("cam", &Parallax::cam)
      .field("parallaxEffectX", &Parallax::parallaxEffectX);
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
