#pragma once
// Keyboard and pointer input, as the game logic sees it within one frame. The window (or a
// replay) queues events; `beginFrame` applies them at the start of the frame, so "went down"
// and "went up" hold for exactly one frame and every frame of a run sees the same input.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace bh {

enum class Key : uint8_t {
  A, D, W, S, E, G, R, F, Q,
  Left, Right, Up, Down, Space, Enter, Escape, P, F11, K, LeftCtrl, Count
};

// Key name as written in replay files ("A", "Left", "Space", ...); Key::Count when unknown.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

struct PointerEvent {
  enum class Kind : uint8_t { Down, Move, Up };
  Kind kind;
  int id;          // mouse is 0; each touch finger has its own id
  Vec2 position;   // screen pixels, (0,0) top-left
};

struct InputEvent {
  enum class Kind : uint8_t { KeyDown, KeyUp, Pointer };
  Kind kind;
  Key key = Key::Count;
  PointerEvent pointer{};
};

class Input {
 public:
  bool getKey(Key k) const { return held_[idx(k)]; }
  bool getKeyDown(Key k) const { return down_[idx(k)]; }
  bool getKeyUp(Key k) const { return up_[idx(k)]; }

  // Pointer events of this frame, in arrival order (the UI turns them into button presses).
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  void queue(const InputEvent& e) { queued_.push_back(e); }
  void queueKey(Key k, bool down) { queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, k, {}}); }
  void queuePointer(PointerEvent::Kind kind, int id, Vec2 pos) { queue({InputEvent::Kind::Pointer, Key::Count, {kind, id, pos}}); }
  // Applies the queued events; returns them so a recorder can write them down.
  std::vector<InputEvent> beginFrame();
  void releaseAll();

 private:
  static int idx(Key k) { return static_cast<int>(k); }
  bool held_[static_cast<int>(Key::Count)] = {};
  bool down_[static_cast<int>(Key::Count)] = {};
  bool up_[static_cast<int>(Key::Count)] = {};
  std::vector<PointerEvent> pointerEvents_;
  std::vector<InputEvent> queued_;
};

}  // namespace bh
