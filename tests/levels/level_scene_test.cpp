// Every level scene of the build (scenes/build.json after the menu), each of its five levels:
// it starts where it should, shows its theme, is safe to stand in, has no pit without a deadly
// bottom, has its flag on the ground inside its zone, and has a replay that plays it to that
// flag (replays/<scene file's name>_l<k>.replay). A scene added to the build is checked with no test code
// added; BRICKHOP_TEST_ASSETS points the checks at another asset directory (the CTest check
// generated_scene does that for a freshly generated draft).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/Replay.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "enemies/EnemySpawner.h"
#include "hazards/Spikewall.h"
#include "platforms/PlatformFalling.h"
#include "level/CoinSp.h"
#include "level/Flag.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/SecLocT.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"
#include "world/Coin.h"
#include "support/GameTest.h"
#include "support/LevelScenes.h"

namespace bh {
namespace {

constexpr int kLevels = LevelAddress::kLevelsPerScene;
constexpr float kBand = LevelAddress::kLevelSpacing;
constexpr float kViewHalf = 5.625f;  // the camera's orthographic size
constexpr int kFirstColumn = 2, kEndWall = 196;  // the play area between the walls

// What each theme does to the level's backdrops when its zone is entered.
struct ThemeLook {
  LevelBackground theme;
  // The manager's sprite the theme puts on the level's far backdrop (the scene's look chooses
  // it); none: the theme keeps the band's own sky.
  Sprite LevelManager::*background;
  bool water;                 // the camera follows vertically
  int secondForgroundOrder;   // the desert moves the dunes layer to -3
};
constexpr ThemeLook kLooks[] = {
    {LevelBackground::land, &LevelManager::spriteBackgroundLand, false, -21},
    {LevelBackground::cave, &LevelManager::spriteBackgroundCave, false, -21},
    {LevelBackground::water, &LevelManager::spriteBackgroundWater, true, -21},
    {LevelBackground::castle, &LevelManager::spriteBackgroundCastle, false, -21},
    {LevelBackground::desert, nullptr, false, -3},
};

// Whether column x of the band at camera height cy has ground anywhere from the usual surface
// down to the view's bottom; a column without is a pit (or a lava pool, or a trench).
bool hasFloor(const PhysicsWorld& world, int x, float cy) {
  for (float y = cy - 3.5f; y > cy - 8.6f; y -= 1.0f)
    if (world.overlapCircle({x + 0.5f, y}, 0.3f, LayerMask::of(layer::solid))) return true;
  return false;
}

struct LevelCase {
  testing::LevelSceneInfo scene;
  int level = 0;
  bool lastScene = false;
  int levelInGame() const { return LevelAddress::of(scene.buildIndex, level).number; }
  float cameraY() const { return LevelAddress::height(level); }
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene.file << ", level " << c.level; }

std::vector<LevelCase> allLevels() {
  std::vector<LevelCase> out;
  auto scenes = testing::levelScenesInBuild();
  for (const auto& s : scenes)
    for (int level = 0; level < kLevels; ++level) out.push_back({s, level, s.buildIndex == scenes.back().buildIndex});
  return out;
}

struct LevelScene : testing::GameTest, ::testing::WithParamInterface<LevelCase> {
  LevelScene() : GameTest(testing::levelTestAssetRoot()) {}

