#pragma once
// What happens in a level, told by those it happens to (the actors, the flag) to those above
// them who answer it (the counters, the points signs, the sound, the camera shake, the level
// flow, the menus), so that neither side knows the other. Listeners are plain functions that
// look up what they drive in the scene at that moment; the higher layers register them at
// start-up. Delivery is synchronous, inside `publish`, in the fixed order of `Listener`
// (not in the order the linker happened to run the registrations), so a replay sees the same
// effects in the same order on every run and every build.
#include <algorithm>
#include <utility>
#include <vector>

namespace bh {

class Component;
class GameObject;
class Scene;
class Template;

// Points earned at a place: `points` on the score, and the sign `sign` (if any) floating above
// `where`, showing picture `signIndex` (0: 50, 1: 100, 2: 150, 3: 250).
struct Award {
  const Component* where = nullptr;
  const Template* sign = nullptr;
  int points = 0;
  int signIndex = 0;
};

struct EnemyDefeated {
  Award award;
};
// A power-up or the magnet taken (the magnet earns no points).
struct PowerUpTaken {
  Award award;
};
// `shakes`: broken by a blow or a blast (a brick that lets a monster out breaks quietly).
struct BrickBroken {
  Award award;
  bool shakes = false;
};
// A coin counted: one coin, one turn of the counter's coin icon and 10 points.
struct CoinCounted {
  const Component* where = nullptr;
};
// A coin taken by the hero, or knocked out of a block (which counts it at once): the chime.
struct CoinTaken {
  const Component* where = nullptr;
};
// A question block knocked from below.
struct BlockBumped {
  const Component* where = nullptr;
};
// A brick knocked from below by the small hero, who cannot break it: the thud.
struct BrickBumped {
  const Component* where = nullptr;
};
struct HeroJumped {
  const Component* hero = nullptr;
};
// The hero's first death in the scene (a hero already dead dies no more).
struct HeroDied {
  const Component* hero = nullptr;
};
// A step of the game-over panel. Its buttons call the hero's operations (scene files bind them
// there), which hand each step to the level flow; the flow schedules the later steps back on
// the hero, under the operation names that a replay's timing sees.
// `panelUp` comes once the death has been seen; `keysReleased` frees the panel's buttons when it
// came up under a held key.
enum class GameOverStep { panelUp, keysReleased, retryChosen, retry, reload, menuChosen, backToMenu };
struct GameOverPanel {
  Component* hero = nullptr;
  GameOverStep step = GameOverStep::retryChosen;
};
// The hero passed the flag of level `number` (the keyboard shortcut completes it again).
struct LevelCompleted {
  int number = 0;
};
// The level scene started on the last level the game has: there is no next one to offer.
struct LastLevelStarted {};
// A retry asks for an advertisement between two tries.
struct AdvertisementDue {};

// Who answers, in delivery order.
enum class Listener { counters, signs, sound, shake, flow, menus };

template <class Event>
using EventHandler = void (*)(Scene&, const Event&);

namespace detail {
template <class Event>
std::vector<std::pair<Listener, EventHandler<Event>>>& listeners() {
  static std::vector<std::pair<Listener, EventHandler<Event>>> all;
  return all;
}
}  // namespace detail

// Registers `handler` for every `Event` published from now on. Returns true, so a listener can
// register from a namespace-scope initialiser.
template <class Event>
bool listen(Listener who, EventHandler<Event> handler) {
  auto& all = detail::listeners<Event>();
  auto at = std::upper_bound(all.begin(), all.end(), who, [](Listener w, const auto& l) { return w < l.first; });
  all.insert(at, {who, handler});
  return true;
}

template <class Event>
void publish(Scene& scene, const Event& event) {
  for (const auto& [who, handler] : detail::listeners<Event>()) handler(scene, event);
}

}  // namespace bh
