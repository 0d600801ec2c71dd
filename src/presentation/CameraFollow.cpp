/*
 * Keeps one target point, `newCoord`, and writes it to the camera every frame. Only the parts of
 * it whose bounds the hero is inside are replaced, so beyond a bound the camera rests at the last
 * value taken. Without a hero the point is still applied, which lets other components place the
 * camera through it.
 */
#include "presentation/CameraFollow.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "player/Player.h"

namespace bh {

void CameraFollow::describe(ClassBuilder<CameraFollow>& c) {
  c.summary("Puts the camera at the hero's x between two bounds (and its y within a band in water levels); "
            "holds still once the hero is dead. No smoothing.")
      .field("minX", &CameraFollow::minX, "the camera takes the hero's x only while it is above this, units")
      .field("maxX", &CameraFollow::maxX, "the camera takes the hero's x only while it is below this, units")
      .field("minY", &CameraFollow::minY, "bottom of the vertical band in water levels, from `y`, units")
      .field("maxY", &CameraFollow::maxY, "top of the vertical band in water levels, from `y`, units")
      .field("y", &CameraFollow::y, "base height of the band; the level manager sets it when the intro walk ends")
      .field("offset", &CameraFollow::offset, "y: added to the hero's y when following vertically; z: the camera's depth")
      .field("newCoord", &CameraFollow::newCoord,
             "where the camera is put every frame; level zones set its y to the level's height")
      .field("water", &CameraFollow::water, "follow vertically too; the water theme sets it")
      .field("parallax", &CameraFollow::parallax, "the parallax layers moving with the camera")
      .state("player", &CameraFollow::player_, "the hero, looked up before the first frame");
}
BH_REGISTER_COMPONENT(CameraFollow)

void CameraFollow::start() {
  player_ = findObjectOfType<Player>();
  // Copied once: a later change to `offset.z` has no effect, whereas `offset.y` is read each time
  // the height is followed.
  newCoord.z = offset.z;
}

void CameraFollow::update() {
  if (player_) {
    // A dead hero falls out of the level; the camera stays where the death happened.
    if (player_->deadlyDamage) return;
    const Vec3 hero = player_->transform().position();
    if (minX < hero.x && hero.x < maxX) newCoord.x = hero.x;
    // With minY -2, maxY 3 and `y` 10 the band is 8 to 13: a hero at 12 with `offset.y` 1 puts the
    // camera at 13.
    if (water && minY + y < hero.y && hero.y < maxY + y) newCoord.y = hero.y + offset.y;
  }
  transform().setPosition(newCoord);
}

}  // namespace bh