  void start() {
    const LevelCase& c = GetParam();
    LevelAddress::of(c.scene.buildIndex, c.level).save(prefs());
    loadScene(c.scene.file);
    ASSERT_NE(engine->scene(), nullptr);
  }
  GameObject* object(const std::string& name) {
    GameObject* o = scene().find(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o;
  }
  Player* hero() { return scene().findObjectOfType<Player>(); }
  Level* zone() {
    for (Level* z : scene().findObjectsOfType<Level>())
      if (z->level == GetParam().level) return z;
    ADD_FAILURE() << "no level zone with level " << GetParam().level;
    return nullptr;
  }
  const ThemeLook& look(const Level& z) {
    for (const auto& l : kLooks)
      if (l.theme == z.background) return l;
    return kLooks[0];
  }
  std::string spriteOf(const std::string& name) {
    GameObject* o = object(name);
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return r && r->sprite ? r->sprite.id() : "";
  }
};

TEST(LevelScenes, TheBuildListsLevelScenesThatExist) {
  auto scenes = testing::levelScenesInBuild();
  ASSERT_FALSE(scenes.empty()) << testing::levelTestAssetRoot() << "/scenes/build.json lists no level scene";
  for (const auto& s : scenes)
    EXPECT_TRUE(std::ifstream(testing::levelTestAssetRoot() + "/" + s.file).good()) << s.file;
}

// The swooping flyer dives down through the level with no collider: it must go behind the
// ground it reaches, not over it, and stay in front of the backdrop it flies across.
struct LevelSceneLooks : testing::GameTest {
  LevelSceneLooks() : GameTest(testing::levelTestAssetRoot()) {}
};

TEST_F(LevelSceneLooks, TheSwoopingFlyerDrawsBehindTheGroundAndInFrontOfTheBackdrop) {
  LevelSceneLooks& game = *this;
  for (const auto& s : testing::levelScenesInBuild()) {
    SCOPED_TRACE(s.file);
    game.loadScene(s.file);
    ASSERT_NE(game.engine->scene(), nullptr);
    int grounds = 0;
    GameObject* bat = game.spawn("enemy_bat", {10, 0, 0});
    ASSERT_NE(bat, nullptr);
    const int batOrder = bat->getComponent<SpriteRenderer>()->sortingOrder;
    for (GameObject* o : game.scene().objects()) {
      if (o->name() != "Ground") continue;
      if (auto* tiles = o->getComponent<TilemapRenderer>()) {
        ++grounds;
        EXPECT_LT(batOrder, tiles->sortingOrder) << "drawn over the ground it dives into";
      }
    }
    EXPECT_GT(grounds, 0) << "the map has a ground layer";
    GameObject* sky = game.scene().find("Sky0");
    ASSERT_NE(sky, nullptr);
    EXPECT_GT(batOrder, sky->getComponent<SpriteRenderer>()->sortingOrder) << "hidden behind the backdrop";
  }
}

// The level's backdrops stay with the level while the hero is down a secret pipe, so every room
// a downward pipe leads to has a backdrop of its own: one that is none of the level's parallax
// layers and covers the whole view where the camera holds on the room, at the widest window.
TEST_F(LevelSceneLooks, EverySecretRoomShowsABackdropOfItsOwn) {
  constexpr float kWidestHalfWidth = kViewHalf * 2560.0f / 1080.0f;
  int rooms = 0;
  for (const auto& s : testing::levelScenesInBuild()) {
    SCOPED_TRACE(s.file);
    loadScene(s.file);
    ASSERT_NE(engine->scene(), nullptr);
    const auto* follow = scene().findObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    auto inParallax = [&](const GameObject* o) {
      for (const Transform* t = &o->transform(); t; t = t->parent())
        for (const GameObject* layer : follow->parallax)
          if (layer == &t->gameObject()) return true;
      return false;
    };
    for (const SecLocT* pipe : scene().findObjectsOfType<SecLocT>()) {
      if (pipe->up || !pipe->point2) continue;
      ++rooms;
      const Vec2 view{pipe->minX, std::round(pipe->point2->transform().position().y / kBand) * kBand};
      bool covered = false;
      for (GameObject* o : scene().objects()) {
        const auto* r = o->getComponent<SpriteRenderer>();
        if (!r || inParallax(o) || r->sortingOrder > -20) continue;
        const Bounds b = r->bounds();
        covered |= b.min().x <= view.x - kWidestHalfWidth && b.max().x >= view.x + kWidestHalfWidth &&
                   b.min().y <= view.y - kViewHalf && b.max().y >= view.y + kViewHalf;
      }
      EXPECT_TRUE(covered) << "the room of " << pipe->gameObject().name() << " at x " << view.x;
    }
  }
  EXPECT_GT(rooms, 0) << "the build has secret rooms";
}

TEST_P(LevelScene, StartsAtItsStartPointWithItsCameraAndTheme) {

  const LevelCase& c = GetParam();
  const float cy = c.cameraY();
  start();
  const std::string bandSky = spriteOf("Sky" + std::to_string(c.level));
  frames(1);

  Vec3 startPoint = object("Start" + std::to_string(c.level))->transform().position();
  Vec3 at = hero()->transform().position();
  EXPECT_NEAR(at.x, startPoint.x, 0.1f);
  EXPECT_NEAR(at.y, startPoint.y, 0.1f);
  EXPECT_LT(at.y, cy) << "the start point lies inside the level's band";
  EXPECT_GT(at.y, cy - kViewHalf) << "and inside the camera's view of it";

  frames(29);
  // The camera holds the level's height; in the sea it follows the hero within its band.
  if (look(*zone()).water) {
    EXPECT_NEAR(object("Main Camera")->transform().position().y, cy, 3.375f);
  } else {
    EXPECT_FLOAT_EQ(object("Main Camera")->transform().position().y, cy);
  }

  Level* z = zone();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->classInfo().field("entered")->write(z), Json(true)) << "the hero starts inside its zone";
  EXPECT_EQ(z->levelInGame, c.levelInGame()) << "the number the flag records in \"completedLevels\"";
  ASSERT_NE(z->flag, nullptr);
  EXPECT_EQ(z->flag->lvlNumber, c.levelInGame());
  EXPECT_TRUE(z->flag->gameObject().activeInHierarchy());
  // Entering turned the zone's coin placeholders into coins; the other levels' content, their
  // free coins included, sleeps until their zones are entered.
  for (int band = 0; band < kLevels; ++band) {
    int placeholders = 0, coins = 0, liveCoins = 0;
    for (GameObject* o : scene().objects()) {
      float y = o->transform().position().y;
      if (o->isDestroyed() || y > band * -kBand + 9 || y < band * -kBand - 9) continue;
      placeholders += o->getComponent<CoinSp>() != nullptr;
      coins += o->getComponent<Coin>() != nullptr;
      liveCoins += o->getComponent<Coin>() != nullptr && o->activeInHierarchy();
    }
    EXPECT_GT(coins, 0) << "level " << band;
    if (band == c.level) {
      EXPECT_EQ(placeholders, 0) << "level " << band;
      EXPECT_EQ(liveCoins, coins) << "level " << band;
    } else {
      EXPECT_GT(placeholders, 0) << "level " << band;
      EXPECT_EQ(liveCoins, 0) << "level " << band;
      EXPECT_FALSE(object("Flag" + std::to_string(band))->activeInHierarchy()) << "level " << band;
    }
  }

