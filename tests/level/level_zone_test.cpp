// Level zones: the camera height at start, and the one-time wake-up when the living hero
// enters (content, coin placeholders, flag number, theme).
#include <string>

#include "engine/AudioSource.h"
#include "engine/Loader.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "level/CoinSp.h"
#include "level/Flag.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"
#include "presentation/SoundManager.h"
#include "support/GameTest.h"

namespace bh {

// Counts the frames in which it runs: a stand-in for a coin's or an enemy's per-frame work.
class ZoneTicks : public Component {
  BH_COMPONENT(ZoneTicks)
 public:
  int ticks = 0;
  // Only updates raise the count, so an unchanged value over several frames shows that the object
  // was not run at all.
  void update() override { ++ticks; }
};
void ZoneTicks::describe(ClassBuilder<ZoneTicks>& c) { c.field("ticks", &ZoneTicks::ticks); }
BH_REGISTER_COMPONENT(ZoneTicks)

namespace {

// The pointers refer to objects of the current scene and are not owned here. buildZone and
// buildCamera refill them for each new scene, so a test calls the builders before it reads a field
// or adds a hero.
struct LevelZoneTest : testing::GameTest {
  GameObject* camera = nullptr;
  CameraFollow* follow = nullptr;
  LevelManager* manager = nullptr;
  Level* zone = nullptr;
  GameObject* block = nullptr;
  GameObject* coinSpot = nullptr;
  Flag* flag = nullptr;
  // The coin placeholder is given this member's address, so the template has to outlive buildZone
  // and cannot be a local there.
  Template coinTemplate;
  GameObject* freeCoin = nullptr;  // placed by the map inside the zone
  GameObject* farCoin = nullptr;   // placed by the map outside it

  // An object as a map places it (with its map object id), running every frame.
  GameObject* mapObject(const std::string& name, Vec3 at, int id) {
    // The false argument leaves the object unconstructed, so that its id, place and gravity are
    // set before finishConstruction below.
    GameObject* o = scene().createObject(name, nullptr, false);
    o->transform().setPosition(at);
    o->setMapObjectId(id);
    // Without gravity the object stays at its given place, and so inside or outside the zone as
    // the test intends.
    o->addComponent<Rigidbody2D>().gravityScale = 0;
    o->addComponent<ZoneTicks>();
    scene().finishConstruction(o);
    return o;
  }
  int ticks(GameObject* o) { return o->getComponent<ZoneTicks>()->ticks; }

  // The given y goes into the follow target, so it is the height the camera shows as long as
  // nothing else sets one.
  void buildCamera(float y) {
    camera = scene().createObject("Main Camera");
    camera->addComponent<Camera>();
    follow = &camera->addComponent<CameraFollow>();
    follow->minX = -100;
    follow->maxX = 100;
    follow->minY = -3;
    follow->maxY = 3;
    follow->offset = {0, 0.5f, -10};
    follow->newCoord = {0, y, -10};
  }

  // A hero-sized body; with `hero`, the real hero controller on it (without gravity).
  GameObject* mover(int layer, bool hero, Vec3 at) {
    // Bodies and colliders take their authored values when constructed: fill them in first.
    GameObject* o = scene().createObject(hero ? "Hero" : "Walker", nullptr, false);
    o->setLayer(layer);
    o->transform().setPosition(at);
    o->addComponent<Rigidbody2D>().gravityScale = 0;
    o->addComponent<BoxCollider2D>().size = {0.8f, 0.9f};
    if (hero) {
      Player& p = o->addComponent<Player>();
      p.tuning.maxSpeed = 100;
      // These layer numbers have to agree with the ones the tests pass in: 9 for the living hero,
      // 20 for the dead one, 11 for an enemy.
      p.player = 9;
      p.playerGameOver = 20;
      p.enemy = 11;
      p.shell = 16;
      p.powerUps = 13;
    }
    scene().finishConstruction(o);
    return o;
  }

