#pragma once
// Keyboard and pointer input, as the game logic sees it within one frame. The window (or a
// replay) queues events; `beginFrame` applies them at the start of the frame, so "went down"
// and "went up" hold for exactly one frame and every frame of a run sees the same input.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputActions.h"
#include "engine/Math.h"

namespace bh {


struct PointerEvent {
  enum class Kind : uint8_t { Down, Move, Up };
  Kind kind;
  int id;          // mouse is 0; each touch finger has its own id
  Vec2 position;   // screen pixels, (0,0) top-left
};

// A gamepad came or went, a button went down or up, a stick moved. `pad` is the controller's
// own id for the run (SDL's instance id in the window, any number in a replay).
struct PadEvent {
  enum class Kind : uint8_t { Added, Removed, ButtonDown, ButtonUp, Axis };
  Kind kind;
  int pad = 0;
  PadButton button = PadButton::Count;
  PadAxis axis = PadAxis::Count;
  float value = 0;  // an axis: -1 (left, up) to 1 (right, down)
};

struct InputEvent {
  enum class Kind : uint8_t { KeyDown, KeyUp, Pointer, Pad };
  Kind kind;
  Key key = Key::Count;
  PointerEvent pointer{};
  PadEvent pad{};
  bool fromKeyboard = false;  // a key of the real keyboard (the window), not a script's
};

class Input {
 public:
  bool getKey(Key k) const { return held_[idx(k)]; }
  bool getKeyDown(Key k) const { return down_[idx(k)]; }
  bool getKeyUp(Key k) const { return up_[idx(k)]; }

  // Pointer events of this frame, in arrival order (the UI turns them into button presses).
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  void queue(const InputEvent& e) { queued_.push_back(e); }
  // A scripted key (a replay, a test).
  void queueKey(Key k, bool down) { queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, k, {}}); }
  // A key of the real keyboard. A key is held while the keyboard or a script holds it, and goes
  // up when the last of them lets go.
  void queueKeyboardKey(Key k, bool down);
  void queuePointer(PointerEvent::Kind kind, int id, Vec2 pos) { queue({InputEvent::Kind::Pointer, Key::Count, {kind, id, pos}}); }
  void queuePad(const PadEvent& e) { queue({InputEvent::Kind::Pad, Key::Count, {}, e}); }

  // Actions (InputActions.h): through the key map and every connected gamepad, so any of
  // several controllers plays. `actionDown` is a press of any of the action's keys or
  // buttons this frame; `actionUp` a release that leaves none of them held.
  bool action(Action a) const;
  bool actionDown(Action a) const;
  bool actionUp(Action a) const;
  // Menu actions: arrows, Enter/Space, Escape; the d-pad, the left stick, A and B.
  bool menuDown(MenuAction a) const;
  const KeyMap& keyMap() const { return keyMap_; }
  void setKeyMap(const KeyMap& map) { keyMap_ = map; }
  // The first key that went down this frame, or Key::Count (a key being rebound).
  Key firstKeyDown() const;

  // How the player plays, for what the screen shows and never for the run's logic: whether
  // the screen takes touch, and whether a key or a gamepad was used since the last finger
  // went down (the mouse is neither).
  void setTouchScreen(bool on) { touchScreen_ = on; }
  bool touchScreen() const { return touchScreen_; }
  bool keysSinceTouch() const { return keysSinceTouch_; }

  // Gamepads connected now, by id.
  size_t padCount() const;
  bool padHeld(int pad, PadButton b) const;
  float padAxis(int pad, PadAxis a) const;
  // Applies the queued events; returns them so a recorder can write them down.
  std::vector<InputEvent> beginFrame();
  // Lets go of every key the real keyboard holds (the window lost focus, and would never see
  // their release): the keys a replay holds are its own and stay down.
  void releaseKeyboardKeys();
  // Lets go of every key, whoever holds it.
  void releaseAll();

 private:
  static int idx(Key k) { return static_cast<int>(k); }
  enum Holder : uint8_t { kScript = 1, kKeyboard = 2 };
  uint8_t heldBy_[static_cast<int>(Key::Count)] = {};  // Holder bits
  bool keyboardQueued_[static_cast<int>(Key::Count)] = {};  // held by the keyboard once the queue is applied
  bool held_[static_cast<int>(Key::Count)] = {};
  bool down_[static_cast<int>(Key::Count)] = {};
  bool up_[static_cast<int>(Key::Count)] = {};
  std::vector<PointerEvent> pointerEvents_;
  std::vector<InputEvent> queued_;
  std::vector<Key> downOrder_;
  bool touchScreen_ = false, keysSinceTouch_ = false;

  // One connected controller: its buttons (sticks past the dead zone count as d-pad
  // directions) now and in the frame before.
  struct Pad {
    int id = 0;
    std::array<bool, static_cast<int>(PadButton::Count)> held{}, before{};
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};
    std::array<bool, 4> stick{}, stickBefore{};  // up, down, left, right
    bool gone = false;  // removed this frame; dropped at the next
  };
  void applyPad(const PadEvent& e);
  Pad* pad(int id);
  bool anyPad(PadButton b, bool wentDown) const;
  bool anyPadReleased(PadButton b) const;
  bool padDirection(int dir, bool wentDown) const;  // 0 up, 1 down, 2 left, 3 right
  bool padDirectionReleased(int dir) const;
  std::vector<Pad> pads_;
  KeyMap keyMap_ = KeyMap::defaults();
};

}  // namespace bh
