// The enemy spawner in the power arena (its wait for the camera's right edge, the facing and
// look it hands on, one enemy in its life), and enemy, spawner and brick data that the load
// refuses with the file, the object and the field.

#include <string>
#include <vector>

#include "enemies/EnemySpawner.h"
#include "engine/Loader.h"
#include "support/EnemySupport.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "support/BrokenAssets.h"

namespace bh::testing {
namespace {

// Sets up spawners in a stepped arena to check when each one fires, what it makes and which way
// the enemy faces, then hands broken JSON to the loader and checks what it says. The arena tests
// share one helper, which configures a spawner between its creation and the next frame; they then
// step frames and look the enemy up by its object name. The data tests step no frames themselves:
// each row writes its files, loads the scene and searches the returned text for the expected
// fragments. All the tables use a trace label, so a failure names its row.
struct SpawnerArena : EnemyArena {
  // A spawner from the level template at x (on the ground), of `kind`.
  EnemySpawner& spawner(float x, const char* kind, bool faceRight = false, bool alwaysActive = false) {
    // The fields below are set after creation but before a frame is stepped. Callers rely on that,
    // since a spawner in range fires in the very next frame with whatever it holds then.
    GameObject* o = spawn("enemy_spawner", {x, kStand, 0});
    auto* s = o->getComponent<EnemySpawner>();
    // As a Json value the name is compared by its text; two bare char pointers would be compared
    // by address.
    const Json k = kind;
    // The index of the matching name is cast straight to the enum, so the name table must follow
    // the enumerators' order from 0. A name that matches nothing leaves the template's own kind in
    // place.
    for (size_t i = 0; i < EnumNames<EnemyKind>::names.size(); ++i)
      if (k == EnumNames<EnemyKind>::names[i]) s->enemy = static_cast<EnemyKind>(i);
    s->faceRight = faceRight;
    s->alwaysActive = alwaysActive;
    return *s;
  }
  // World x of a viewport x, at the camera's current place.
  float viewportX(float vx) { return mainCamera(scene())->viewportToWorldPoint({vx, 0.5f, 10}).x; }
};

TEST_F(SpawnerArena, ItSpawnsOnceWithinATenthOfAViewOfTheCamerasRightEdgeBehindItToo) {
  heroAway();
  frames(30);  // the camera settles on the hero
  // Measured only after the camera has settled, because the conversion uses the camera's place at
  // the time of the call; an earlier value would be off by however far the camera moved since.
  const float edge = viewportX(EnemySpawner::kSpawnViewportX);
  // The three stand on either side of the spawn line: 0.1 units inside it, 0.3 beyond it, and at
  // viewport x -0.5, half a view to the left of the visible area, which begins at 0.
  EnemySpawner& inside = spawner(edge - 0.1f, "mushroom");
  EnemySpawner& outside = spawner(edge + 0.3f, "spike");
  EnemySpawner& behind = spawner(viewportX(-0.5f), "knight");
  // The objects are kept rather than the components, because firing removes the spawner and the
  // checks after the frame ask the object whether it is destroyed.
  GameObject* in = &inside.gameObject();
  GameObject* out = &outside.gameObject();
  GameObject* back = &behind.gameObject();
  frames(1);
  EXPECT_TRUE(in->isDestroyed()) << "removed in the step it spawns";
  EXPECT_TRUE(back->isDestroyed()) << "a spawner behind the camera spawns at once";
  EXPECT_FALSE(out->isDestroyed());
  EXPECT_EQ(live("EnemySpawner.Mushroom"), 1) << "named after its spawner";
  EXPECT_EQ(live("EnemySpawner.Knight"), 1);
  EXPECT_EQ(live("EnemySpawner.Thornback"), 0);
  EXPECT_NEAR(spawned("EnemySpawner.Mushroom")->transform().position().x, edge - 0.1f, 1e-4f) << "at the spawner's place";
  // The hero comes closer: the camera's edge reaches it, it spawns, once.
  keyDown(Key::D);
  ASSERT_TRUE(runUntil([&] { return out->isDestroyed(); }, 240));
  // The key stays down, so the hero can go on moving for another 240 frames after the last spawn,
  // which would give a spawner that fires twice the time to do so.
  frames(240);
  keyUp(Key::D);
  EXPECT_EQ(live("EnemySpawner.Thornback"), 1);
  EXPECT_EQ(live("EnemySpawner.Mushroom") + live("EnemySpawner.Knight"), 2) << "no spawner makes a second enemy";
}

TEST_F(SpawnerArena, AlwaysActiveSpawnsAtStartWhereverItIs) {
  heroAway();
  frames(30);
  // Viewport x 3 is two full views past the right edge at 1, so the camera cannot be what sets
  // this one off in a single frame.
  EnemySpawner& far = spawner(viewportX(3), "ghost", false, true);
  GameObject* o = &far.gameObject();
  frames(1);
  EXPECT_TRUE(o->isDestroyed());
  EXPECT_EQ(live("EnemySpawner.Ghost"), 1);
}

TEST_F(SpawnerArena, EachKindGetsTheSpawnersFacingTheMushroomItsOpposite) {
  struct Case {
    const char* kind;
    const char* made;
    bool spawnerFaceRight;
    bool enemyFaceRight;
  };
  // Mushroom and scorpion share an object name and a class, so the sprite check has to tell them
  // apart. Their facing rules differ too: a spawner facing right gives a mushroom facing left but
  // a scorpion facing right.
  const Case cases[] = {
      {"mushroom", "Mushroom", true, false},  {"mushroom", "Mushroom", false, true},
      {"scorpion", "Mushroom", true, true},   {"scorpion", "Mushroom", false, false},
      {"shell", "Domebug", true, true},       {"spike", "Thornback", false, false},
      {"ghost", "Ghost", true, true},         {"knight", "Knight", false, false},
      {"fish", "Fish", true, true},           {"fish", "Fish", false, false},
      {"bomb", "Bomber", true, true},         {"bomb", "Bomber", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.spawnerFaceRight ? " facing right" : " facing left"));
    // Several rows make an object of the same name, so the arena is set up anew for each;
    // otherwise the lookup could find the enemy of an earlier row.
    SetUp();
    heroAway();
    // The place must lie left of the camera's spawn line, because the row allows one frame for the
    // enemy to appear.
    spawner(-20, c.kind, c.spawnerFaceRight);
    frames(1);
    GameObject* e = spawned(std::string("EnemySpawner.") + c.made);
    ASSERT_NE(e, nullptr);
    frames(1);  // its own start: a left-facing one mirrors itself
    bool right = false;
    if (auto* m = e->getComponent<Enemy1>()) {
      right = m->walk.faceRight;
      // A reverse search from position 0 can match only at the start, so it is a prefix test:
      // "enemy/mushroom_0" gives 0 for "enemy/mushroom", and a scorpion sprite gives npos.
      EXPECT_EQ(spriteOf(*m).rfind(std::string(c.kind) == "scorpion" ? "enemy/scorpion" : "enemy/mushroom", 0), 0u)
          << spriteOf(*m);
    }
    // Some classes keep their facing on the component and others in their walk part, hence a line
    // for each. A row for a further class needs its own line here, or the value stays false.
    if (auto* m = e->getComponent<Enemy2>()) right = m->faceRight;
    if (auto* m = e->getComponent<Enemy3>()) right = m->walk.faceRight;
    if (auto* m = e->getComponent<Enemy9>()) right = m->walk.faceRight;
    if (auto* m = e->getComponent<Enemy11>()) right = m->walk.faceRight;
    if (auto* m = e->getComponent<Enemy4>()) right = m->faceRight;
    if (auto* m = e->getComponent<Enemy6>()) right = m->faceRight;
    EXPECT_EQ(right, c.enemyFaceRight);
    // The facing flag alone is not enough: the object must also be turned, by exactly 180 degrees
    // about y when it faces left.
    EXPECT_EQ(e->transform().eulerAngles().y, c.enemyFaceRight ? 0.0f : 180.0f);
  }
}

// ---- data the load refuses

struct BadEnemyData : BrokenAssets {
  BadEnemyData() : BrokenAssets("bad_enemies") {}
};

TEST_F(BadEnemyData, ASpawnerOrEnemyNamingAMissingKindTemplateOrSpriteIsRefused) {
  struct Case {
    const char* what;
    const char* templ;      // templates/bad.json (when the case needs one)
    const char* placement;  // the scene's object
    // Fragments that must all occur in the one error text, in any order.
    std::vector<const char*> said;
  };
  // Rows that use the spawner template keep its enemy list, while the others write a short list to
  // control what the kind finds. Knight with two entries runs past the end; shell reads the second
  // entry, "coin", a template that lacks Enemy2. The scorpion row has a single entry and expects a
  // complaint about the look, not about an absent slot, since it shares the mushroom's entry.
  const Case cases[] = {
      {"an unknown kind", "{}",
       R"({"template": "enemy_spawner", "name": "Spawner1", "overrides": {"EnemySpawner.enemy": "dragon"}})",
       {"Spawner1", "EnemySpawner", "enemy", "dragon", "knight"}},
      {"a kind whose slot the level's list leaves empty", "{}",
       R"({"template": "enemy_spawner", "name": "Spawner2", "overrides": {"EnemySpawner.enemy": "firewall"}})",
       {"Spawner2", "field \"enemies\"", "slot 4", "firewall"}},
      {"no template in the kind's slot", "{}",
       R"({"name": "Spawner3", "components": [{"type": "EnemySpawner", "enemy": "knight",
           "enemies": ["enemy_mushroom", "enemy_shell"]}]})",
       {"scenes/s.json", "Spawner3", "field \"enemies\"", "slot 9", "knight"}},
      {"a slot's template without the kind's class", "{}",
       R"({"name": "Spawner4", "components": [{"type": "EnemySpawner", "enemy": "shell",
           "enemies": ["enemy_mushroom", "coin"]}]})",
       {"Spawner4", "field \"enemies\"", "\"coin\"", "Enemy2"}},
      {"a scorpion from a template without the scorpion look",
       R"({"name": "Plain", "components": [{"type": "Enemy1", "sprites": ["enemy/mushroom_0"],
           "spriteGameOver": "enemy/mushroom_flat", "scoreS": "score_sign"}]})",
       R"({"name": "Spawner5", "components": [{"type": "EnemySpawner", "enemy": "scorpion", "enemies": ["bad"]}]})",
       {"Spawner5", "field \"enemies\"", "scorpion look"}},
      {"a missing template in the list", "{}",
       R"({"name": "Spawner6", "components": [{"type": "EnemySpawner", "enemies": ["enemy_nobody"]}]})",
       {"Spawner6", "enemies", "enemy_nobody"}},
      {"an enemy with a missing sprite",
       R"({"name": "Walker", "components": [{"type": "Enemy9", "sprites": ["enemy/knight_9"]}]})",
       R"({"template": "bad"})", {"templates/bad.json", "Walker", "field \"sprites\"", "enemy/knight_9"}},
      {"an enemy without walk frames",
       R"({"name": "Walker", "components": [{"type": "Enemy3", "spriteGameOver": "enemy/spike_dead", "scoreS": "score_sign"}]})",
       R"({"template": "bad"})", {"templates/bad.json", "Walker", "component Enemy3", "field \"sprites\""}},
      {"a shell without its shell picture",
       R"({"name": "Shell", "components": [{"type": "Enemy2", "sprites": ["enemy/shellwalker_0"], "scoreS": "score_sign"}]})",
       R"({"template": "bad"})", {"templates/bad.json", "Shell", "field \"spritesShellSpin\""}},
      {"a bomb brick without its explosion", "{}",
       R"({"template": "brick_bomb", "name": "Brick7", "overrides": {"BrickBlock.explosion": null}})",
       {"Brick7", "component BrickBlock", "field \"explosion\""}},
      {"a monster brick without its enemy", "{}",
       R"({"template": "brick_monster", "name": "Brick8", "overrides": {"BrickBlock.enemy": null}})",
       {"Brick8", "field \"enemy\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written for every row, even as an empty object, so that the broken template of one row
    // cannot remain for the next.
    write("templates/bad.json", c.templ);
    write("scenes/s.json", std::string(R"({"objects": [)") + c.placement + "]}");
    const std::string err = load("scenes/s.json");
    // Each row lists at least one fragment, so a load that reports nothing fails as well. The
    // check does not stop at the first miss, and it prints the whole error beside the missing
    // piece.
    for (const char* s : c.said) EXPECT_NE(err.find(s), std::string::npos) << "missing \"" << s << "\" in: " << err;
  }
}