  // A zone for level 1 (level number 7) at (20, 0), 4 units square, with a block, an empty
  // slot and a coin placeholder inside; a level manager with a cave layer and the music.
  void buildZone(LevelBackground theme) {
    // Everything built earlier belongs to the previous scene, so a mover has to be added after
    // this call, and a loop can build a fresh zone for each case.
    newScene();
    buildCamera(0);
    GameObject* sound = scene().createObject("Sound");
    auto& src = sound->addComponent<AudioSource>();
    sound->addComponent<SoundManager>().musicSource = &src;

    GameObject* m = scene().createObject("Level Manager");
    manager = &m->addComponent<LevelManager>();
    std::string err;
    for (const char* id : {"land", "cave", "water"}) {
      manager->music.push_back(AudioClip{engine->assets().audioClip(id, &err)});
      ASSERT_TRUE(manager->music.back()) << err;
    }
    manager->caveSecondLayer = scene().createObject("Cave Layer");
    // The layer starts switched off, so finding it active later proves that the zone turned it on.
    manager->caveSecondLayer->setActive(false);

    block = scene().createObject("Block");
    block->transform().setPosition({19, 1, 0});
    block->setActive(false);
    coinTemplate.name = "coin";
    // The spawned coin gets a name of its own, so the test can find it and not mistake it for the
    // placeholder or the map's coins.
    coinTemplate.data = Json{{"name", "Live Coin"}};
    coinSpot = scene().createObject("Coin Spot");
    coinSpot->transform().setPosition({21, 1, 0});
    coinSpot->addComponent<CoinSp>().coin = &coinTemplate;
    coinSpot->setActive(false);

    GameObject* f = scene().createObject("Flag");
    // Far from every position the tests give the hero, so the flag's number can change only
    // through the zone.
    f->transform().setPosition({1000, 0, 0});
    flag = &f->addComponent<Flag>();
    // The zone's box spans x 18 to 22 and y -2 to 2, so (21, -1) lies inside it and (30, 0) well
    // outside.
    freeCoin = mapObject("Free Coin", {21, -1, 0}, 40);
    farCoin = mapObject("Far Coin", {30, 0, 0}, 41);

    GameObject* z = scene().createObject("Zone 1", nullptr, false);
    z->transform().setPosition({20, 0, 0});
    auto& box = z->addComponent<BoxCollider2D>();
    box.size = {4, 4};
    box.isTrigger = true;
    zone = &z->addComponent<Level>();
    zone->level = 1;
    // It differs from the level above on purpose: the flag must end up with 7, and a mix-up of the
    // two numbers would show as 1.
    zone->levelInGame = 7;
    zone->background = theme;
    zone->flag = flag;
    // The empty middle slot checks that waking skips a null entry and still reaches the
    // placeholder after it.
    zone->Objects = {block, nullptr, coinSpot};
    scene().finishConstruction(z);
  }

