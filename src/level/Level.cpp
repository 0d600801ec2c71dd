#include "level/Level.h"

#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "level/CoinSp.h"
#include "level/Flag.h"
#include "level/LevelManager.h"
#include "presentation/CameraFollow.h"

namespace bh {

namespace {
// The levels of a scene are stacked this far apart, level 0 at the top.
constexpr int kLevelHeight = -18;
constexpr int kLivingHeroLayer = 9;
}  // namespace

void Level::describe(ClassBuilder<Level>& c) {
  c.field("level", &Level::level)
      .field("levelInGame", &Level::levelInGame)
      .field("Objects", &Level::Objects)
      .field("background", &Level::background)
      .field("flag", &Level::flag)
      .field("customCameraPosition", &Level::customCameraPosition)
      .field("number", &Level::number)
      .field("levelManager", &Level::levelManager_)
      .field("mainCameraObject", &Level::mainCameraObject_)
      .field("entered", &Level::entered_)
      .op("placeCustomCamera", &Level::placeCustomCamera);
}
BH_REGISTER_COMPONENT(Level)

void Level::start() {
  levelManager_ = findObjectOfType<LevelManager>();
  mainCameraObject_ = find("Main Camera");

  const int current = prefs().getInt("currentLevel");
  if (current != level) return;
  if (customCameraPosition) {
    invoke("placeCustomCamera", 0.1f);
    return;
  }
  if (!mainCameraObject_) return;
  if (auto* follow = mainCameraObject_->getComponent<CameraFollow>())
    follow->newCoord.y = static_cast<float>(level * kLevelHeight);
  // The follow step puts the camera at newCoord in its next frame.
  mainCameraObject_->transform().setPosition({0, 0, 0});
}

void Level::placeCustomCamera() {
  if (!mainCameraObject_) return;
  mainCameraObject_->transform().setPosition({0, 0, 0});
  if (auto* follow = mainCameraObject_->getComponent<CameraFollow>())
    follow->newCoord.y = static_cast<float>(number * kLevelHeight);
}

void Level::onTriggerEnter(Collider2D& other) {
  if (entered_ || other.gameObject().layer() != kLivingHeroLayer) return;

  for (GameObject* o : Objects) {
    if (!o) continue;
    o->setActive(true);
    if (auto* placeholder = o->getComponent<CoinSp>()) placeholder->spawn();
  }

  entered_ = true;
  if (flag) flag->lvlNumber = levelInGame;

  if (!levelManager_) return;
  switch (background) {
    case LevelBackground::land: levelManager_->landBackground(); break;
    case LevelBackground::cave: levelManager_->caveBackground(); break;
    case LevelBackground::water: levelManager_->waterLevel(); break;
    case LevelBackground::castle: levelManager_->castleLevel(); break;
    case LevelBackground::desert: levelManager_->desertLevel(); break;
  }
}

}  // namespace bh
