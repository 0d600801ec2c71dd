/*
 * Keeps a level zone dormant until the hero enters it. At awake the zone puts the map objects
 * inside its box to sleep, unless the scene starts in this level; at start the zone matching the
 * saved start point sets the camera height. The first entry of the hero then wakes the sleepers,
 * shows the authored content, turns placeholders into coins, numbers the flag and applies the
 * theme.
 */
#include "level/Level.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "game/Visibility.h"
#include "level/CoinSp.h"
#include "level/Flag.h"
#include "level/LevelManager.h"
#include "presentation/CameraFollow.h"

namespace bh {

void Level::describe(ClassBuilder<Level>& c) {
  c.summary("A level zone: a trigger area for one of the scene's five levels that wakes its content and applies "
            "its theme when the living hero first enters it.")
      .field("level", &Level::level, "index of this level in the scene, 0 to 4 (compared with \"currentLevel\")")
      .field("levelInGame", &Level::levelInGame, "level number the player sees; given to the flag on entry")
      .field("Objects", &Level::Objects, "the zone's content, inactive until the hero enters; coin placeholders become coins")
      .field("background", &Level::background, "theme applied on entry")
      .field("flag", &Level::flag, "the zone's end-of-level flag")
      .field("customCameraPosition", &Level::customCameraPosition,
             "take the camera height from `number` instead of `level`, 0.1 s after start")
      .field("number", &Level::number, "camera height index with customCameraPosition: the camera starts at number × -18")
      .state("levelManager", &Level::levelManager_, "the scene's LevelManager, looked up before the first frame")
      .state("mainCameraObject", &Level::mainCameraObject_, "the object named \"Main Camera\"")
      .state("entered", &Level::entered_, "the living hero has entered the zone (it wakes once)")
      .op("placeCustomCamera", &Level::placeCustomCamera, "puts the camera at height number × -18 (scheduled at start)");
}
BH_REGISTER_COMPONENT(Level)

void Level::awake() {
  // The map's objects inside this zone (free coins, the zone's flag, its deadly and water zones)
  // cost nothing per frame until the hero enters it. The level the scene starts at is awake from
  // the start, exactly as authored.
  if (prefs().getInt("currentLevel") == level) return;
  auto* area = gameObject().getComponent<BoxCollider2D>();
  if (!area) return;
  Vec3 centre = transform().transformPoint({area->offset.x, area->offset.y, 0});
  Vec3 scale = transform().localScale();
  // The absolute value keeps the half size positive for a mirrored zone: a width of 20 at x scale
  // -2 gives a half width of 20, not -20.
  Vec2 half(std::fabs(area->size.x * scale.x) * 0.5f, std::fabs(area->size.y * scale.y) * 0.5f);
  for (GameObject* o : scene().mapObjectsWithin(centre.xy() - half, centre.xy() + half)) {
    // The zone itself and other zones are left out, so that their triggers are not put to sleep
    // along with the content.
    if (o == &gameObject() || o->getComponent<Level>()) continue;
    o->setSleeping(true);
    if (o->sleeping()) sleepers_.push_back(o);  // (unless it is kept awake)
  }
}

void Level::start() {
  levelManager_ = findObjectOfType<LevelManager>();
  mainCameraObject_ = find("Main Camera");

  // Just the zone at the saved start point may place the camera; otherwise the scene's zones would
  // overwrite each other's height.
  if (LevelAddress::savedStartPoint(prefs()) != level) return;
  if (customCameraPosition) {
    // The delayed call sets the height from `number`, so the usual placement by `level` below is
    // skipped.
    invoke("placeCustomCamera", 0.1f);
    return;
  }
  if (!mainCameraObject_) return;
  if (auto* follow = mainCameraObject_->getComponent<CameraFollow>())
    follow->newCoord.y = LevelAddress::height(level);
  // The follow step puts the camera at newCoord in its next frame.
  mainCameraObject_->transform().setPosition({0, 0, 0});
}

void Level::placeCustomCamera() {
  if (!mainCameraObject_) return;
  mainCameraObject_->transform().setPosition({0, 0, 0});
  // A number of 2 gives a height of -36.
  if (auto* follow = mainCameraObject_->getComponent<CameraFollow>())
    follow->newCoord.y = LevelAddress::height(number);
}

void Level::onTriggerEnter(Collider2D& other) {
  // Other layers leave entered_ unset, so a hero who comes in later on its normal layer still
  // wakes the zone.
  if (entered_ || other.gameObject().layer() != layer::hero) return;

  for (GameObject* o : sleepers_) o->setSleeping(false);
  sleepers_.clear();
  for (GameObject* o : Objects) {
    show(o);
    // The placeholder is shown first and then removes itself in spawn; content without a CoinSp
    // simply stays visible.
    if (auto* placeholder = getComponentOf<CoinSp>(o)) placeholder->spawn();
  }

  entered_ = true;
  // Flag::complete compares this number with "completedLevels" and stores it, so the flag must
  // have it before the hero gets there.
  if (flag) flag->lvlNumber = levelInGame;

  // The theme comes last: without a manager the content is still awake and the flag numbered.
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
