/*
 * Turns the saved level address into a playable level scene, then provides the themes that dress
 * it. Creation reads the level's name and idea, start puts the hero in place, writes the labels
 * and sets two timers, and update carries on the panel fade, the intro walk and the hiding of
 * controls at death, the first two through the flags `panelFade` and `move`. The theme operations
 * share the sprite, colour and music helpers, and may run before start: they look up the camera
 * and the sound manager themselves when these are still null.
 */
#include "level/LevelManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/LevelEvents.h"
#include "game/LevelTitles.h"
#include "game/Visibility.h"
#include "level/Checkpoint.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"
#include "presentation/CameraFollow.h"
#include "presentation/SoundManager.h"

namespace bh {

namespace {
// Below this the panel is invisible (a colour channel has 255 steps), and the lerp towards 0
// would otherwise stall on a float denormal without ever comparing equal to 0.
constexpr float kFadeSnapAlpha = 1.0f / 512.0f;
// Per second: at 60 frames a second each frame takes off 4/60, about 6.7%, of the alpha that is
// left. From alpha 1 the snap value is reached after about 1.5 s, close to the panel's closing.
constexpr float kFadeRate = 4.0f;
// The intro walk ends this far right of the first start point.
constexpr float kIntroWalkDistance = 5.0f;

void setSprites(const std::vector<GameObject*>& objects, const Sprite& s) {
  for (GameObject* o : objects)
    if (auto* r = getComponentOf<SpriteRenderer>(o)) r->sprite = s;
}
}  // namespace

void LevelManager::describe(ClassBuilder<LevelManager>& c) {
  c.summary("The manager of a level scene: puts the hero at the saved start point, runs the intro walk and the "
            "start panel, hides the controls at death, and owns the five theme operations.")
      .field("levels", &LevelManager::levels,
             "start points of the scene's levels, by \"currentLevel\"; the intro walk ends 5 units right of the first")
      .field("startPanel", &LevelManager::startPanel, "full-screen image faded out from 0.5 s after start")
      .field("startPanelG", &LevelManager::startPanelG, "the start panel's object: shown at creation, hidden 2 s after start")
      .field("controlButtons", &LevelManager::controlButtons,
             "movement buttons: shown 2 s after start, hidden at death and at the flag")
      .field("jumpBtn", &LevelManager::jumpBtn, "jump button, hidden at death")
      .field("swimBtn", &LevelManager::swimBtn, "swim buttons, hidden at death")
      .field("menuBtn", &LevelManager::menuBtn, "pause button, hidden at death")
      .field("scoreTexts", &LevelManager::scoreTexts, "score and coin labels, hidden at death")
      .field("startTextPanel", &LevelManager::startTextPanel, "start text, hidden 2 s after start")
      .field("endPanel", &LevelManager::endPanel, "end-of-level panel, shown by the flag")
      .state("move", &LevelManager::move, "the intro walk is running: the hero walks right at its moveSpeed")
      .state("panelFade", &LevelManager::panelFade, "the start panel is fading out")
      .field("completedLevel", &LevelManager::completedLevel,
             "the level is finished: the hero's left, right and jump do nothing")
      .field("levelNumber", &LevelManager::levelNumber, "label that shows \"LEVEL \" and \"currentLevelInGame\"")
      .field("title", &LevelManager::title, "label that shows the level's name from the scene file's \"levels\" (optional)")
      .field("hint", &LevelManager::hint,
             "the title card's line under the name: the level's idea, or for a level without one the theme's name "
             "and `goal`; set by the theme operation (optional)")
      .field("goal", &LevelManager::goal, "what a level without an idea asks of the player, shown after its theme's name")
      .field("music", &LevelManager::music, "theme music: 0 land, 1 cave, castle and desert, 2 water")
      .field("forground", &LevelManager::forground, "foreground layers retextured by the themes")
      .field("secondForground", &LevelManager::secondForground, "second foreground layers, retextured by the desert theme")
      .field("background", &LevelManager::background, "background layers retextured by the themes")
      .field("spriteBackgroundWater", &LevelManager::spriteBackgroundWater, "background of the water theme")
      .field("spriteForgroundLand", &LevelManager::spriteForgroundLand, "foreground of the land theme")
      .field("spriteBackgroundLand", &LevelManager::spriteBackgroundLand, "background of the land theme")
      .field("spriteForgroundCave", &LevelManager::spriteForgroundCave, "foreground of the cave theme")
      .field("spriteBackgroundCave", &LevelManager::spriteBackgroundCave, "background of the cave theme")
      .field("spriteBackgroundCastle", &LevelManager::spriteBackgroundCastle, "background of the castle theme")
      .field("spriteForegroundDesert", &LevelManager::spriteForegroundDesert, "second foreground of the desert theme")
      .field("landSecondLayer", &LevelManager::landSecondLayer, "decoration shown by the land theme, hidden by castle and desert")
      .field("mountainsLayer", &LevelManager::mountainsLayer, "decoration shown by the land theme")
      .field("caveSecondLayer", &LevelManager::caveSecondLayer,
             "decoration shown by the cave and desert themes, hidden by castle")
      .field("landColor", &LevelManager::landColor, "camera background colour of the land theme")
      .field("caveColor", &LevelManager::caveColor, "camera background colour of the cave theme")
      .field("castleColor", &LevelManager::castleColor, "tint of the castle theme's background layers")
      .field("lastLevel", &LevelManager::lastLevel,
             "for a scene outside the build list: it holds the game's last levels (the next-level button is hidden "
             "on its last one); a scene of the build is the last when it is the build's last")
      .state("player", &LevelManager::player_, "the hero, looked up before the first frame")
      .state("introSpeed", &LevelManager::introSpeed_, "speed of the intro walk: the hero's moveSpeed at start, units/s")
      .state("soundManager", &LevelManager::soundManager_, "the scene's SoundManager, looked up before the first frame")
      .state("mainCameraObject", &LevelManager::mainCameraObject_, "the object named \"Main Camera\"")
      .state("name", &LevelManager::name_, "the level's name, read from the scene file's \"levels\" at creation")
      .state("idea", &LevelManager::idea_, "the level's idea, read with its name (empty: none given)")
      .op("landBackground", &LevelManager::landBackground, "land theme: textures, decorations, camera colour, music 0")
      .op("caveBackground", &LevelManager::caveBackground, "cave theme: textures, cave decoration, camera colour, music 1")
      .op("waterLevel", &LevelManager::waterLevel,
          "water theme: background, no foreground, the camera follows vertically, music 2")
      .op("castleLevel", &LevelManager::castleLevel, "castle theme: tinted background, no foreground, music 1")
      .op("desertLevel", &LevelManager::desertLevel, "desert theme: second foreground, cave decoration, music 1")
      .op("beginPanelFade", &LevelManager::beginPanelFade, "starts fading the start panel (scheduled 0.5 s after start)")
      .op("closeStartPanel", &LevelManager::closeStartPanel,
          "hides the start panel and text, shows the controls (scheduled 2 s after start)");
}
BH_REGISTER_COMPONENT(LevelManager)

void LevelManager::awake() {
  show(startPanelG);
  // Read here, before any level zone's theme operation writes the card's line.
  const LevelAddress saved = LevelAddress::load(prefs());
  const auto titles = LevelTitles::ofScene(engine(), scene().buildIndex());
  // A start point outside the list leaves both strings empty; the title then falls back to "LEVEL
  // n" and the hint to the theme's name and goal.
  if (saved.startPoint >= 0 && saved.startPoint < static_cast<int>(titles.size())) {
    name_ = titles[saved.startPoint].name;
    idea_ = titles[saved.startPoint].idea;
  }
}

bool LevelManager::holdsLastLevels() const {
  const int index = scene().buildIndex();
  // Position in the build decides only for a listed scene other than index 0. With 4 build scenes,
  // index 3 holds the last levels and index 2 does not, whatever `lastLevel` says.
  if (!engine().hasScene(index) || index == 0) return lastLevel;
  return index == static_cast<int>(engine().buildScenes().size()) - 1;
}

void LevelManager::start() {
  player_ = findObjectOfType<Player>();
  soundManager_ = findObjectOfType<SoundManager>();
  mainCameraObject_ = find("Main Camera");

  const LevelAddress saved = LevelAddress::load(prefs());
  const int current = saved.startPoint;
  bool resumed = false;
  // With a start point out of range or an empty slot the hero stays where the scene put it, and no
  // checkpoint is tried; the labels, timers and walk below still run.
  if (player_ && current >= 0 && current < static_cast<int>(levels.size()) && levels[current]) {
    const Vec3 start = levels[current]->transform().position();
    player_->transform().setPosition(start);
    // A retry after a death past this level's checkpoint starts there. Only its own level's
    // checkpoint can match the save: the spot and the level number must both agree.
    for (GameObject* o : scene().objects())
      if (auto* checkpoint = o->getComponent<Checkpoint>(); checkpoint && checkpoint->savedHere(prefs())) {
        // Comes after the move to the start point, so the checkpoint's own placement is the one
        // that stands. The search stops at the first match: one checkpoint at most resumes.
        checkpoint->resume(*player_, findObjectOfType<ScoreText>(), start.x);
        resumed = true;
        break;
      }
  }

  if (levelNumber) levelNumber->setText("LEVEL " + std::to_string(saved.number));
  if (title) title->setText(name_.empty() ? "LEVEL " + std::to_string(saved.number) : name_);

  // No walk in from a checkpoint: the hero stands on it (the walk still ends in the first
  // frame, which settles the camera's height as after any walk).
  if (player_ && !resumed) introSpeed_ = player_->tuning.moveSpeed;

  // The strings are the names given in describe, which the compiler cannot check, so a rename has
  // to reach them too. The closing does not wait for the fade, however far it has come.
  invoke("beginPanelFade", 0.5f);
  invoke("closeStartPanel", 2.0f);

  // Set even for a resumed hero, whose walk speed is still 0, and the level model reports it as
  // the intro walk until update clears it.
  move = true;
  if (player_)
    if (auto* skins = player_->gameObject().getComponent<PlayerSkins>()) skins->playerPhase = PlayerPhase::run;

  // `current` counts from 0, so with 5 start points the event goes out from 4 upwards.
  if (holdsLastLevels() && current >= static_cast<int>(levels.size()) - 1) publish(scene(), LastLevelStarted{});

  engine().time().targetFrameRate = 240;
}

void LevelManager::beginPanelFade() { panelFade = true; }

// If the hero dies within the first 2 s this still shows the controls, and update hides them again
// on its next pass.
void LevelManager::closeStartPanel() {
  hide(startPanelG);
  show(controlButtons);
  hide(startTextPanel);
}

void LevelManager::update() {
  if (panelFade) {
    if (startPanel) {
      // Moves alpha part of the way to 0: from 1 with a frame of 0.05 s, lerp goes 0.2 of the way
      // and leaves 0.8, then 0.64.
      float alpha = lerp(startPanel->color.a, 0.0f, time().deltaTime() * kFadeRate);
      if (alpha < kFadeSnapAlpha) alpha = 0.0f;
      startPanel->color = Color(0, 0, 0, alpha);
      // Clear means all four channels are 0, and the snap above is what gets alpha there exactly;
      // without it the fade would run on.
      if (startPanel->color == Color::clear()) panelFade = false;
    } else {
      panelFade = false;
    }
  }

  if (move && player_) {
    Rigidbody2D* body = player_->rb ? player_->rb : player_->gameObject().getComponent<Rigidbody2D>();
    // Rewritten on each frame of the walk, both axes, so the hero keeps a steady pace and any
    // vertical speed is dropped. A hero resumed at a checkpoint gets 0 and stands still.
    if (body) body->setVelocity({introSpeed_, 0.0f});
    // The walk is measured from the first start point, not the hero's own, and needs that point to
    // be set. With it at x = 0 the hero walks until past x = 5; one placed at x = 80 is already
    // beyond, so the walk ends on the first update.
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
    hide(controlButtons);
    hide(jumpBtn);
    hide(menuBtn);
    hide(swimBtn);
    hide(scoreTexts);
  }
}

void LevelManager::setCameraColor(Color c) {
  // A zone's theme can arrive before start has looked the camera up.
  if (!mainCameraObject_) mainCameraObject_ = find("Main Camera");
  if (auto* cam = getComponentOf<Camera>(mainCameraObject_)) cam->backgroundColor = c;
}

void LevelManager::setMusic(int index) {
  if (!soundManager_) soundManager_ = findObjectOfType<SoundManager>();
  // An index past the list leaves the current music as it is: with two clips, 2 changes nothing.
  // Callers must pass 0 or more; the themes pass 0 to 2.
  if (!soundManager_ || index >= static_cast<int>(music.size())) return;
  if (soundManager_->musicSource) soundManager_->musicSource->clip = music[index];
  soundManager_->playMusic();
}

std::string LevelManager::hintFor(const char* theme) const {
  if (!idea_.empty()) return LevelTitles::ideaText(idea_);
  return std::string(theme) + " - " + goal;
}

// A theme writes only its own settings. Land shows its two decoration layers but does not hide the
// cave layer, remove a castle tint or turn off the camera's water mode, so what an earlier theme
// set there stays.
void LevelManager::landBackground() {
  if (hint) hint->setText(hintFor("GRASSLAND"));
  setSprites(background, spriteBackgroundLand);
  setSprites(forground, spriteForgroundLand);
  show(landSecondLayer);
  show(mountainsLayer);
  setCameraColor(landColor);
  setMusic(0);
}

void LevelManager::caveBackground() {
  if (hint) hint->setText(hintFor("CAVE"));
  setSprites(background, spriteBackgroundCave);
  setSprites(forground, spriteForgroundCave);
  show(caveSecondLayer);
  setCameraColor(caveColor);
  setMusic(1);
}

// Sets neither the camera colour nor any decoration layer; its extra step is the `water` flag on
// CameraFollow, which makes the camera follow vertically.
void LevelManager::waterLevel() {
  if (hint) hint->setText(hintFor("SEA"));
  setSprites(background, spriteBackgroundWater);
  setSprites(forground, Sprite{});
  if (!mainCameraObject_) mainCameraObject_ = find("Main Camera");
  if (auto* follow = getComponentOf<CameraFollow>(mainCameraObject_)) follow->water = true;
  setMusic(2);
}

void LevelManager::castleLevel() {
  if (hint) hint->setText(hintFor("CASTLE"));
  // Written out instead of calling setSprites because the tint goes on the same renderers. This
  // theme's colour goes here and not to the camera.
  for (GameObject* o : background)
    if (auto* r = getComponentOf<SpriteRenderer>(o)) {
      r->sprite = spriteBackgroundCastle;
      r->color = castleColor;
    }
  setSprites(forground, Sprite{});
  hide(landSecondLayer);
  hide(caveSecondLayer);
  setMusic(1);
}

void LevelManager::desertLevel() {
  if (hint) hint->setText(hintFor("DESERT"));
  // Blanked before the second layers are filled, so an object in both lists ends with the desert
  // sprite. The `background` layers keep their sprites.
  setSprites(forground, Sprite{});
  for (GameObject* o : secondForground)
    if (auto* r = getComponentOf<SpriteRenderer>(o)) {
      r->sortingOrder = -3;
      r->color = Color::white();
      r->sprite = spriteForegroundDesert;
    }
  show(caveSecondLayer);
  hide(landSecondLayer);
  setMusic(1);
}

}  // namespace bh
