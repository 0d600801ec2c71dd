// The orthographic camera and its mappings between world, viewport and screen.
#include "engine/Render.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.summary("The view into the world; the one on \"Main Camera\" is the main camera.")
      .field("orthographicSize", &Camera::orthographicSize, "half the view height, units")
      .field("backgroundColor", &Camera::backgroundColor, "colour where nothing is drawn");
}
BH_REGISTER_COMPONENT(Camera)

float Camera::aspect() const {
  Vec2 s = engine().screenSize();
  // A screen without height counts as square, which avoids dividing by zero.
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Bounds Camera::viewBounds() const { return {transform().position().xy(), viewSize()}; }

// The camera sits at 0.5, 0.5: with it at x 10 and a view 20 wide, world x 15 gives 0.75. A view
// of no size maps every point to the middle, and z becomes the offset from the camera.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 cam = transform().position();
  Vec2 size = viewSize();
  float vx = size.x > 0 ? (world.x - cam.x) / size.x + 0.5f : 0.5f;
  float vy = size.y > 0 ? (world.y - cam.y) / size.y + 0.5f : 0.5f;
  return {vx, vy, world.z - cam.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
  Vec3 cam = transform().position();
  Vec2 size = viewSize();
  return {cam.x + (vp.x - 0.5f) * size.x, cam.y + (vp.y - 0.5f) * size.y, cam.z + vp.z};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 vp = worldToViewportPoint(world);
  Vec2 s = engine().screenSize();
  // Viewport y grows upwards and screen y downwards: 0.75 on a screen 720 high is 180.
  return {vp.x * s.x, (1.0f - vp.y) * s.y};
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
  Vec2 s = engine().screenSize();
  // Depth 0 leaves the result at the camera's own z.
  return viewportToWorldPoint({s.x > 0 ? screen.x / s.x : 0.5f, s.y > 0 ? 1.0f - screen.y / s.y : 0.5f, 0});
}

float Camera::pixelsPerUnit() const {
  // The view is twice orthographicSize high: 720 pixels at size 7.5 make 48 per unit.
  return orthographicSize > 0 ? engine().screenSize().y / (2.0f * orthographicSize) : 0.0f;
}

Camera* mainCamera(const Scene& scene) {
  if (GameObject* o = scene.find("Main Camera"))
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  // Without a usable camera on that object, the first enabled one on an active object serves, in
  // the scene's object order.
  for (auto* o : scene.objects())
    if (o->activeInHierarchy())
      if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

}  // namespace bh
