// Level start (start point, label, intro walk, start panel, next button), the play controls at
// death, and the theme operations, in small scenes built in code.
#include <string>
#include <tuple>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "game/LevelTitles.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "menus/MenuInLevel.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"
#include "presentation/CameraFollow.h"
#include "presentation/SoundManager.h"
#include "support/GameTest.h"

namespace bh {
namespace {

// The colours all differ, so the camera's background tells which operation set it. The initial one
// stands for "left alone", as the water, castle and desert cases expect.
constexpr Color kLandColor{0.2f, 0.6f, 1.0f, 1.0f};
constexpr Color kCaveColor{0.1f, 0.05f, 0.1f, 1.0f};
constexpr Color kCastleColor{0.5f, 0.4f, 0.4f, 1.0f};
constexpr Color kInitialCameraColor{0.3f, 0.3f, 0.3f, 1.0f};

// The pointers are null until build() runs, and each build() aims them at the objects of a new
// scene; a pointer kept from an earlier build must not be used afterwards.
struct LevelManagerTest : testing::GameTest {
  GameObject* camera = nullptr;
  CameraFollow* follow = nullptr;
  GameObject* hero = nullptr;
  Player* player = nullptr;
  Rigidbody2D* body = nullptr;
  LevelManager* manager = nullptr;
  MenuInLevel* menu = nullptr;
  AudioSource* music = nullptr;
  GameObject *startPanelG = nullptr, *controls = nullptr, *jump = nullptr, *swim = nullptr, *menuBtn = nullptr,
             *scores = nullptr, *startText = nullptr, *nextBtn = nullptr;
  Image* panel = nullptr;
  Text* label = nullptr;

  // A missing asset is recorded as a failure but does not stop the test: the caller gets a Sprite
  // holding a null asset.
  Sprite sprite(const std::string& id) {
    std::string err;
    const SpriteAsset* a = engine->assets().sprite(id, &err);
    EXPECT_NE(a, nullptr) << err;
    return Sprite{a};
  }
  AudioClip clip(const std::string& id) {
    std::string err;
    const AudioClipAsset* a = engine->assets().audioClip(id, &err);
    EXPECT_NE(a, nullptr) << err;
    return AudioClip{a};
  }
  GameObject* uiObject(const std::string& name, bool active) {
    GameObject* o = scene().createObject(name);
    o->setActive(active);
    return o;
  }

