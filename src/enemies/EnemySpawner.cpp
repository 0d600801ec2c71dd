#include "enemies/EnemySpawner.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/Loader.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "enemies/Enemy1.h"
#include "enemies/Enemy11.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy4.h"
#include "enemies/Enemy6.h"
#include "enemies/Enemy8Spawner.h"
#include "enemies/Enemy9.h"
#include "game/TemplateComponent.h"
#include "engine/Scene.h"

namespace bh {

namespace {

// The facing of an enemy: the walkers keep it in their walker part, the others as their own
// field.
template <class E>
bool& facingOf(E& e) {
  return e.walk.faceRight;
}
bool& facingOf(Enemy2& e) { return e.faceRight; }
bool& facingOf(Enemy4& e) { return e.faceRight; }
bool& facingOf(Enemy6& e) { return e.faceRight; }

// Hands the created enemy the spawner's facing.
template <class E>
void faces(GameObject& o, bool right) {
  if (auto* e = o.getComponent<E>()) facingOf(*e) = right;
}

// One line per kind the game has: its template slot, the class configured on the created object
// (none: created as it is), and how. A kind without a line here cannot be placed yet.
struct SpawnKind {
  EnemyKind kind;
  size_t slot;
  const char* component;
  void (*configure)(GameObject&, bool faceRight);
};
const SpawnKind kKinds[] = {
    // The mushroom's facing is the spawner's inverted, for this kind only.
    {EnemyKind::mushroom, 0, "Enemy1", [](GameObject& o, bool right) { faces<Enemy1>(o, !right); }},
    // The scorpion is the mushroom's template re-skinned, facing as the spawner says.
    {EnemyKind::scorpion, 0, "Enemy1",
     [](GameObject& o, bool right) {
       if (auto* e = o.getComponent<Enemy1>()) e->scorpion();
       faces<Enemy1>(o, right);
     }},
    {EnemyKind::shell, 1, "Enemy2", faces<Enemy2>},
    {EnemyKind::spike, 2, "Enemy3", faces<Enemy3>},
    {EnemyKind::fish, 3, "Enemy4", faces<Enemy4>},
    {EnemyKind::firewall, 4, nullptr, nullptr},
    {EnemyKind::bat, 5, nullptr, nullptr},
    {EnemyKind::bomb, 6, "Enemy6", faces<Enemy6>},
    // The launcher sends its torpedoes up with the spawner's faceRight true, down with false.
    {EnemyKind::torpedo, 7, "Enemy8Spawner",
     [](GameObject& o, bool up) {
       if (auto* l = o.getComponent<Enemy8Spawner>()) l->upDown = up;
     }},
    {EnemyKind::ghost, 8, "Enemy11", faces<Enemy11>},
    {EnemyKind::knight, 9, "Enemy9", faces<Enemy9>},
};

const SpawnKind* kindOf(EnemyKind k) {
  for (const SpawnKind& s : kKinds)
    if (s.kind == k) return &s;
  return nullptr;
}

bool hasValue(const Json* component, const char* field) {
  if (!component) return false;
  auto v = component->find(field);
  return v != component->end() && !v->is_null() && !(v->is_array() && v->empty());
}

}  // namespace

void EnemySpawner::describe(ClassBuilder<EnemySpawner>& c) {
  c.summary("Where an enemy appears: near the camera's right edge (or at once with `alwaysActive`) it creates its "
            "kind from `enemies`, hands it its facing, and removes itself.")
      .field("enemy", &EnemySpawner::enemy,
             "the kind to create; its template is `enemies[value]` (the scorpion uses the mushroom's, slot 0)")
      .field("enemies", &EnemySpawner::enemies,
             "the enemy templates by slot: 0 mushroom, 1 shell, 2 spike, 3 fish, 4 fire wall, 5 bat, 6 bomb, 7 torpedo, "
             "8 ghost, 9 knight (the level's spawners share one list)")
      .state("mainCamera", &EnemySpawner::mainCamera_, "the main camera, looked up at start")
      .field("faceRight", &EnemySpawner::faceRight,
             "facing handed to the enemy (for the mushroom inverted: true makes it walk left)")
      .field("alwaysActive", &EnemySpawner::alwaysActive, "create the enemy at start instead of waiting for the camera")
      .state("hasSpawned", &EnemySpawner::hasSpawned_, "the enemy has been created")
      .state("spawnedEnemy", &EnemySpawner::spawnedEnemy_, "the object it created (not kept for fire walls and bats)");
}
BH_REGISTER_COMPONENT(EnemySpawner)

void EnemySpawner::checkAuthoring(AuthoringCheck& check) const {
  const SpawnKind* k = kindOf(enemy);
  if (!k) {
    check.problem("enemy", std::string("is ") + enumName(enemy) + ", a kind this game has no enemy for yet");
    return;
  }
  const std::string kind = enumName(enemy);
  const std::string slot = "slot " + std::to_string(k->slot);
  if (k->slot >= enemies.size() || !enemies[k->slot]) {
    check.problem("enemies", "holds no template at " + slot + ", which the " + kind + " kind creates");
    return;
  }
  if (!k->component) return;
  const Template& t = *enemies[k->slot];
  const Json* c = templateComponent(engine(), t, k->component);
  check.require(c != nullptr, "enemies",
                "template \"" + t.name + "\" at " + slot + " has no " + k->component + ", which the " + kind +
                    " kind configures");
  if (c && enemy == EnemyKind::scorpion)
    check.require(hasValue(c, "scorpionSprites") && hasValue(c, "spriteGameOverScorpion"), "enemies",
                  "template \"" + t.name + "\" at " + slot +
                      " has no scorpion look (Enemy1 scorpionSprites and spriteGameOverScorpion)");
}

void EnemySpawner::start() {
  mainCamera_ = mainCamera(scene());
  if (alwaysActive) {
    spawn();
    hasSpawned_ = true;
  }
}

void EnemySpawner::update() {
  if (alwaysActive || hasSpawned_ || !mainCamera_) return;
  if (mainCamera_->worldToViewportPoint(transform().position()).x < kSpawnViewportX) {
    spawn();
    hasSpawned_ = true;
  }
}

void EnemySpawner::spawn() {
  if (const SpawnKind* k = kindOf(enemy); k && k->slot < enemies.size()) {
    GameObject* o = instantiate(enemies[k->slot], transform().position());
    // Named after its spawner ("Spawner1.4.Mushroom"), so that a replay or a level author can
    // find the one it made.
    if (o) o->setName(gameObject().name() + "." + o->name());
    if (o && k->component) spawnedEnemy_ = o;
    if (o && k->configure) k->configure(*o, faceRight);
  }
  destroy(&gameObject());
}

}  // namespace bh
