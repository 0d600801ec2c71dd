#include "presentation/CameraFollow.h"

#include "player/Player.h"

namespace bh {

void CameraFollow::describe(ClassBuilder<CameraFollow>& c) {
  c.field("minX", &CameraFollow::minX)
      .field("maxX", &CameraFollow::maxX)
      .field("minY", &CameraFollow::minY)
      .field("maxY", &CameraFollow::maxY)
      .field("y", &CameraFollow::y)
      .field("offset", &CameraFollow::offset)
      .field("newCoord", &CameraFollow::newCoord)
      .field("water", &CameraFollow::water)
      .field("parallax", &CameraFollow::parallax)
      .field("player", &CameraFollow::player_);
}
BH_REGISTER_COMPONENT(CameraFollow)

void CameraFollow::start() {
  player_ = findObjectOfType<Player>();
  newCoord.z = offset.z;
}

void CameraFollow::update() {
  if (player_) {
    // A dead hero falls out of the level; the camera stays where the death happened.
    if (player_->deadlyDamage) return;
    const Vec3 hero = player_->transform().position();
    if (minX < hero.x && hero.x < maxX) newCoord.x = hero.x;
    if (water && minY + y < hero.y && hero.y < maxY + y) newCoord.y = hero.y + offset.y;
  }
  transform().setPosition(newCoord);
}

}  // namespace bh