// The enemies that fly, swim and shoot: data that could not work in play.
TEST_F(BadEnemyData, AFlyerCannonOrTorpedoThatCouldNotWorkIsRefused) {
  struct Case {
    const char* what;
    // There is no template text here: nearly all rows break a single field of a real template
    // through an override, leaving the rest valid so that the error can only come from that field.
    const char* placement;
    std::vector<const char*> said;
  };
  // Some values are well formed but unusable. A waypoint list of one entry allows only index 0, so
  // a start at 1 is one past the end; a trajectory of (0, 0) has no direction; "coin" is a real
  // template but holds no Enemy8.
  const Case cases[] = {
      {"a launcher without a torpedo template",
       R"({"template": "torpedo_launcher", "name": "Launcher1", "overrides": {"Enemy8Spawner.torpedo": null}})",
       {"Launcher1", "component Enemy8Spawner", "field \"torpedo\"", "no template"}},
      {"a launcher whose torpedo is no torpedo",
       R"({"template": "torpedo_launcher", "name": "Launcher2", "overrides": {"Enemy8Spawner.torpedo": "coin"}})",
       {"Launcher2", "field \"torpedo\"", "\"coin\"", "Enemy8"}},
      {"a torpedo whose warning shake would never end",
       R"({"template": "torpedo", "name": "Torpedo1", "overrides": {"Enemy8.slowDownAmount": 0}})",
       {"Torpedo1", "component Enemy8", "field \"slowDownAmount\"", "never end"}},
      {"a path flyer with no waypoints",
       R"({"template": "enemy_hawk", "name": "Hawk1", "overrides": {"Enemy7.target": []}})",
       {"Hawk1", "component Enemy7", "field \"target\"", "empty"}},
      {"a path flyer whose waypoint names nothing",
       R"({"template": "enemy_hawk", "name": "Hawk2", "overrides": {"Enemy7.target": ["Nowhere"]}})",
       {"Hawk2", "target", "Nowhere"}},
      {"a path flyer starting at a waypoint it does not have",
       R"({"name": "W0", "position": [1, 1]}, {"template": "enemy_hawk", "name": "Hawk3",
           "overrides": {"Enemy7.target": ["W0"], "Enemy7.i": 1}})",
       {"Hawk3", "field \"i\"", "is 1"}},
      {"a swooping flyer with no way to fly",
       R"({"template": "enemy_bat", "name": "Bat1", "overrides": {"Enemy5.trajectory": [0, 0]}})",
       {"Bat1", "component Enemy5", "field \"trajectory\"", "(0, 0)"}},
      {"a cannon without muzzle points",
       R"({"template": "cannon", "name": "Cannon1", "overrides": {"Enemy10.spawnPoints": []}})",
       {"Cannon1", "component Enemy10", "field \"spawnPoints\"", "empty"}},
      {"a cannon without a shot",
       R"({"template": "cannon", "name": "Cannon2", "overrides": {"Enemy10.projectile": null}})",
       {"Cannon2", "field \"projectile\""}},
      {"a bomb walker without its explosion",
       R"({"template": "enemy_bomb", "name": "Bomber1", "overrides": {"Enemy6.explosion": null}})",
       {"Bomber1", "component Enemy6", "field \"explosion\""}},
      {"a fish without swim frames",
       R"({"template": "enemy_fish", "name": "Fish1", "overrides": {"Enemy4.sprites": []}})",
       {"Fish1", "component Enemy4", "field \"sprites\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The placement is pasted in as raw text between the brackets, so a row may hold several
    // objects separated by commas. The Hawk3 row uses this to place W0 as well, so that its
    // waypoint name resolves and the index is what gets refused.
    write("scenes/s.json", std::string(R"({"objects": [)") + c.placement + "]}");
    const std::string err = load("scenes/s.json");
    for (const char* s : c.said) EXPECT_NE(err.find(s), std::string::npos) << "missing \"" << s << "\" in: " << err;
  }
}

}  // namespace
}  // namespace bh::testing
