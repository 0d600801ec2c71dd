// The first level scene as shipped (scenes/level1.json on maps/level1.tmj): every one of its five
// levels starts where it should, shows its theme, is safe to stand in, and has no pit without a
// deadly bottom. The replays in assets/replays/level1_l*.replay play each level to its flag.
#include <string>

#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "level/CoinSp.h"
#include "level/Flag.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"
#include "world/Coin.h"
#include "support/GameTest.h"

namespace bh {
namespace {

constexpr int kLevels = 5;
constexpr float kBand = 18.0f;  // level n's camera sits at y = n * -kBand

struct LevelCase {
  int level;
  const char* background;     // the sprite the theme puts on the level's backdrop
  bool water;                 // the camera follows vertically
  int secondForgroundOrder;   // the desert moves the dunes layer to -3
};

const LevelCase kCases[] = {
    {0, "bg/land_sky", false, -21},
    {1, "bg/cave_back", false, -21},
    {2, "bg/water_back", true, -21},
    {3, "bg/castle_back", false, -21},
    {4, "bg/land_sky", false, -3},
};

struct Level1Scene : testing::GameTest, ::testing::WithParamInterface<LevelCase> {
  void start(int level) {
    prefs().setInt("currentLevel", level);
    prefs().setInt("sceneLvl", 1);
    prefs().setInt("currentLevelInGame", level + 1);
    loadScene("scenes/level1.json");
    ASSERT_NE(engine->scene(), nullptr);
  }
  GameObject* object(const std::string& name) {
    GameObject* o = scene().find(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o;
  }
  Player* hero() { return scene().findObjectOfType<Player>(); }
  std::string spriteOf(const std::string& name) {
    GameObject* o = object(name);
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return r && r->sprite ? r->sprite.id() : "";
  }
};

TEST_P(Level1Scene, StartsAtItsStartPointWithItsCameraAndTheme) {
  const LevelCase& c = GetParam();
  const float cy = c.level * -kBand;
  start(c.level);
  frames(1);

  Vec3 startPoint = object("Start" + std::to_string(c.level))->transform().position();
  Vec3 at = hero()->transform().position();
  EXPECT_NEAR(at.x, startPoint.x, 0.1f);
  EXPECT_NEAR(at.y, startPoint.y, 0.1f);
  EXPECT_LT(at.y, cy) << "the start point lies inside the level's band";
  EXPECT_GT(at.y, cy - 5.625f) << "and inside the camera's view of it";

  frames(29);
  EXPECT_FLOAT_EQ(object("Main Camera")->transform().position().y, cy);

  auto* zone = object("Level" + std::to_string(c.level))->getComponent<Level>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->classInfo().field("entered")->write(zone), Json(true)) << "the hero starts inside its zone";
  ASSERT_NE(zone->flag, nullptr);
  EXPECT_EQ(zone->flag->lvlNumber, c.level + 1);
  EXPECT_TRUE(zone->flag->gameObject().activeInHierarchy());
  // Entering turned the zone's coin placeholders into coins; the other levels' content sleeps
  // until their zones are entered.
  for (int band = 0; band < kLevels; ++band) {
    int placeholders = 0, coins = 0;
    for (GameObject* o : scene().objects()) {
      float y = o->transform().position().y;
      if (o->isDestroyed() || y > band * -kBand + 9 || y < band * -kBand - 9) continue;
      placeholders += o->getComponent<CoinSp>() != nullptr;
      coins += o->getComponent<Coin>() != nullptr && o->activeInHierarchy();
    }
    EXPECT_GT(coins, 0) << "level " << band;
    if (band == c.level) {
      EXPECT_EQ(placeholders, 0) << "level " << band;
    } else {
      EXPECT_GT(placeholders, 0) << "level " << band;
      EXPECT_FALSE(object("Flag" + std::to_string(band))->activeInHierarchy()) << "level " << band;
    }
  }

  EXPECT_EQ(spriteOf("Sky" + std::to_string(c.level)), c.background);
  EXPECT_EQ(spriteOf("Sky" + std::to_string(c.level) + "/R1"), c.background) << "the backdrop's copies follow";
  EXPECT_EQ(scene().findObjectOfType<CameraFollow>()->water, c.water);
  auto* dunes = object("Second" + std::to_string(c.level))->getComponent<SpriteRenderer>();
  EXPECT_EQ(dunes->sortingOrder, c.secondForgroundOrder);
  EXPECT_EQ(dunes->color.a > 0, c.secondForgroundOrder == -3) << "the dunes show only in the desert";
}

TEST_P(Level1Scene, StandingStillForTenSecondsIsSafe) {
  const LevelCase& c = GetParam();
  start(c.level);
  frames(2400);
  Player* p = hero();
  EXPECT_FALSE(p->deadlyDamage);
  EXPECT_FALSE(scene().findObjectOfType<LevelManager>()->move) << "the intro walk ended";
  Vec3 at = p->transform().position();
  EXPECT_GT(at.x, 3.5f + 5.0f) << "the intro walk took the hero five units in";
  EXPECT_GT(at.y, c.level * -kBand - 5.625f) << "and left it in view";
  EXPECT_EQ(p->inWater, c.water);
  if (!c.water) {
    EXPECT_TRUE(p->isGrounded);
  }
  EXPECT_TRUE(object("Controls")->activeInHierarchy());
  EXPECT_FALSE(object("StartPanel")->activeInHierarchy());
}

// Wherever a column of the level has no ground under the play area, falling there must end in a
// deadly zone below the view; otherwise the hero would fall out of the level into the next one.
TEST_P(Level1Scene, EveryPitHasADeadlyBottom) {
  const LevelCase& c = GetParam();
  const float cy = c.level * -kBand;
  start(c.level);
  frames(1);
  const PhysicsWorld& world = scene().physics();
  int pits = 0;
  for (int x = 2; x < 196; ++x) {
    bool floor = false;
    for (float y = cy - 3.5f; y > cy - 8.6f && !floor; y -= 1.0f)
      floor = world.overlapCircle({x + 0.5f, y}, 0.3f, LayerMask::of(8)) != nullptr;
    if (floor) continue;
    ++pits;
    EXPECT_NE(world.overlapCircle({x + 0.5f, cy - 8.0f}, 0.3f, LayerMask::of(14)), nullptr)
        << "level " << c.level << ": column " << x << " has no floor and no deadly zone";
  }
  EXPECT_GT(pits, 0) << "every level has something to jump over";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, Level1Scene, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                           return "level" + std::to_string(i.param.level);
                         });

}  // namespace
}  // namespace bh
