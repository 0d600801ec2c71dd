/*
 * Holds the names of actions and pad inputs, and the key map that ties each play action to its
 * keys. A query walks the action's slots plus any extra keys still free, and asks Input about each
 * one. The map also goes to text and back: format writes one entry per action, and parse accepts a
 * text only if it names them all. In a slot, Key::Count means no key.
 */
#include "engine/InputActions.h"

#include <array>
#include <sstream>

#include "engine/Input.h"

namespace bh {

namespace {
// Indexed by Action, so the order must follow the enum. These names are also the text form of the
// key map: renaming one makes parse reject text written with the old name.
constexpr std::array<const char*, kActionCount> kActionNames = {"runLeft", "runRight", "jump",  "swimUp",
                                                                 "swimDown", "fire",   "bomb", "pause"};
constexpr std::array<const char*, kActionCount> kActionLabels = {"RUN LEFT", "RUN RIGHT", "JUMP", "SWIM UP",
                                                                  "SWIM DOWN", "FIRE",     "BOMB", "PAUSE"};
constexpr std::array<const char*, static_cast<int>(PadButton::Count)> kPadButtons = {
    "A", "B", "X", "Y", "Back", "Start", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<const char*, static_cast<int>(PadAxis::Count)> kPadAxes = {"LeftX", "LeftY"};

// An unknown name gives the table's size as an enum value, which for pad buttons and axes is their
// Count.
template <class E, size_t N>
E fromName(const std::array<const char*, N>& names, const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return static_cast<E>(N);
}
template <class E, size_t N>
const char* toName(const std::array<const char*, N>& names, E e) {
  const size_t i = static_cast<size_t>(e);
  return i < N ? names[i] : "?";
}

// Keys the game had before the map held two keys per action: the third key of jump and of
// the throws. They keep working while the player's map gives them no other job.
struct ExtraKey {
  Action action;
  Key key;
};
// Up is also a default key of swimUp, while LeftCtrl is in no default slot, so giving LeftCtrl to
// any action takes it from both throws.
constexpr ExtraKey kExtraKeys[] = {{Action::Jump, Key::Up}, {Action::Fire, Key::LeftCtrl}, {Action::Bomb, Key::LeftCtrl}};
}  // namespace

const char* actionName(Action a) { return toName(kActionNames, a); }
Action actionFromName(const std::string& name) { return fromName<Action>(kActionNames, name); }
const char* actionLabel(Action a) { return toName(kActionLabels, a); }
const char* padButtonName(PadButton b) { return toName(kPadButtons, b); }
PadButton padButtonFromName(const std::string& name) { return fromName<PadButton>(kPadButtons, name); }
const char* padAxisName(PadAxis a) { return toName(kPadAxes, a); }
PadAxis padAxisFromName(const std::string& name) { return fromName<PadAxis>(kPadAxes, name); }

KeyMap KeyMap::defaults() {
  KeyMap m;
  auto set = [&](Action a, Key k0, Key k1) {
    m.setKey(a, 0, k0);
    m.setKey(a, 1, k1);
  };
  set(Action::RunLeft, Key::A, Key::Left);
  set(Action::RunRight, Key::D, Key::Right);
  set(Action::Jump, Key::W, Key::Space);
  set(Action::SwimUp, Key::Up, Key::Count);
  set(Action::SwimDown, Key::S, Key::Down);
  // The hero holds one power at a time, so fire and bomb can share their keys.
  set(Action::Fire, Key::E, Key::K);
  set(Action::Bomb, Key::E, Key::K);
  set(Action::Pause, Key::Escape, Key::P);
  return m;
}

// Looks at the slots only: an extra key that still works for jump or a throw is not reported
// unless a slot holds it.
bool KeyMap::bound(Key k) const {
  for (const auto& slots : keys_)
    for (Key s : slots)
      if (s == k) return true;
  return false;
}

// Calls f for the filled slots first, then for the extra keys still free. A key set in both slots
// is visited twice, which the callers' OR-ing absorbs.
template <class F>
void KeyMap::forEachKey(Action a, F f) const {
  for (Key k : keys_[static_cast<int>(a)])
    if (k != Key::Count) f(k);
  for (const auto& e : kExtraKeys)
    if (e.action == a && extraFree(e.key)) f(e.key);
}

// By default Up sits on swimUp, as in the base map, so it is free and also jumps. Put Up on
// runLeft, whose defaults are A and Left, and it stops jumping.
bool KeyMap::extraFree(Key k) const {
  // Free while every job the map gives the key is one the defaults give it too (Up swims
  // and jumps, as it always did).
  static const KeyMap base = defaults();
  for (int a = 0; a < kActionCount; ++a)
    for (int s = 0; s < kKeysPerAction; ++s)
      if (keys_[a][s] == k && base.keys_[a][0] != k && base.keys_[a][1] != k) return false;
  return true;
}

bool KeyMap::held(const Input& in, Action a) const {
  bool any = false;
  forEachKey(a, [&](Key k) { any = any || in.getKey(k); });
  return any;
}

// A press counts even while the action's other key is already held.
bool KeyMap::down(const Input& in, Action a) const {
  bool any = false;
  forEachKey(a, [&](Key k) { any = any || in.getKeyDown(k); });
  return any;
}

// With jump on W and Space, releasing W while Space is held gives false. Releasing both in one
// frame gives true, since neither is held any more.
bool KeyMap::up(const Input& in, Action a) const {
  // A key that went up counts while no other key of the action is held (it may have gone
  // up and down again itself within the frame).
  bool released = false;
  forEachKey(a, [&](Key k) {
    if (!in.getKeyUp(k)) return;
    bool otherHeld = false;
    forEachKey(a, [&](Key o) { otherHeld = otherHeld || (o != k && in.getKey(o)); });
    released = released || !otherHeld;
  });
  return released;
}

std::string KeyMap::format() const {
  std::string out;
  for (int a = 0; a < kActionCount; ++a) {
    if (a) out += ';';
    out += kActionNames[a];
    out += '=';
    for (int s = 0; s < kKeysPerAction; ++s) {
      if (s) out += ',';
      Key k = keys_[a][s];
      // An empty slot needs its own mark: keyName would give "?", which parse rejects. By default
      // swimUp comes out as "swimUp=Up,-".
      out += k == Key::Count ? "-" : keyName(k);
    }
  }
  return out;
}

// Builds the map in a local copy, so on failure *out keeps its old value. The error pointer may be
// null; out may not.
bool KeyMap::parse(const std::string& text, KeyMap* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  KeyMap m;
  // Slots the text leaves out stay empty instead of keeping a default: "jump=W" gives jump one
  // key, and "jump=" gives it none.
  for (auto& slots : m.keys_) slots.fill(Key::Count);
  std::array<bool, kActionCount> seen{};
  std::stringstream entries(text);
  std::string entry;
  // A trailing ';' is harmless, as getline yields no entry after it, but an empty entry between
  // two of them fails for want of '='.
  while (std::getline(entries, entry, ';')) {
    const auto eq = entry.find('=');
    if (eq == std::string::npos) return fail("\"" + entry + "\" is not action=key,key");
    const Action a = actionFromName(entry.substr(0, eq));
    if (a == Action::Count) return fail("unknown action \"" + entry.substr(0, eq) + "\"");
    if (seen[static_cast<int>(a)]) return fail("action \"" + entry.substr(0, eq) + "\" is given twice");
    seen[static_cast<int>(a)] = true;
    std::stringstream keys(entry.substr(eq + 1));
    std::string name;
    int slot = 0;
    while (std::getline(keys, name, ',')) {
      // Checked before the write below, which keeps the slot index in range.
      if (slot >= kKeysPerAction) return fail("action \"" + entry.substr(0, eq) + "\" has more than two keys");
      Key k = name == "-" ? Key::Count : keyFromName(name);
      // "-" and an unknown name both come out as Key::Count, so the text itself has to tell them
      // apart.
      if (name != "-" && k == Key::Count) return fail("unknown key \"" + name + "\"");
      m.keys_[static_cast<int>(a)][slot++] = k;
    }
  }
  for (int a = 0; a < kActionCount; ++a)
    if (!seen[a]) return fail(std::string("action \"") + kActionNames[a] + "\" has no keys");
  *out = m;
  return true;
}

}  // namespace bh