  const ThemeLook& l = look(*z);
  const auto* manager = scene().findObjectOfType<LevelManager>();
  ASSERT_NE(manager, nullptr);
  const std::string background = l.background ? (manager->*l.background).id() : bandSky;
  EXPECT_FALSE(background.empty());
  EXPECT_EQ(spriteOf("Sky" + std::to_string(c.level)), background);
  EXPECT_EQ(spriteOf("Sky" + std::to_string(c.level) + "/R1"), background) << "the backdrop's copies follow";
  EXPECT_EQ(scene().findObjectOfType<CameraFollow>()->water, l.water);
  auto* dunes = object("Second" + std::to_string(c.level))->getComponent<SpriteRenderer>();
  EXPECT_EQ(dunes->sortingOrder, l.secondForgroundOrder);
  EXPECT_EQ(dunes->color.a > 0, l.secondForgroundOrder == -3) << "the dunes show only in the desert";
  EXPECT_EQ(scene().findObjectOfType<LevelManager>()->lastLevel, c.lastScene)
      << "only the build's last scene ends without a next level";
}

// A level with a spike wall behind the start is a chase: standing still there is safe for eight
// seconds (the start panel and six seconds more), and then the wall, seen coming for at least
// two seconds, reaches the hero.
TEST_P(LevelScene, StandingStillForTenSecondsIsSafe) {
  const LevelCase& c = GetParam();
  start();
  frames(2);  // the level's content wakes as the hero enters its zone
  Spikewall* wall = nullptr;
  for (Spikewall* w : scene().findObjectsOfType<Spikewall>())
    if (std::abs(w->transform().position().y - c.cameraY()) < kBand / 2) wall = w;
  constexpr int kChaseGrace = 8 * 240;
  Player* p = hero();
  // The view is 20 units wide at 16:9: the wall's points are in it 10 units from the hero.
  int seen = -1, hit = -1;
  auto watch = [&](int f) {
    if (!wall) return;
    if (seen < 0 && wall->transform().position().x + 1 > p->transform().position().x - 10) seen = f;
    if (hit < 0 && p->deadlyDamage) hit = f;
  };
  for (int f = 2; f < (wall ? kChaseGrace : 2400); ++f) {
    frames(1);
    watch(f);
  }
  EXPECT_FALSE(p->deadlyDamage);
  EXPECT_FALSE(scene().findObjectOfType<LevelManager>()->move) << "the intro walk ended";
  Vec3 at = p->transform().position();
  EXPECT_GT(at.x, 3.5f + 5.0f) << "the intro walk took the hero five units in";
  EXPECT_GT(at.y, c.cameraY() - kViewHalf) << "and left it in view";
  bool water = look(*zone()).water;
  EXPECT_EQ(p->inWater, water);
  if (!water) {
    EXPECT_TRUE(p->isGrounded);
  }
  EXPECT_TRUE(object("Controls")->activeInHierarchy());
  EXPECT_FALSE(object("StartPanel")->activeInHierarchy());
  if (!wall) return;

  for (int f = kChaseGrace; f < kChaseGrace + 60 * 240 && hit < 0; ++f) {
    frames(1);
    watch(f);
  }
  ASSERT_GE(hit, 0) << "the wall never reached the standing hero";
  EXPECT_GE(hit - seen, 2 * 240) << "the wall was in view for less than two seconds before it struck";
}

// Wherever a column of the level has no ground under the play area, falling there must end in a
// deadly zone below the view; otherwise the hero would fall out of the level into the next one.
TEST_P(LevelScene, EveryPitHasADeadlyBottom) {
  const float cy = GetParam().cameraY();
  start();
  frames(1);
  const PhysicsWorld& world = scene().physics();
  int pits = 0;
  for (int x = kFirstColumn; x < kEndWall; ++x) {
    if (hasFloor(world, x, cy)) continue;
    ++pits;
    EXPECT_NE(world.overlapCircle({x + 0.5f, cy - 8.0f}, 0.3f, LayerMask::of(layer::deadlyZone)), nullptr)
        << "level " << GetParam().level << ": column " << x << " has no floor and no deadly zone";
  }
  EXPECT_GT(pits, 0) << "every level has something to jump over";
}

// The flag the zone names stands on solid ground inside the zone, past the start point and
// before the end wall, with room for the hero at its foot; the replay below proves the way there.
TEST_P(LevelScene, TheFlagStandsOnGroundInsideItsZone) {
  const LevelCase& c = GetParam();
  start();
  frames(1);
  Level* z = zone();
  ASSERT_TRUE(z && z->flag);
  Transform* pole = &z->flag->gameObject().transform();  // the banner; the pole is the placed root
  while (pole->parent()) pole = pole->parent();
  Vec3 at = pole->position();
  auto* area = z->gameObject().getComponent<BoxCollider2D>();
  ASSERT_NE(area, nullptr);
  EXPECT_GT(at.x, area->boundsMin().x);
  EXPECT_LT(at.x, area->boundsMax().x);
  EXPECT_GT(at.y, area->boundsMin().y);
  EXPECT_LT(at.y, area->boundsMax().y);
  EXPECT_GT(at.x, object("Start" + std::to_string(c.level))->transform().position().x + 20) << "the level has a length";
  EXPECT_LT(at.x, kEndWall);
  const PhysicsWorld& world = scene().physics();
  EXPECT_NE(world.overlapCircle({at.x, at.y - 1.0f}, 0.3f, LayerMask::of(layer::solid)), nullptr) << "ground under the pole";
  EXPECT_EQ(world.overlapCircle({at.x - 1.0f, at.y}, 0.3f, LayerMask::of(layer::solid)), nullptr) << "room at its foot";
}

// The level's replay (CTest plays it too, as replay.<name>) meets its expectations and reaches
// this level's flag: a new level scene needs one replay per level (docs/levels.md).
// The replay runner (tests/replays/run_replays.sh) plays every replay and holds it to its
// expectations; here each level's replay must start that level and expect that level's flag,
// so a replay that plays its level is one that reaches the flag.
TEST_P(LevelScene, ItsReplayExpectsTheFlag) {
  const LevelCase& c = GetParam();
  std::string name = testing::levelReplayFile(c.scene.file, c.level);
  std::string path = testing::levelTestAssetRoot() + "/" + name;
  Replay r;
  std::string err;
  ASSERT_TRUE(Replay::load(path, &r, &err)) << "every level has a replay: " << err;
  EXPECT_EQ(r.sceneIndex, c.scene.buildIndex) << name;
  ASSERT_TRUE(r.startLevel.has_value()) << name;
  EXPECT_EQ(*r.startLevel, c.level) << name;
  const std::string flag = "pref int completedLevels";
  bool expectsFlag = false;
  for (const auto& e : r.expectations) {
    const int n = std::atoi(e.value.c_str());
    if (e.subject == flag && ((e.op == ">=" && n >= c.levelInGame()) || (e.op == "==" && n == c.levelInGame())))
      expectsFlag = true;
  }
  EXPECT_TRUE(expectsFlag) << name << " has no expectation that the flag of level " << c.levelInGame()
                           << " is reached (\"expect by F: " << flag << " >= " << c.levelInGame() << "\")";
}

// ---- first meetings

// The first time a level shows an element, a mistake there must cost little: no pit and no
// other danger within this many tiles in x of it. A hero that jumps at the element, stomping it
// or clearing it, comes down up to six tiles past it (a running jump carries 5.5-6), so seven
// keeps that landing on safe ground: it catches a walker on a step before a pit (level 1's
// hill, 6.5 tiles from the pit after it) and a spike bed just past a walker.
constexpr float kFirstMeetingRoom = 7.0f;

// An element kind: enemies and hazards by what they do (the spikes of every theme are one
// kind, the scorpion is the mushroom's walker in the desert's colours), and the movers.
struct ElementKind {
  std::string name;
  bool danger = true;        // an enemy or a hazard: the others' first meetings keep clear of it
  bool overPits = false;  // met over a pit by its nature: it carries the hero over or out of one,
                          // or throws from a lava pool
};

// The kind of an object the map placed, or none for what is not an element (coins, blocks,
// bricks, zones, markers). Left out, each for its reason:
// - the spike wall: it chases from behind the start, so where it stands says nothing about
//   where it is met (the chase has its own check above);
// - bubble vents: their bubbles are harmless.
std::optional<ElementKind> elementKind(const GameObject& o) {
  static const std::pair<EnemyKind, const char*> kSpawned[] = {
      {EnemyKind::mushroom, "walker"},   {EnemyKind::scorpion, "walker"},        {EnemyKind::shell, "shell"},
      {EnemyKind::spike, "spike walker"}, {EnemyKind::fish, "fish"},            {EnemyKind::firewall, "fire wall"},
      {EnemyKind::bat, "bat"},           {EnemyKind::bomb, "bomb walker"},      {EnemyKind::torpedo, "torpedo launcher"},
      {EnemyKind::ghost, "ghost"},       {EnemyKind::knight, "knight"},
  };
  if (const auto* s = o.getComponent<EnemySpawner>())
    for (const auto& [kind, name] : kSpawned)
      if (s->enemy == kind) return ElementKind{name};
  static const std::pair<const char*, const char*> kDangers[] = {
      {"Enemy1", "walker"},  {"Enemy2", "shell"},    {"Enemy3", "spike walker"}, {"Enemy4", "fish"},
      {"Enemy5", "bat"},     {"Enemy6", "bomb walker"}, {"Enemy7", "hawk"},   {"Enemy8Spawner", "torpedo launcher"},
      {"Enemy9", "knight"},  {"Enemy10", "cannon"},  {"Enemy11", "ghost"},        {"Spike", "spikes"},
      {"FallingSpike", "falling spike"}, {"Firewall", "fire wall"},
  };
  static const std::tuple<const char*, const char*, bool> kMovers[] = {
      {"Platform", "one-way ledge", false}, {"PlatformCircle", "circling platform", true},
      {"PlatformSpawner", "spawned platforms", true}, {"Trampoline", "spring", false},
      {"BlockMove", "moving blocks", true}, {"SecLocT", "secret pipe", false}, {"BoxingGlove", "glove", false},
  };
  for (const auto& c : o.components()) {
    const std::string cls = c->classInfo().name;
    if (cls == "MagmaballSpawner") return ElementKind{"magma", true, true};
    for (const auto& [k, name] : kDangers)
      if (cls == k) return ElementKind{name};
    for (const auto& [k, name, overPits] : kMovers)
      if (cls == k) return ElementKind{name, false, overPits};
    if (auto* p = dynamic_cast<const PlatformFalling*>(c.get()))
      return ElementKind{p->type == PlatformFallingType::rising ? "lift" : "sinking platform", false, true};
  }
  return std::nullopt;
}

// Levels that fail the rule today, by "scene file, level": each owner of a scene's map empties
// its lines as it makes its first meetings safe. A listed level that passes fails the test, so
// the list only shrinks.
const std::set<std::string> kKnownUnsafeFirstMeetings = {
};

// For each element kind, its first object from the start on (the least x at or past the start
// point; a walker counts from where it stands at first) must stand kFirstMeetingRoom tiles in x
// from every pit column and from every enemy or hazard of another kind.
TEST_P(LevelScene, EveryElementIsFirstMetClearOfPitsAndOtherDangers) {
  const LevelCase& c = GetParam();
  start();
  const float cy = c.cameraY(), startX = object("Start" + std::to_string(c.level))->transform().position().x;
  std::vector<int> pits;
  for (int x = kFirstColumn; x < kEndWall; ++x)
    if (!hasFloor(scene().physics(), x, cy)) pits.push_back(x);

  struct Placed {
    const GameObject* object;
    ElementKind kind;
    float x;
  };
  std::vector<Placed> placed;
  for (GameObject* o : scene().objects()) {
    const float y = o->transform().position().y;
    if (o->mapObjectId() < 0 || y > cy + kBand / 2 || y <= cy - kBand / 2) continue;
    if (auto kind = elementKind(*o)) placed.push_back({o, *kind, o->transform().position().x});
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });

