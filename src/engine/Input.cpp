/*
 * Applies a frame's queued key, pointer and pad events and answers what is held, pressed or
 * released. Events wait in the queue until beginFrame, which clears the last frame's edges, then
 * replays the queue in arrival order. Keys store their edges as flags, while pads keep this
 * frame's state beside the previous one and compare the two. The action queries merge the key map
 * with the pads, so game code must ask after beginFrame to see the current frame.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bh {

namespace {
// Indexed by Key, so the order here must follow the enum. A missing entry would leave a null
// pointer at the end, which keyFromName would then compare against.
constexpr std::array<const char*, static_cast<int>(Key::Count)> kNames = {
    "A",    "D",    "W",    "S",    "E",    "G",    "R",    "F",    "Q",         "Left",       "Right",
    "Up",   "Down", "Space", "Enter", "Escape", "P", "F11", "K",  "LeftCtrl",  "B",          "C",
    "H",    "I",    "J",    "L",    "M",    "N",    "O",    "T",    "U",         "V",          "X",
    "Y",    "Z",    "0",    "1",    "2",    "3",    "4",    "5",    "6",         "7",          "8",
    "9",    "LeftShift", "RightShift", "RightCtrl", "LeftAlt", "Tab", "Backspace"};
}

Key keyFromName(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return Key::Count;
}

const char* keyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(Key::Count) ? kNames[i] : "?";
}

// The order matters: pads removed last frame are dropped first, then each remaining pad's state is
// saved as its "before", and only then are events applied. Saving it later would hide this frame's
// presses and releases.
std::vector<InputEvent> Input::beginFrame() {
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  pointerEvents_.clear();
  downOrder_.clear();
  std::erase_if(pads_, [](const Pad& p) { return p.gone; });
  for (auto& p : pads_) {
    p.before = p.held;
    p.stickBefore = p.stick;
  }
  std::vector<InputEvent> events;
  // The swap leaves the queue empty, so whatever is queued from here on waits for the next frame.
  events.swap(queued_);
  for (const auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        if (!held_[idx(e.key)]) {  // auto-repeat is not a new press
          down_[idx(e.key)] = true;
          downOrder_.push_back(e.key);
        }
        heldBy_[idx(e.key)] |= e.fromKeyboard ? kKeyboard : kScript;
        held_[idx(e.key)] = true;
        keysSinceTouch_ = true;
        break;
      case InputEvent::Kind::KeyUp:
        // Clears only the sender's bit. With script and keyboard both holding a key (bits 3), a
        // keyboard release leaves 1: the key stays held and no "up" shows. The script's release
        // then leaves 0 and sets it. A release of a key nobody holds sets nothing.
        heldBy_[idx(e.key)] &= e.fromKeyboard ? ~kKeyboard : ~kScript;
        if (held_[idx(e.key)] && !heldBy_[idx(e.key)]) up_[idx(e.key)] = true;
        held_[idx(e.key)] = heldBy_[idx(e.key)] != 0;
        break;
      case InputEvent::Kind::Pointer:
        pointerEvents_.push_back(e.pointer);
        if (e.pointer.kind == PointerEvent::Kind::Down && e.pointer.id != 0) keysSinceTouch_ = false;
        break;
      case InputEvent::Kind::Pad:
        applyPad(e.pad);
        // A stick resting off centre is not a player at the pad; one pushed well over is.
        if (e.pad.kind == PadEvent::Kind::ButtonDown ||
            (e.pad.kind == PadEvent::Kind::Axis && std::fabs(e.pad.value) > 0.5f))
          keysSinceTouch_ = true;
        break;
    }
  }
  return events;
}

size_t Input::padCount() const {
  return static_cast<size_t>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return !p.gone; }));
}

// Arrival order decides, not the order of the enum: with G and then A pressed in one frame, this
// gives G.
Key Input::firstKeyDown() const { return downOrder_.empty() ? Key::Count : downOrder_.front(); }

// Skips pads that are gone, so an id removed and added again within one frame gets a fresh entry.
// The pointer is good only until pads_ next grows or shrinks.
Input::Pad* Input::pad(int id) {
  for (auto& p : pads_)
    if (p.id == id && !p.gone) return &p;
  return nullptr;
}

void Input::applyPad(const PadEvent& e) {
  if (e.kind == PadEvent::Kind::Added) {
    if (!pad(e.pad)) pads_.push_back(Pad{e.pad});
    return;
  }
  if (e.kind == PadEvent::Kind::Removed) {
    // A controller pulled out lets go of everything it held: its releases show this frame,
    // and it is gone from the next.
    if (Pad* p = pad(e.pad)) {
      // The "before" arrays are left alone: held now false against before true is what makes the
      // release visible.
      p->held = {};
      p->stick = {};
      p->axes = {};
      p->gone = true;
    }
    return;
  }
  Pad* p = pad(e.pad);
  if (!p) {  // events of a controller whose arrival was missed still count
    // A release from an unknown pad has nothing to let go of, so it creates no entry.
    if (e.kind == PadEvent::Kind::ButtonUp) return;
    pads_.push_back(Pad{e.pad});
    p = &pads_.back();
  }
  if (e.kind == PadEvent::Kind::Axis) {
    if (e.axis == PadAxis::Count) return;
    const float v = std::clamp(e.value, -1.0f, 1.0f);
    p->axes[static_cast<int>(e.axis)] = v;
    const bool x = e.axis == PadAxis::LeftX;
    // Each axis event rewrites both directions of its axis, so a jump from full left to full right
    // lets go of left and presses right at once. A value exactly at the dead zone's edge is not a
    // direction.
    p->stick[x ? 2 : 0] = v < -kStickDeadZone;
    p->stick[x ? 3 : 1] = v > kStickDeadZone;
    return;
  }
  if (e.button == PadButton::Count) return;
  p->held[static_cast<int>(e.button)] = e.kind == PadEvent::Kind::ButtonDown;
}

bool Input::padHeld(int id, PadButton b) const {
  for (const auto& p : pads_)
    if (p.id == id) return p.held[static_cast<int>(b)];
  return false;
}

float Input::padAxis(int id, PadAxis a) const {
  for (const auto& p : pads_)
    if (p.id == id) return p.axes[static_cast<int>(a)];
  return 0;
}

// Edges are judged pad by pad: a second pad pressing A while the first still holds it counts as a
// new press.
bool Input::anyPad(PadButton b, bool wentDown) const {
  const int i = static_cast<int>(b);
  for (const auto& p : pads_)
    if (p.held[i] && (!wentDown || !p.before[i])) return true;
  return false;
}

// If two pads hold A and one lets go, this is false; it turns true in the frame the last one does.
bool Input::anyPadReleased(PadButton b) const {
  // Released on one pad while no other holds it.
  const int i = static_cast<int>(b);
  bool released = false;
  for (const auto& p : pads_) {
    if (p.held[i]) return false;
    if (p.before[i]) released = true;
  }
  return released;
}

namespace {
// In the order of Pad::stick, so one direction number indexes both.
constexpr PadButton kDpad[4] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight};
}

// D-pad and stick count as one control per pad: passing from stick left to d-pad left without a
// gap is no new press.
bool Input::padDirection(int dir, bool wentDown) const {
  const int b = static_cast<int>(kDpad[dir]);
  for (const auto& p : pads_) {
    const bool now = p.held[b] || p.stick[dir];
    const bool was = p.before[b] || p.stickBefore[dir];
    if (now && (!wentDown || !was)) return true;
  }
  return false;
}

bool Input::padDirectionReleased(int dir) const {
  const int b = static_cast<int>(kDpad[dir]);
  bool released = false;
  for (const auto& p : pads_) {
    if (p.held[b] || p.stick[dir]) return false;
    if (p.before[b] || p.stickBefore[dir]) released = true;
  }
  return released;
}

namespace {
// The gamepad's side of each play action: a direction (0 up, 1 down, 2 left, 3 right) or a
// button.
struct PadBinding {
  // A direction of -1 means the button decides; with the button at Count as well, the pad has no
  // part in the action.
  int direction = -1;
  PadButton button = PadButton::Count;
};
PadBinding padBinding(Action a) {
  switch (a) {
    case Action::RunLeft: return {2};
    case Action::RunRight: return {3};
    case Action::SwimUp: return {0};
    case Action::SwimDown: return {1};
    case Action::Jump: return {-1, PadButton::A};
    case Action::Fire: return {-1, PadButton::X};
    case Action::Bomb: return {-1, PadButton::Y};
    case Action::Pause: return {-1, PadButton::Start};
    default: return {};
  }
}
}  // namespace

bool Input::action(Action a) const {
  if (keyMap_.held(*this, a)) return true;
  const PadBinding p = padBinding(a);
  return p.direction >= 0 ? padDirection(p.direction, false) : p.button != PadButton::Count && anyPad(p.button, false);
}

bool Input::actionDown(Action a) const {
  if (keyMap_.down(*this, a)) return true;
  const PadBinding p = padBinding(a);
  return p.direction >= 0 ? padDirection(p.direction, true) : p.button != PadButton::Count && anyPad(p.button, true);
}

// The mirror of a press across keys and pads. Letting go of A on the pad while Space is held for
// jump reports nothing; the later release of Space does. A pad still holding the action vetoes the
// release, whatever the keys did.
bool Input::actionUp(Action a) const {
  const PadBinding p = padBinding(a);
  const bool padHolds = p.direction >= 0 ? padDirection(p.direction, false)
                                         : p.button != PadButton::Count && anyPad(p.button, false);
  const bool padReleased = p.direction >= 0 ? padDirectionReleased(p.direction)
                                            : p.button != PadButton::Count && anyPadReleased(p.button);
  if (padHolds) return false;
  if (padReleased && !keyMap_.held(*this, a)) return true;
  return keyMap_.up(*this, a);
}

// The keys are fixed here and bypass the key map, so rebinding the play actions leaves the menus
// as they were.
bool Input::menuDown(MenuAction a) const {
  switch (a) {
    case MenuAction::Up: return getKeyDown(Key::Up) || padDirection(0, true);
    case MenuAction::Down: return getKeyDown(Key::Down) || padDirection(1, true);
    case MenuAction::Left: return getKeyDown(Key::Left) || padDirection(2, true);
    case MenuAction::Right: return getKeyDown(Key::Right) || padDirection(3, true);
    case MenuAction::Confirm: return getKeyDown(Key::Enter) || getKeyDown(Key::Space) || anyPad(PadButton::A, true);
    case MenuAction::Back: return getKeyDown(Key::Escape) || anyPad(PadButton::B, true);
    default: return false;
  }
}

// Records the state the key will have once the queue is applied, which held_ can't tell before the
// next beginFrame. releaseKeyboardKeys relies on it.
void Input::queueKeyboardKey(Key k, bool down) {
  InputEvent e{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, k, {}};
  e.fromKeyboard = true;
  keyboardQueued_[idx(k)] = down;
  queue(e);
}

// Each queued release also clears its flag, so calling this twice in a row adds nothing the second
// time.
void Input::releaseKeyboardKeys() {
  // Also a press still in the queue: its release follows it there.
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (keyboardQueued_[i]) queueKeyboardKey(static_cast<Key>(i), false);
}

// A key held by both sides gets two releases, one from each, since a release clears only its
// sender's bit. They are queued, so the keys still read as held until the next beginFrame.
void Input::releaseAll() {
  releaseKeyboardKeys();
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    if (heldBy_[i] & kScript) queueKey(static_cast<Key>(i), false);
  }
}

}  // namespace bh
