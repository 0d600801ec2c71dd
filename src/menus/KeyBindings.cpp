/*
 * Rebinds keys through a small wait state: `action_` holds the action being rebound, and
 * Action::Count means that nothing is awaited. A row's button finds the page and calls await(), a
 * later update() takes the first key pressed, and stopWaiting() ends the wait however it came out.
 * A new map is saved first and then applied to the engine. The rows hold no copy of the keys; they
 * read the live map each frame.
 */
#include "menus/KeyBindings.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Settings.h"

namespace bh {

void KeyBindings::describe(ClassBuilder<KeyBindings>& c) {
  c.summary("The keys page: two keys for every action, rebound by pressing a key's button and then the key; "
            "saved at once, the defaults restorable.")
      .field("title", &KeyBindings::title, "the page's title; asks for a key while one is awaited")
      .op("restoreDefaults", &KeyBindings::restoreDefaults, "puts every action's keys back to the defaults");
}
BH_REGISTER_COMPONENT(KeyBindings)

namespace {
bool shareable(Action a, Action b) {
  return (a == Action::Fire && b == Action::Bomb) || (a == Action::Bomb && b == Action::Fire);
}
}  // namespace

void KeyBindings::restoreDefaults() {
  // The map must be stored before applySettings(), which is handed only the engine and not the new
  // map.
  stopWaiting();
  saveKeyMap(prefs(), KeyMap::defaults());
  applySettings(engine());
}

void KeyBindings::await(Action action, int slot) {
  if (action == Action::Count || slot < 0 || slot >= kKeysPerAction) return;
  // A second button pressed during a wait must not store the "PRESS A KEY" prompt as the title to
  // restore.
  if (title && !awaiting()) title_ = title->text;
  action_ = action;
  slot_ = slot;
  since_ = time().frameCount;
  engine().uiFocus().hold(true);
  if (title) title->setText(std::string("PRESS A KEY FOR ") + actionLabel(action));
}

void KeyBindings::stopWaiting() {
  if (!awaiting()) return;
  action_ = Action::Count;
  stoppedIn_ = time().frameCount;
  engine().uiFocus().hold(false);
  if (title) title->setText(title_);
}

void KeyBindings::onDestroy() {
  // The focus hold belongs to the engine and not to this page, so it has to be released if the
  // page goes away during a wait.
  if (awaiting()) engine().uiFocus().hold(false);
}

void KeyBindings::update() {
  if (!awaiting() || time().frameCount == since_) return;
  const Key k = input().firstKeyDown();
  // Tested before the key is used, so Escape can never be bound to an action.
  if (k == Key::Escape || input().menuDown(MenuAction::Back)) {
    stopWaiting();
    return;
  }
  if (k == Key::Count) return;
  KeyMap map = input().keyMap();
  // Key::Count doubles as "no key", so Backspace stores an empty place and skips the duplicate
  // search below.
  const Key chosen = k == Key::Backspace ? Key::Count : k;
  if (chosen != Key::Count) {
    // One key, one job (but the throws).
    for (int a = 0; a < kActionCount; ++a)
      for (int s = 0; s < kKeysPerAction; ++s) {
        const Action other = static_cast<Action>(a);
        // For example, choosing jump's key for fire empties jump's place, while choosing bomb's
        // key for fire leaves bomb as it is.
        if (map.key(other, s) == chosen && other != action_ && !shareable(other, action_)) map.setKey(other, s, Key::Count);
      }
    const int otherSlot = 1 - slot_;
    // The loop above skips the action itself, so its other place is cleared here: the same key
    // never fills both.
    if (map.key(action_, otherSlot) == chosen) map.setKey(action_, otherSlot, Key::Count);
  }
  map.setKey(action_, slot_, chosen);
  saveKeyMap(prefs(), map);
  applySettings(engine());
  // Comes last because it resets `action_`, which the lines above still use.
  stopWaiting();
}

bool KeyBindings::awaitingKey(const Component& from) {
  const KeyBindings* k = from.findObjectOfType<KeyBindings>();
  return k && (k->awaiting() || k->stoppedIn_ == from.time().frameCount);
}

void KeyRow::describe(ClassBuilder<KeyRow>& c) {
  c.summary("One action's row on the keys page: its two keys and the buttons that rebind them.")
      .field("action", &KeyRow::action, "the action (\"runLeft\", \"runRight\", \"jump\", \"swimUp\", \"swimDown\", "
                                         "\"fire\", \"bomb\", \"pause\")")
      .field("key1", &KeyRow::key1, "label of its first key")
      .field("key2", &KeyRow::key2, "label of its second key")
      .op("first", &KeyRow::first, "waits for a new first key")
      .op("second", &KeyRow::second, "waits for a new second key");
}
BH_REGISTER_COMPONENT(KeyRow)

void KeyRow::rebind(int slot) {
  const Action a = actionFromName(action);
  KeyBindings* page = findObjectOfType<KeyBindings>();
  if (a == Action::Count || !page) {
    log().engine("keys: no action \"" + action + "\" or no keys page");
    return;
  }
  page->await(a, slot);
}

void KeyRow::first() { rebind(0); }
void KeyRow::second() { rebind(1); }

// Reading the map every frame also shows keys that a row lost to another action or to the
// defaults.
void KeyRow::update() {
  const Action a = actionFromName(action);
  if (a == Action::Count) return;
  const KeyMap& map = input().keyMap();
  auto show = [&](Text* t, int slot) {
    if (!t) return;
    const Key k = map.key(a, slot);
    t->setText(k == Key::Count ? "-" : keyName(k));
  };
  show(key1, 0);
  show(key2, 1);
}

}  // namespace bh
