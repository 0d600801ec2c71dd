// The game-over panel, run for the hero: shown at its death; retry raises it, counts towards
// the next advertisement and loads the level again; menu raises it and loads the menu. The
// later steps are scheduled on the hero under its own operation names, at the delays the
// panel's animation needs.
#include "engine/Animator.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/LevelEvents.h"
#include "game/Visibility.h"
#include "player/Player.h"

namespace bh {

namespace {

void raisePanel(GameObject* panel) {
  if (!panel) return;
  if (auto* anim = panel->getComponent<Animator>()) anim->setBool("panel", true);
}

void showPanel(Scene&, const HeroDied& e) {
  const auto* hero = dynamic_cast<const Player*>(e.hero);
  if (!hero) return;
  show(hero->panel1);
  show(hero->panel2);
}

void runStep(Scene& scene, const GameOverPanel& e) {
  auto* hero = dynamic_cast<Player*>(e.hero);
  if (!hero) return;
  switch (e.step) {
    case GameOverStep::retryChosen:
      hero->invoke("retry", 0.5f);
      raisePanel(hero->panel1);
      break;
    case GameOverStep::retry: {
      // Every third retry (and the first) shows an advertisement.
      Prefs& store = hero->prefs();
      auto saving = store.batch();
      int d = store.getInt("d") - 1;
      store.setInt("d", d);
      if (d <= 0) {
        publish(scene, AdvertisementDue{});
        store.setInt("d", 3);
      }
      hero->invoke("retryLoad", 0.1f);
      break;
    }
    case GameOverStep::reload: hero->loadScene(LevelAddress::savedScene(hero->prefs())); break;
    case GameOverStep::menuChosen:
      hero->invoke("backToMenu", 0.6f);
      raisePanel(hero->panel1);
      break;
    case GameOverStep::backToMenu: hero->loadScene(0); break;
  }
}

const bool kRunsGameOver[] = {
    listen<HeroDied>(Listener::flow, showPanel),
    listen<GameOverPanel>(Listener::flow, runStep),
};

}  // namespace

}  // namespace bh