  // The camera first, then the hero, then the manager: the order a level scene lists them in.
  // `levelCount` start points, level i at (i * 40, i * -18).
  void build(int levelCount = 5, bool lastLevel = false, float cameraY = 0) {
    Scene& s = newScene();
    camera = s.createObject("Main Camera");
    camera->addComponent<Camera>().backgroundColor = kInitialCameraColor;
    follow = &camera->addComponent<CameraFollow>();
    // Far wider than the start points, which reach x = 160 with five levels, so the camera's
    // limits play no part in these tests.
    follow->minX = -1000;
    follow->maxX = 1000;
    // The height passed to build() goes in here, and the intro walk test expects to find it again
    // in follow->y.
    follow->newCoord = {0, cameraY, -10};
    follow->offset = {0, 0, -10};

    // Bodies and colliders take their authored values when constructed: fill them in first.
    hero = s.createObject("Hero", nullptr, false);
    hero->setLayer(9);
    body = &hero->addComponent<Rigidbody2D>();
    hero->addComponent<BoxCollider2D>().size = {0.8f, 0.9f};
    player = &hero->addComponent<Player>();
    // The walk test depends on this speed: five units at 4 units per second take 1.25 seconds, or
    // 300 frames at 240 a second.
    player->tuning.moveSpeed = 4;
    player->tuning.maxSpeed = 100;
    player->tuning.gravity = 1;
    player->tuning.fallM = 1;
    player->player = 9;
    player->playerGameOver = 20;
    player->enemy = 11;
    player->shell = 16;
    player->powerUps = 13;
    hero->addComponent<PlayerSkins>();
    s.finishConstruction(hero);

    GameObject* sound = s.createObject("Sound");
    // The theme test compares the voice of each played clip with this source's voice, so the sound
    // manager must be given this same source.
    music = &sound->addComponent<AudioSource>();
    sound->addComponent<SoundManager>().musicSource = music;

    // Starts shown, so that finding it hidden later proves that the level start hid it.
    nextBtn = uiObject("Next", true);
    s.createObject("Menu In Level")->addComponent<MenuInLevel>().nextLvlBtn = nextBtn;
    menu = s.findObjectOfType<MenuInLevel>();

    // The panel and the controls start hidden, the opposite of what the tests expect once the
    // manager has shown them; the buttons around them start shown for the same reason.
    startPanelG = uiObject("Start Panel", false);
    panel = &startPanelG->addComponent<Image>();
    controls = uiObject("Controls", false);
    jump = uiObject("Jump", true);
    swim = uiObject("Swim", true);
    menuBtn = uiObject("Menu Button", true);
    scores = uiObject("Scores", true);
    startText = uiObject("Start Text", true);
    label = &s.createObject("Level Label")->addComponent<Text>();

    std::vector<GameObject*> starts;
    for (int i = 0; i < levelCount; ++i) {
      GameObject* p = s.createObject("Start " + std::to_string(i));
      p->transform().setPosition({i * 40.0f, i * -18.0f, 0});
      starts.push_back(p);
    }

    // Filled in before it is constructed, as a loader does, so that creation sees its fields.
    GameObject* m = s.createObject("Level Manager", nullptr, false);
    manager = &m->addComponent<LevelManager>();
    manager->levels = starts;
    manager->startPanel = panel;
    manager->startPanelG = startPanelG;
    manager->controlButtons = controls;
    manager->jumpBtn = jump;
    manager->swimBtn = swim;
    manager->menuBtn = menuBtn;
    manager->scoreTexts = scores;
    manager->startTextPanel = startText;
    manager->levelNumber = label;
    manager->lastLevel = lastLevel;
    // Three clips serve five themes: the castle and desert cases expect the cave's clip.
    manager->music = {clip("land"), clip("cave"), clip("water")};
    manager->landColor = kLandColor;
    manager->caveColor = kCaveColor;
    manager->castleColor = kCastleColor;
    // The manager's creation work runs here, before any frame, which is why a test can find the
    // start panel shown as soon as build() returns.
    s.finishConstruction(m);
  }
};

TEST_F(LevelManagerTest, StartPlacesTheHeroAndWritesTheLabelFromSavedProgress) {
  // The two numbers do different jobs: currentLevel picks the start point and levelInGame goes
  // into the label. With 2 and 12 the hero stands at (80, -36) under "LEVEL 12". The unsaved case
  // has no keys at all, and its zeros are the defaults expected.
  struct Case {
    bool saved;
    int currentLevel, levelInGame;
    const char* label;
  };
  for (Case c : {Case{false, 0, 0, "LEVEL 0"}, Case{true, 2, 12, "LEVEL 12"}, Case{true, 4, 25, "LEVEL 25"}}) {
    SCOPED_TRACE(c.label);
    // Removes the keys the previous case saved, so that a case without progress really starts from
    // none.
    prefs().deleteAll();
    if (c.saved) {
      prefs().setInt("currentLevel", c.currentLevel);
      prefs().setInt("currentLevelInGame", c.levelInGame);
    }
    build();
    // Set to another value first, so that the 240 read below must come from the level start.
    engine->time().targetFrameRate = 60;
    frames(1);
    Vec3 p = hero->transform().position();
    // One frame has already run, and the walk may have moved the hero by 4 / 240, about 0.017
    // units; the tolerance leaves room for that and for a frame of gravity.
    EXPECT_NEAR(p.x, c.currentLevel * 40.0f, 0.05f);
    EXPECT_NEAR(p.y, c.currentLevel * -18.0f, 0.05f);
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(engine->time().targetFrameRate, 240);
  }
}

TEST_F(LevelManagerTest, IntroWalkRunsFiveUnitsPastTheFirstStartPointAtTheHerosSpeed) {
  // The camera height of -3 differs from the hero's start at 0, so the check on follow->y shows
  // that the height comes from newCoord and not from the hero.
  build(5, false, -3);
  frames(1);
  EXPECT_EQ(hero->getComponent<PlayerSkins>()->playerPhase, PlayerPhase::run);
  const float y0 = hero->transform().position().y;
  // Counts from one because a frame has already been walked. The cap of 1000 ends the loop if the
  // walk never does.
  int walkFrames = 1;
  while (manager->move && walkFrames < 1000) {
    EXPECT_EQ(body->velocity(), Vec2(4, 0)) << "frame " << walkFrames;
    frames(1);
    ++walkFrames;
  }
  EXPECT_FALSE(manager->move);
  // Five units at 4 units per second.
  EXPECT_NEAR(walkFrames, 300, 3);
  const float x = hero->transform().position().x;
  EXPECT_GT(x, 5.0f);
  // The walk stops on the first frame that finds the hero past five units, so he may overshoot by
  // a frame or two: at most 2 * 4 / 240, about 0.033.
  EXPECT_LT(x, 5.0f + 2 * 4.0f / 240.0f);
  // Gravity gets one frame at a time and never builds up a fall.
  EXPECT_NEAR(hero->transform().position().y, y0, 0.1f);
  EXPECT_FLOAT_EQ(follow->y, -3.0f);

  // Once over, the manager leaves the hero's velocity alone.
  body->setVelocity({0, 0});
  // A walk still running would set the speed back to 4 on these frames.
  frames(2);
  EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
}

TEST_F(LevelManagerTest, LaterStartPointEndsTheWalkAtOnceWithTheZonesCameraHeight) {
  prefs().setInt("currentLevel", 2);
  build();
  // The zone of level 2 lifts the camera to its level's height.
  GameObject* zone = scene().createObject("Level 2");
  // The zone has to exist before the first frame and carry the saved level's number. The camera is
  // then expected at 2 * -18 = -36, the height of start point 2.
  zone->addComponent<Level>().level = 2;
  frames(1);
  EXPECT_FALSE(manager->move);
  EXPECT_FLOAT_EQ(camera->transform().position().y, -36.0f);
  EXPECT_FLOAT_EQ(follow->y, -36.0f);
  // Start point 2 is at x = 80; a walk that had gone on would have carried him past it.
  EXPECT_NEAR(hero->transform().position().x, 80.0f, 0.05f);
}

TEST_F(LevelManagerTest, NextButtonIsHiddenOnlyOnTheLastLevelOfTheLastScene) {
  // currentLevel counts from zero, so the last of five levels is 4 and the last of three is 2. The
  // three-level cases show that the end follows the number of start points and is not a fixed 4.
  struct Case {
    int levels, currentLevel;
    bool lastLevel, shown;
  };
  for (Case c : {Case{5, 4, true, false}, Case{5, 3, true, true}, Case{5, 4, false, true}, Case{3, 2, true, false},
                 Case{3, 1, true, true}}) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels, current " + std::to_string(c.currentLevel) +
                 (c.lastLevel ? ", last scene" : ""));
    prefs().setInt("currentLevel", c.currentLevel);
    build(c.levels, c.lastLevel);
    frames(1);
    EXPECT_EQ(nextBtn->activeSelf(), c.shown);
  }
}

