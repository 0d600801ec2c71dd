#pragma once
// The keys page: every action with its two keys. Pressing a key's button waits for the next
// key, which takes that place (and leaves any other action that had it, but fire and bomb,
// which the hero never needs at once, may share); Escape cancels, Backspace empties the
// place. DEFAULTS puts every key back. Each change is saved and played with at once.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/InputActions.h"

namespace bh {

class Text;

class KeyBindings : public Component {
  BH_COMPONENT(KeyBindings)
 public:
  Text* title = nullptr;  // says what to do while a key is awaited

  void restoreDefaults();
  // Waits for the key of an action's place (KeyRow calls it).
  void await(Action action, int slot);
  bool awaiting() const { return action_ != Action::Count; }

  void update() override;
  void onDestroy() override;

  // The scene's keys page is waiting for a key, or stopped waiting in this frame (so the
  // Escape that cancelled does not also leave the page).
  static bool awaitingKey(const Component& from);

 private:
  void stopWaiting();
  Action action_ = Action::Count;
  int slot_ = 0;
  uint64_t since_ = 0;  // the frame of the press that started it: its own key does not count
  uint64_t stoppedIn_ = 0;
  std::string title_;
};

// One action's row: its name, its two keys, and the buttons (`first`, `second`) that rebind
// them.
class KeyRow : public Component {
  BH_COMPONENT(KeyRow)
 public:
  std::string action;  // "runLeft", "jump", ...
  Text* key1 = nullptr;
  Text* key2 = nullptr;

  void first();
  void second();

  void update() override;

 private:
  void rebind(int slot);
};

}  // namespace bh
