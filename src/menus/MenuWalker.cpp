/*
 * Moves its object back and forth along x while a timer changes the sprite. The `start` method
 * sets the first look and schedules `nextFrame`, which then reschedules itself, so the stepping of
 * the sprites runs apart from `update`, which moves the object. Both `start` and `update` use
 * `face` to turn `walkingRight` into a rotation.
 */
#include "menus/MenuWalker.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/SpriteCycle.h"

namespace bh {

void MenuWalker::describe(ClassBuilder<MenuWalker>& c) {
  c.summary("A menu decoration that strolls to and fro between two x positions, turning round at the ends and "
            "stepping through its sprites.")
      .field("frames", &MenuWalker::frames, "the walk's sprites, shown in turn")
      .field("frameTime", &MenuWalker::frameTime, "seconds each sprite shows")
      .field("speed", &MenuWalker::speed, "walking speed, units/s")
      .field("minX", &MenuWalker::minX, "left end of the walk, world x")
      .field("maxX", &MenuWalker::maxX, "right end of the walk, world x")
      .field("artFacesRight", &MenuWalker::artFacesRight, "the sprites face right as drawn (else left)")
      .field("walkingRight", &MenuWalker::walkingRight, "the way it walks now; it starts this way")
      .field("sprite", &MenuWalker::sprite, "where the sprites show (its own SpriteRenderer if not set)")
      .state("frameIndex", &MenuWalker::frameIndex_, "the sprite showing, index into `frames`")
      .op("nextFrame", &MenuWalker::nextFrame, "shows the next sprite and schedules the one after it");
}
BH_REGISTER_COMPONENT(MenuWalker)

void MenuWalker::start() {
  if (!sprite) sprite = gameObject().getComponent<SpriteRenderer>();
  if (sprite && !frames.empty()) sprite->sprite = frames[0];
  face();
  // A single sprite or a `frameTime` of zero or less schedules nothing, so the first sprite stays
  // up.
  if (frameTime > 0 && frames.size() > 1) invoke("nextFrame", frameTime);
}

void MenuWalker::nextFrame() {
  showNextFrame(frames, frameIndex_, sprite);
  invoke("nextFrame", frameTime);
}

void MenuWalker::update() {
  Vec3 p = transform().position();
  p.x += (walkingRight ? speed : -speed) * time().deltaTime();
  if (p.x >= maxX || p.x <= minX) {
    p.x = p.x >= maxX ? maxX : minX;
    // The clamp has put x exactly on one end, so the position alone tells the new direction: past
    // `maxX` = 5, x becomes 5, which is not <= -5, and the walk goes left.
    walkingRight = p.x <= minX;
    face();
  }
  transform().setPosition(p);
}

void MenuWalker::face() {
  // Art drawn facing right is mirrored while walking left, and art drawn facing left while walking
  // right.
  const bool mirrored = walkingRight != artFacesRight;
  transform().setEulerAngles(mirrored ? Vec3(0, 180, 0) : Vec3(0, 0, 0));
}

}  // namespace bh
