// The game-over panel, run for the hero: shown once its death hop has been seen (it comes up
// with its buttons waiting while a press key is still held, so the jump that failed does not
// retry); retry raises it, counts towards
// the next advertisement and loads the level again; menu raises it and loads the menu. The
// later steps are scheduled on the hero under its own operation names, at the delays the
// panel's animation needs.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "game/LevelEvents.h"
#include "game/Visibility.h"
#include "level/Checkpoint.h"
#include "player/Player.h"

namespace bh {

namespace {

void raisePanel(GameObject* panel) {
  if (!panel) return;
  if (auto* anim = panel->getComponent<Animator>()) anim->setBool("panel", true);
}

// Long enough to see the hero hop and start falling, before the panel covers the view.
constexpr float kDeathSeenSeconds = 1.0f;

void scheduleForDeath(Scene&, const HeroDied& e) {
  if (auto* hero = const_cast<Player*>(dynamic_cast<const Player*>(e.hero))) hero->invoke("showGameOver", kDeathSeenSeconds);
}

bool checkpointReached(const Scene& scene) {
  for (const Checkpoint* c : scene.findObjectsOfType<Checkpoint>())
    if (c->reached()) return true;
  return false;
}

void setButtons(GameObject* o, bool interactable) {
  if (!o) return;
  for (auto* b : o->getComponents<Button>()) b->interactable = interactable;
  for (auto* child : o->transform().children()) setButtons(&child->gameObject(), interactable);
}

void runStep(Scene& scene, const GameOverPanel& e) {
  auto* hero = dynamic_cast<Player*>(e.hero);
  if (!hero) return;
  switch (e.step) {
    case GameOverStep::panelUp: {
      show(hero->panel1);
      show(hero->panel2);
      const bool held = pressKeyHeld(hero->input());
      setButtons(hero->panel1, !held);
      setButtons(hero->panel2, !held);
      hero->gameOverPanelWaits = held;
      break;
    }
    case GameOverStep::keysReleased:
      setButtons(hero->panel1, true);
      setButtons(hero->panel2, true);
      break;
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
    case GameOverStep::reload:
      // In the build the saved scene is the one in play. A scene outside it (an example) names
      // no build index: once its checkpoint is reached, the retry loads that scene again.
      if (scene.buildIndex() < 0 && checkpointReached(scene)) hero->engine().requestReloadScene();
      else hero->loadScene(LevelAddress::savedScene(hero->prefs()));
      break;
    case GameOverStep::menuChosen:
      hero->invoke("backToMenu", 0.6f);
      raisePanel(hero->panel1);
      break;
    case GameOverStep::backToMenu: hero->loadScene(0); break;
  }
}

const bool kRunsGameOver[] = {
    listen<HeroDied>(Listener::flow, scheduleForDeath),
    listen<GameOverPanel>(Listener::flow, runStep),
};

}  // namespace

}  // namespace bh
