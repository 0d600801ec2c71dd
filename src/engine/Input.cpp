#include "engine/Input.h"

#include <algorithm>
#include <array>

namespace bh {

namespace {
constexpr std::array<const char*, static_cast<int>(Key::Count)> kNames = {
    "A", "D", "W", "S", "E", "G", "R", "F", "Q", "Left", "Right", "Up", "Down", "Space", "Enter", "Escape", "P", "F11", "K", "LeftCtrl"};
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

std::vector<InputEvent> Input::beginFrame() {
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  pointerEvents_.clear();
  std::vector<InputEvent> events;
  events.swap(queued_);
  for (const auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::KeyDown:
        if (!held_[idx(e.key)]) down_[idx(e.key)] = true;  // auto-repeat is not a new press
        held_[idx(e.key)] = true;
        break;
      case InputEvent::Kind::KeyUp:
        if (held_[idx(e.key)]) up_[idx(e.key)] = true;
        held_[idx(e.key)] = false;
        break;
      case InputEvent::Kind::Pointer:
        pointerEvents_.push_back(e.pointer);
        break;
    }
  }
  return events;
}

void Input::releaseAll() {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    if (held_[i]) queueKey(static_cast<Key>(i), false);
  }
}

}  // namespace bh