  std::ostringstream problems;
  problems << std::fixed << std::setprecision(1);
  std::set<std::string> met;
  for (const Placed& p : placed) {
    if (p.x < startX || !met.insert(p.kind.name).second) continue;
    std::ostringstream what;
    what << std::fixed << std::setprecision(1) << "level " << c.levelInGame() << " (" << c.scene.file << ", level "
         << c.level << "): the first " << p.kind.name << ", " << p.object->name() << " at x " << p.x;
    // The nearest of each: the one to move it away from.
    int pit = -1;
    float pitGap = kFirstMeetingRoom;
    for (int col : pits) {
      const float gap = p.x < col ? col - p.x : std::max(0.0f, p.x - (col + 1));
      if (!p.kind.overPits && gap < pitGap) pit = col, pitGap = gap;
    }
    if (pit >= 0) problems << what.str() << ", is " << pitGap << " tiles from the pit column " << pit << "\n";
    const Placed* other = nullptr;
    for (const Placed& q : placed)
      if (q.kind.danger && q.kind.name != p.kind.name && std::fabs(q.x - p.x) < kFirstMeetingRoom &&
          (!other || std::fabs(q.x - p.x) < std::fabs(other->x - p.x)))
        other = &q;
    if (other)
      problems << what.str() << ", is " << std::fabs(other->x - p.x) << " tiles from " << other->kind.name << " "
               << other->object->name() << " at x " << other->x << "\n";
  }
  const std::string key = c.scene.file + ", level " + std::to_string(c.level);
  if (kKnownUnsafeFirstMeetings.count(key)) {
    EXPECT_FALSE(problems.str().empty()) << key << " meets every element safely now: take it off "
                                         << "kKnownUnsafeFirstMeetings";
    if (!problems.str().empty()) GTEST_SKIP() << "known unsafe first meetings:\n" << problems.str();
    return;
  }
  EXPECT_TRUE(problems.str().empty()) << problems.str();
}

INSTANTIATE_TEST_SUITE_P(Build, LevelScene, ::testing::ValuesIn(allLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                           return "scene" + std::to_string(i.param.scene.buildIndex) + "_level" +
                                  std::to_string(i.param.level);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelScene);  // TheBuildListsLevelScenesThatExist reports it

}  // namespace
}  // namespace bh
