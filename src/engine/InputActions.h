#pragma once
// What the player asks for, whichever device it comes from. The game reads actions, never
// keys or gamepad buttons: a key map (two keys per action, rebound by the player and saved by
// the game) and the gamepads' fixed layout feed them.
//
// Play actions: run left/right, jump, swim up/down, fire, bomb, pause.
// Menu actions (fixed): arrows or d-pad (or the left stick) move the focus, Enter/Space or A
// presses, Escape or B goes back.
#include <array>
#include <cstdint>
#include <string>

namespace bh {

class Input;

// The keys the game knows. Letters and digits beyond the first ones are there for the
// player's own key map.
enum class Key : uint8_t {
  A, D, W, S, E, G, R, F, Q,
  Left, Right, Up, Down, Space, Enter, Escape, P, F11, K, LeftCtrl,
  B, C, H, I, J, L, M, N, O, T, U, V, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  LeftShift, RightShift, RightCtrl, LeftAlt, Tab, Backspace, Count
};

// Key name as written in replay files and the saved key map ("A", "Left", "Space", ...);
// Key::Count when unknown.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

enum class Action : uint8_t { RunLeft, RunRight, Jump, SwimUp, SwimDown, Fire, Bomb, Pause, Count };
enum class MenuAction : uint8_t { Up, Down, Left, Right, Confirm, Back, Count };

constexpr int kActionCount = static_cast<int>(Action::Count);
constexpr int kKeysPerAction = 2;

// Name as saved and shown ("runLeft", "jump", ...); Action::Count when unknown.
const char* actionName(Action a);
Action actionFromName(const std::string& name);
// The words a settings page shows for an action ("RUN LEFT").
const char* actionLabel(Action a);

// Gamepad buttons and axes, in the game controller's standard layout.
enum class PadButton : uint8_t { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadAxis : uint8_t { LeftX, LeftY, Count };
const char* padButtonName(PadButton b);
PadButton padButtonFromName(const std::string& name);
const char* padAxisName(PadAxis a);
PadAxis padAxisFromName(const std::string& name);
// A stick inside this share of its travel counts as centred.
constexpr float kStickDeadZone = 0.3f;

class KeyMap {
 public:
  // The keys every action has on a fresh install.
  static KeyMap defaults();

  Key key(Action a, int slot) const { return keys_[static_cast<int>(a)][slot]; }
  void setKey(Action a, int slot, Key k) { keys_[static_cast<int>(a)][slot] = k; }
  bool bound(Key k) const;
  bool operator==(const KeyMap&) const = default;

  // Saved form: "runLeft=A,Left;runRight=D,Right;..." (an empty slot is "-"). parse fails with
  // a message naming what is wrong and leaves *out untouched.
  std::string format() const;
  static bool parse(const std::string& text, KeyMap* out, std::string* error);

  // The key of the action (held, went down, went up this frame) through the map, and the
  // keys the game always had beside them (Up jumps, Left Ctrl throws) while the map gives
  // them no other job.
  bool held(const Input& in, Action a) const;
  bool down(const Input& in, Action a) const;
  // A release that leaves none of the action's keys held.
  bool up(const Input& in, Action a) const;

 private:
  template <class F>
  void forEachKey(Action a, F f) const;
  bool extraFree(Key k) const;
  std::array<std::array<Key, kKeysPerAction>, kActionCount> keys_{};
};

}  // namespace bh