TEST_F(LevelManagerTest, StartPanelShowsAtCreationFadesFromHalfASecondAndClosesAtTwo) {
  build();
  EXPECT_TRUE(startPanelG->activeSelf()) << "shown when the manager is created";
  // The waits add up: 0.45, 0.55, 1.85 and 2.05 seconds. Each pair falls just before and just
  // after a change, at half a second and at two, so adding a wait in between shifts all the later
  // checks.
  seconds(0.45f);
  EXPECT_FALSE(manager->panelFade);
  EXPECT_EQ(panel->color, Color::white());
  seconds(0.1f);
  EXPECT_TRUE(manager->panelFade);
  // The colour turns from white to black at once when the fade begins; what fades gradually is the
  // alpha.
  EXPECT_EQ(panel->color.r, 0.0f);
  EXPECT_LT(panel->color.a, 1.0f);

  seconds(1.3f);  // 1.85 s
  EXPECT_TRUE(startPanelG->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(startText->activeSelf());
  seconds(0.2f);  // 2.05 s
  EXPECT_FALSE(startPanelG->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(startText->activeSelf());
  EXPECT_TRUE(jump->activeSelf());
}

TEST_F(LevelManagerTest, StartPanelFadeReachesTransparentBlackAndStops) {
  build();
  seconds(0.5f);
  float alpha = panel->color.a;
  int fadeFrames = 0;
  // The check on fadeFrames lets the loop run one frame even if the fade has not begun at exactly
  // half a second. The cap is 30 seconds of frames at 240 a second.
  while ((manager->panelFade || fadeFrames == 0) && fadeFrames < 240 * 30) {
    frames(1);
    ++fadeFrames;
    EXPECT_LE(panel->color.a, alpha);
    alpha = panel->color.a;
  }
  EXPECT_FALSE(manager->panelFade) << "the fade never ended";
  // An exact comparison: a fade that only creeps towards zero would not pass, it has to land on
  // the end colour.
  EXPECT_EQ(panel->color, Color::clear());
  // Invisible well before then: about a second and a half of fading.
  EXPECT_LT(fadeFrames, 480);
}

TEST_F(LevelManagerTest, ControlsStayHiddenWhileTheHeroIsDead) {
  build();
  // Still inside the start panel's time, with the jump button shown, so its hiding below is due to
  // the death.
  seconds(0.5f);
  EXPECT_TRUE(jump->activeSelf());
  // Set directly on the player, so the test needs no enemy or collision to kill him.
  player->deadlyDamage = true;
  frames(1);
  for (GameObject* o : {controls, jump, swim, menuBtn, scores}) EXPECT_FALSE(o->activeSelf()) << o->name();
  // The start panel's close shows the movement buttons at 2 s; the dead hero hides them again.
  seconds(1.6f);
  EXPECT_FALSE(controls->activeSelf());
}

// One row gives the state before an operation and the state wanted after it. A layer the operation
// leaves alone has the same value in both, as the water row does for all three; the castle row
// starts with all three on and ends with the mountains alone.
struct ThemeCase {
  const char* op;
  bool land0, mountains0, cave0;  // decoration layers before
  bool land1, mountains1, cave1;  // and after
  const char* backgroundSprite;   // "" = unchanged
  bool castleTint;
  const char* foregroundSprite;   // "none" = no sprite, "" = unchanged
  bool desertSecond;
  Color cameraColor;
  bool water;
  const char* music;
  const char* hint;  // the title card's second line
};

TEST_F(LevelManagerTest, ThemeOperationsChangeWhatTheirThemeLists) {
  const ThemeCase cases[] = {
      {"landBackground", false, false, false, true, true, false, "bg/land_sky", false, "bg/land_front", false,
       kLandColor, false, "land", "GRASSLAND - GET TO THE FLAG!"},
      {"caveBackground", false, false, false, false, false, true, "bg/cave_back", false, "bg/cave_front", false,
       kCaveColor, false, "cave", "CAVE - GET TO THE FLAG!"},
      {"waterLevel", true, true, true, true, true, true, "bg/water_back", false, "none", false, kInitialCameraColor,
       true, "water", "SEA - GET TO THE FLAG!"},
      {"castleLevel", true, true, true, false, true, false, "bg/castle_back", true, "none", false,
       kInitialCameraColor, false, "cave", "CASTLE - GET TO THE FLAG!"},
      {"desertLevel", true, false, false, false, false, true, "", false, "none", true, kInitialCameraColor, false,
       "cave", "DESERT - GET TO THE FLAG!"},
  };
  for (const ThemeCase& c : cases) {
    SCOPED_TRACE(c.op);
    // A new scene for each case, so that one theme's layers, sprites and colours cannot pass for
    // the work of the next.
    build();
    manager->spriteBackgroundLand = sprite("bg/land_sky");
    manager->spriteForgroundLand = sprite("bg/land_front");
    manager->spriteBackgroundCave = sprite("bg/cave_back");
    manager->spriteForgroundCave = sprite("bg/cave_front");
    manager->spriteBackgroundWater = sprite("bg/water_back");
    manager->spriteBackgroundCastle = sprite("bg/castle_back");
    manager->spriteForegroundDesert = sprite("bg/desert_dunes");
    // The cloud sprite, the red tint and the sorting order 5 are values that no case expects an
    // operation to set, so finding them afterwards means the renderer was left alone.
    const Sprite authored = sprite("bg/cloud");
    const Color red{1, 0, 0, 1};
    std::vector<SpriteRenderer*> backs, fronts, secondFronts;
    // The manager's lists hold game objects while the checks need their renderers, so each new
    // object is entered in both. Two per list make sure an operation covers the whole list and not
    // just its first entry.
    for (auto [list, out, name] : {std::tuple{&manager->background, &backs, "Back"},
                                   std::tuple{&manager->forground, &fronts, "Front"},
                                   std::tuple{&manager->secondForground, &secondFronts, "Second"}}) {
      for (int i = 0; i < 2; ++i) {
        auto& r = scene().createObject(std::string(name) + std::to_string(i))->addComponent<SpriteRenderer>();
        r.sprite = authored;
        r.color = red;
        r.sortingOrder = 5;
        list->push_back(&r.gameObject());
        out->push_back(&r);
      }
    }
    manager->landSecondLayer = uiObject("Land Layer", c.land0);
    manager->mountainsLayer = uiObject("Mountains", c.mountains0);
    manager->caveSecondLayer = uiObject("Cave Layer", c.cave0);
    manager->hint = &scene().createObject("Hint")->addComponent<Text>();
    // The manager gets its first frame before an operation is called on it, and whatever that
    // frame plays is left out of the count taken next.
    frames(1);

    // A difference is compared and not a total, because the cave clip is used by three cases and
    // may have been played already.
    const int before = audio().playCount(c.music);
    call(*manager, c.op);
    // The second call shows that repeating a theme changes nothing more in the scene, yet starts
    // its music again.
    call(*manager, c.op);
    EXPECT_EQ(manager->hint->text, c.hint);
    // Restarted every time, even with the same clip, on the music source's own voice.
    EXPECT_EQ(audio().playCount(c.music), before + 2);
    // Stops the test here if nothing was played, since back() on an empty list is undefined.
    ASSERT_FALSE(audio().plays().empty());
    EXPECT_EQ(audio().plays().back().clip, c.music);
    EXPECT_EQ(audio().plays().back().voice, music->voice());
    EXPECT_EQ(music->clip.id(), c.music);

    for (SpriteRenderer* r : backs) {
      // The dereference reads the first character, which is zero for an empty string, so "" falls
      // back to the authored cloud.
      EXPECT_EQ(r->sprite.id(), *c.backgroundSprite ? c.backgroundSprite : "bg/cloud");
      EXPECT_EQ(r->color, c.castleTint ? kCastleColor : red);
    }
    for (SpriteRenderer* r : fronts) {
      // "none" has to be tested first, because it is not empty and would otherwise be taken for a
      // sprite id. It asks for an empty id, "" for the authored cloud, and anything else for
      // itself.
      std::string want = std::string(c.foregroundSprite) == "none" ? "" : *c.foregroundSprite ? c.foregroundSprite : "bg/cloud";
      EXPECT_EQ(r->sprite.id(), want);
      EXPECT_EQ(r->color, red);
    }
    for (SpriteRenderer* r : secondFronts) {
      EXPECT_EQ(r->sprite.id(), c.desertSecond ? "bg/desert_dunes" : "bg/cloud");
      // The desert's dunes also move the second foreground from order 5 to -3, behind sprites of a
      // higher order in the same layer.
      EXPECT_EQ(r->sortingOrder, c.desertSecond ? -3 : 5);
      EXPECT_EQ(r->color, c.desertSecond ? Color::white() : red);
    }
    EXPECT_EQ(manager->landSecondLayer->activeSelf(), c.land1);
    EXPECT_EQ(manager->mountainsLayer->activeSelf(), c.mountains1);
    EXPECT_EQ(manager->caveSecondLayer->activeSelf(), c.cave1);
    EXPECT_EQ(camera->getComponent<Camera>()->backgroundColor, c.cameraColor);
    EXPECT_EQ(follow->water, c.water);
  }
}

// The land row of the table starts with the cave layer off and so cannot show this: landBackground
// turns on its own two layers and does not turn off the one caveBackground turned on.
TEST_F(LevelManagerTest, LandAfterCaveKeepsTheCaveLayer) {
  build();
  manager->landSecondLayer = uiObject("Land Layer", false);
  manager->mountainsLayer = uiObject("Mountains", false);
  manager->caveSecondLayer = uiObject("Cave Layer", false);
  frames(1);
  call(*manager, "caveBackground");
  call(*manager, "landBackground");
  EXPECT_TRUE(manager->caveSecondLayer->activeSelf());
  EXPECT_TRUE(manager->landSecondLayer->activeSelf());
  EXPECT_TRUE(manager->mountainsLayer->activeSelf());
  EXPECT_EQ(camera->getComponent<Camera>()->backgroundColor, kLandColor);
  EXPECT_EQ(audio().plays().back().clip, "land");
}

}  // namespace
}  // namespace bh

