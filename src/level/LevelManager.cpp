#include "level/LevelManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "menus/MenuInLevel.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"
#include "presentation/CameraFollow.h"
#include "presentation/SoundManager.h"

namespace bh {

namespace {
// Below this the panel is invisible (a colour channel has 255 steps), and the lerp towards 0
// would otherwise stall on a float denormal without ever comparing equal to 0.
constexpr float kFadeSnapAlpha = 1.0f / 512.0f;
constexpr float kFadeRate = 4.0f;
// The intro walk ends this far right of the first start point.
constexpr float kIntroWalkDistance = 5.0f;

void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void setSprites(const std::vector<GameObject*>& objects, const Sprite& s) {
  for (GameObject* o : objects)
    if (auto* r = getComponentOf<SpriteRenderer>(o)) r->sprite = s;
}
}  // namespace

void LevelManager::describe(ClassBuilder<LevelManager>& c) {
  c.field("levels", &LevelManager::levels)
      .field("startPanel", &LevelManager::startPanel)
      .field("startPanelG", &LevelManager::startPanelG)
      .field("controlButtons", &LevelManager::controlButtons)
      .field("jumpBtn", &LevelManager::jumpBtn)
      .field("swimBtn", &LevelManager::swimBtn)
      .field("menuBtn", &LevelManager::menuBtn)
      .field("scoreTexts", &LevelManager::scoreTexts)
      .field("startTextPanel", &LevelManager::startTextPanel)
      .field("endPanel", &LevelManager::endPanel)
      .field("move", &LevelManager::move)
      .field("panelFade", &LevelManager::panelFade)
      .field("completedLevel", &LevelManager::completedLevel)
      .field("levelNumber", &LevelManager::levelNumber)
      .field("music", &LevelManager::music)
      .field("forground", &LevelManager::forground)
      .field("secondForground", &LevelManager::secondForground)
      .field("background", &LevelManager::background)
      .field("spriteBackgroundWater", &LevelManager::spriteBackgroundWater)
      .field("spriteForgroundLand", &LevelManager::spriteForgroundLand)
      .field("spriteBackgroundLand", &LevelManager::spriteBackgroundLand)
      .field("spriteForgroundCave", &LevelManager::spriteForgroundCave)
      .field("spriteBackgroundCave", &LevelManager::spriteBackgroundCave)
      .field("spriteBackgroundCastle", &LevelManager::spriteBackgroundCastle)
      .field("spriteForegroundDesert", &LevelManager::spriteForegroundDesert)
      .field("landSecondLayer", &LevelManager::landSecondLayer)
      .field("mountainsLayer", &LevelManager::mountainsLayer)
      .field("caveSecondLayer", &LevelManager::caveSecondLayer)
      .field("landColor", &LevelManager::landColor)
      .field("caveColor", &LevelManager::caveColor)
      .field("castleColor", &LevelManager::castleColor)
      .field("lastLevel", &LevelManager::lastLevel)
      .field("player", &LevelManager::player_)
      .field("introSpeed", &LevelManager::introSpeed_)
      .field("soundManager", &LevelManager::soundManager_)
      .field("mainCameraObject", &LevelManager::mainCameraObject_)
      .field("menuInLevel", &LevelManager::menuInLevel_)
      .op("landBackground", &LevelManager::landBackground)
      .op("caveBackground", &LevelManager::caveBackground)
      .op("waterLevel", &LevelManager::waterLevel)
      .op("castleLevel", &LevelManager::castleLevel)
      .op("desertLevel", &LevelManager::desertLevel)
      .op("beginPanelFade", &LevelManager::beginPanelFade)
      .op("closeStartPanel", &LevelManager::closeStartPanel);
}
BH_REGISTER_COMPONENT(LevelManager)

void LevelManager::awake() { setActive(startPanelG, true); }

void LevelManager::start() {
  player_ = findObjectOfType<Player>();
  menuInLevel_ = findObjectOfType<MenuInLevel>();
  soundManager_ = findObjectOfType<SoundManager>();
  mainCameraObject_ = find("Main Camera");

  const int current = prefs().getInt("currentLevel");
  if (player_ && current >= 0 && current < static_cast<int>(levels.size()) && levels[current])
    player_->transform().setPosition(levels[current]->transform().position());

  if (levelNumber) levelNumber->setText("Level " + std::to_string(prefs().getInt("currentLevelInGame")));

  if (player_) introSpeed_ = player_->moveSpeed;

  invoke("beginPanelFade", 0.5f);
  invoke("closeStartPanel", 2.0f);

  move = true;
  if (player_)
    if (auto* skins = player_->gameObject().getComponent<PlayerSkins>()) skins->playerPhase = PlayerPhase::run;

  if (lastLevel && current >= static_cast<int>(levels.size()) - 1 && menuInLevel_)
    setActive(menuInLevel_->nextLvlBtn, false);

  engine().time().targetFrameRate = 240;
}

void LevelManager::beginPanelFade() { panelFade = true; }

void LevelManager::closeStartPanel() {
  setActive(startPanelG, false);
  setActive(controlButtons, true);
  setActive(startTextPanel, false);
}

void LevelManager::update() {
  if (panelFade) {
    if (startPanel) {
      float alpha = lerp(startPanel->color.a, 0.0f, time().deltaTime() * kFadeRate);
      if (alpha < kFadeSnapAlpha) alpha = 0.0f;
      startPanel->color = Color(0, 0, 0, alpha);
      if (startPanel->color == Color::clear()) panelFade = false;
    } else {
      panelFade = false;
    }
  }

  if (move && player_) {
    Rigidbody2D* body = player_->rb ? player_->rb : player_->gameObject().getComponent<Rigidbody2D>();
    if (body) body->setVelocity({introSpeed_, 0.0f});
    if (!levels.empty() && levels[0] &&
        player_->transform().position().x > levels[0]->transform().position().x + kIntroWalkDistance) {
      move = false;
      // From a later start point this is the first frame: the camera's height is the zone's
      // only if the camera is listed before the manager in the scene (it has moved already).
      if (mainCameraObject_)
        if (auto* follow = mainCameraObject_->getComponent<CameraFollow>())
          follow->y = mainCameraObject_->transform().position().y;
    }
  }

  if (player_ && player_->deadlyDamage) {
    setActive(controlButtons, false);
    setActive(jumpBtn, false);
    setActive(menuBtn, false);
    setActive(swimBtn, false);
    setActive(scoreTexts, false);
  }
}

void LevelManager::setCameraColor(Color c) {
  if (!mainCameraObject_) mainCameraObject_ = find("Main Camera");
  if (auto* cam = getComponentOf<Camera>(mainCameraObject_)) cam->backgroundColor = c;
}

void LevelManager::setMusic(int index) {
  if (!soundManager_) soundManager_ = findObjectOfType<SoundManager>();
  if (!soundManager_ || index >= static_cast<int>(music.size())) return;
  if (soundManager_->musicSource) soundManager_->musicSource->clip = music[index];
  soundManager_->playMusic();
}

void LevelManager::landBackground() {
  setSprites(background, spriteBackgroundLand);
  setSprites(forground, spriteForgroundLand);
  setActive(landSecondLayer, true);
  setActive(mountainsLayer, true);
  setCameraColor(landColor);
  setMusic(0);
}

void LevelManager::caveBackground() {
  setSprites(background, spriteBackgroundCave);
  setSprites(forground, spriteForgroundCave);
  setActive(caveSecondLayer, true);
  setCameraColor(caveColor);
  setMusic(1);
}

void LevelManager::waterLevel() {
  setSprites(background, spriteBackgroundWater);
  setSprites(forground, Sprite{});
  if (!mainCameraObject_) mainCameraObject_ = find("Main Camera");
  if (auto* follow = getComponentOf<CameraFollow>(mainCameraObject_)) follow->water = true;
  setMusic(2);
}

void LevelManager::castleLevel() {
  for (GameObject* o : background)
    if (auto* r = getComponentOf<SpriteRenderer>(o)) {
      r->sprite = spriteBackgroundCastle;
      r->color = castleColor;
    }
  setSprites(forground, Sprite{});
  setActive(landSecondLayer, false);
  setActive(caveSecondLayer, false);
  setMusic(1);
}

void LevelManager::desertLevel() {
  setSprites(forground, Sprite{});
  for (GameObject* o : secondForground)
    if (auto* r = getComponentOf<SpriteRenderer>(o)) {
      r->sortingOrder = -3;
      r->color = Color::white();
      r->sprite = spriteForegroundDesert;
    }
  setActive(caveSecondLayer, true);
  setActive(landSecondLayer, false);
  setMusic(1);
}

}  // namespace bh