  // Reads the zone's state through its registered field description, so the field has to stay
  // registered under this exact name.
  bool entered() const { return zone->classInfo().field("entered")->write(zone).get<bool>(); }
};

TEST_F(LevelZoneTest, ZoneOfTheSavedLevelSetsTheCameraHeight) {
  struct Case {
    int currentLevel, level;
    bool custom;
    int number;
    float at50ms, at200ms;
  };
  // The expected heights fit -18 times a number: level 2 gives -36, and custom number 3 gives -54,
  // but only by the second sample. A zone whose level is not the saved one leaves the camera at 7.
  for (Case c : {Case{2, 2, false, 0, -36, -36}, Case{2, 2, true, 3, 7, -54}, Case{1, 2, false, 0, 7, 7},
                 Case{1, 2, true, 3, 7, 7}, Case{0, 0, false, 0, 0, 0}}) {
    SCOPED_TRACE("current " + std::to_string(c.currentLevel) + ", zone " + std::to_string(c.level) +
                 (c.custom ? ", custom " + std::to_string(c.number) : ""));
    // The saved level has to be in place before the zone starts, since the zone chooses by it
    // whether to move the camera.
    prefs().setInt("currentLevel", c.currentLevel);
    newScene();
    buildCamera(7);
    Level& z = scene().createObject("Zone")->addComponent<Level>();
    z.level = c.level;
    z.customCameraPosition = c.custom;
    z.number = c.number;
    // The first sample falls before a custom height arrives and the second after it, which
    // separates the immediate case from the delayed one.
    seconds(0.05f);
    EXPECT_FLOAT_EQ(camera->transform().position().y, c.at50ms);
    seconds(0.15f);
    EXPECT_FLOAT_EQ(camera->transform().position().y, c.at200ms);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10.0f);
  }
}

TEST_F(LevelZoneTest, LivingHeroWakesTheZoneOnce) {
  buildZone(LevelBackground::cave);
  GameObject* hero = mover(9, true, {0, 0, 0});
  frames(2);
  EXPECT_FALSE(block->activeSelf());
  EXPECT_FALSE(entered());

  EXPECT_TRUE(freeCoin->sleeping()) << "the map's content of a level not entered sleeps";
  EXPECT_EQ(ticks(freeCoin), 0);
  // A sleeping object has no physics body either, so it cannot fall or collide while it waits.
  EXPECT_EQ(freeCoin->getComponent<Rigidbody2D>()->body(), nullptr);
  EXPECT_EQ(ticks(farCoin), 2) << "outside the zone: not its content";

  hero->transform().setPosition({20, 0, 0});
  // The zone wakes in the first of these frames and its content runs in the second, hence the
  // single tick expected below.
  frames(2);
  EXPECT_TRUE(entered());
  EXPECT_FALSE(freeCoin->sleeping());
  EXPECT_EQ(ticks(freeCoin), 1) << "woken during a frame, it runs from the next";
  EXPECT_TRUE(block->activeSelf());
  EXPECT_TRUE(coinSpot->isDestroyed()) << "the placeholder gives way to a live coin";
  GameObject* coin = scene().find("Live Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->transform().position(), Vec3(21, 1, 0));
  EXPECT_EQ(flag->lvlNumber, 7);
  EXPECT_TRUE(manager->caveSecondLayer->activeSelf());
  EXPECT_EQ(audio().playCount("cave"), 1);

  // Leaving and entering again changes nothing.
  block->setActive(false);
  // Block and layer are switched off by hand, so a second wake-up would be seen as either one
  // turning on again.
  manager->caveSecondLayer->setActive(false);
  hero->transform().setPosition({0, 0, 0});
  frames(2);
  hero->transform().setPosition({20, 0, 0});
  frames(2);
  EXPECT_FALSE(block->activeSelf());
  EXPECT_FALSE(manager->caveSecondLayer->activeSelf());
  EXPECT_EQ(audio().playCount("cave"), 1);
  EXPECT_EQ(scene().findObjectsOfType<CoinSp>().size(), 0u);
}

TEST_F(LevelZoneTest, OnlyTheLivingHeroWakesTheZone) {
  struct Case {
    const char* what;
    int layer;
    bool hero;
  };
  for (Case c : {Case{"dead hero", 20, true}, Case{"enemy", 11, false}}) {
    SCOPED_TRACE(c.what);
    buildZone(LevelBackground::cave);
    GameObject* o = mover(c.layer, c.hero, {0, 0, 0});
    // The dead hero differs from the living one in both its layer and this flag.
    if (c.hero) o->getComponent<Player>()->deadlyDamage = true;
    frames(1);
    o->transform().setPosition({20, 0, 0});
    // One frame more than the living hero needs to wake the zone, so a missing wake-up is not just
    // a late one.
    frames(3);
    EXPECT_FALSE(entered());
    EXPECT_FALSE(block->activeSelf());
    EXPECT_TRUE(freeCoin->sleeping());
    EXPECT_FALSE(coinSpot->isDestroyed());
    EXPECT_EQ(flag->lvlNumber, 0);
    EXPECT_FALSE(manager->caveSecondLayer->activeSelf());
    EXPECT_EQ(audio().playCount("cave"), 0);
  }
}

// What sleeps: only what a map placed inside the zone, never what a level author keeps awake,
// and nothing of the level the scene starts at.
TEST_F(LevelZoneTest, OnlyTheMapsContentOfALevelNotStartedAtSleeps) {
  struct Case {
    const char* what;
    int currentLevel;
    bool sleeps;
  };
  for (Case c : {Case{"another level", 0, true}, Case{"the start level", 1, false}}) {
    SCOPED_TRACE(c.what);
    prefs().setInt("currentLevel", c.currentLevel);
    newScene();
    // It stands at the zone's centre but has no map object id, so it has to keep running.
    GameObject* furniture = scene().createObject("Backdrop");  // from the scene file, not the map
    furniture->transform().setPosition({20, 0, 0});
    furniture->addComponent<ZoneTicks>();
    GameObject* coin = mapObject("Coin", {19, 1, 0}, 1);
    GameObject* spawner = scene().createObject("Spawner", nullptr, false);  // waits for the camera
    spawner->setMapObjectId(2);
    spawner->setKeepAwake(true);
    spawner->transform().setPosition({21, 1, 0});
    spawner->addComponent<ZoneTicks>();
    scene().finishConstruction(spawner);
    GameObject* z = scene().createObject("Zone", nullptr, false);
    // The zone is a map object inside its own box, yet it must stay awake to notice the hero; the
    // last check of the loop covers this.
    z->setMapObjectId(3);
    z->transform().setPosition({20, 0, 0});
    auto& box = z->addComponent<BoxCollider2D>();
    box.size = {4, 4};
    box.isTrigger = true;
    z->addComponent<Level>().level = 1;
    scene().finishConstruction(z);
    frames(3);
    EXPECT_EQ(coin->sleeping(), c.sleeps);
    // Three frames ran, so an awake coin counts 3 and one that slept from the start counts 0.
    EXPECT_EQ(ticks(coin), c.sleeps ? 0 : 3);
    EXPECT_EQ(ticks(spawner), 3);
    EXPECT_EQ(ticks(furniture), 3);
    EXPECT_FALSE(z->sleeping());
  }
}

TEST_F(LevelZoneTest, WaterZoneTurnsOnVerticalFollowing) {
  buildZone(LevelBackground::water);
  GameObject* hero = mover(9, true, {0, 1, 0});
  frames(2);
  EXPECT_FLOAT_EQ(camera->transform().position().y, 0.0f) << "no vertical following on land";

  hero->transform().setPosition({20, 1, 0});
  frames(2);
  EXPECT_TRUE(follow->water);
  EXPECT_EQ(audio().playCount("water"), 1);
  // The hero's y of 1 plus the camera offset of 0.5 gives 1.5, within the limits of -3 and 3.
  EXPECT_NEAR(camera->transform().position().y, 1.5f, 1e-3f);

  // Still on after the hero has left the zone.
  hero->transform().setPosition({30, -2, 0});
  frames(1);
  // Again hero plus offset, -2 + 0.5, reached within a single frame.
  EXPECT_NEAR(camera->transform().position().y, -1.5f, 1e-3f);
}

}  // namespace
}  // namespace bh