namespace bh {
namespace {

// The title card of a shipped level: its number, the name its scene file gives it and, once its
// zone's theme is set, its idea in the lines the card holds.
struct ShippedTitleCardTest : testing::GameTest {
  // The test loads scenes by their index in the build, so the build list has to be in place before
  // it runs.
  ShippedTitleCardTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
};

TEST_F(ShippedTitleCardTest, TheCardShowsTheLevelsNameAndIdea) {
  for (const auto [sceneIndex, startPoint] : {std::pair{1, 0}, std::pair{4, 1}, std::pair{8, 4}}) {
    SCOPED_TRACE("scene " + std::to_string(sceneIndex) + ", level " + std::to_string(startPoint));
    // The progress must be saved before the scene loads, because the level start reads from it
    // where to put the hero and what number to show.
    LevelAddress::of(sceneIndex, startPoint).save(prefs());
    std::string err;
    ASSERT_TRUE(engine->loadScene(sceneIndex, &err)) << err;
    // Time for the hero's zone to set its theme, which is when the idea is written to the card.
    seconds(0.5f);
    // The expected words are read from the scene's own data, so rewriting a level's name or idea
    // needs no change here.
    const LevelTitle expected = LevelTitles::ofScene(*engine, sceneIndex)[startPoint];
    // With an empty idea, a card that shows nothing would match, and the last check would prove
    // nothing.
    ASSERT_FALSE(expected.idea.empty());
    auto& manager = the<LevelManager>();
    ASSERT_TRUE(manager.title && manager.hint && manager.levelNumber);
    EXPECT_EQ(manager.levelNumber->text, "LEVEL " + std::to_string(LevelAddress::of(sceneIndex, startPoint).number));
    EXPECT_EQ(manager.title->text, expected.name);
    // The card holds the idea as ideaText lays it out, so the raw idea is passed through it before
    // comparing. It stands where the theme test, whose scene has no authored titles, expects the
    // theme's general hint.
    EXPECT_EQ(manager.hint->text, LevelTitles::ideaText(expected.idea));
  }
}

}  // namespace
}  // namespace bh
