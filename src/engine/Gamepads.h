#pragma once
// Gamepads through SDL's game-controller interface, hot-plugged: a controller plugged in is
// opened and its events become the input layer's own (Input.h: PadEvent), by the
// controller's instance id; one pulled out is closed and lets go of what it held. Several
// may be connected; any of them plays (Input combines them). The game sees actions only.
#include <functional>
#include <map>

union SDL_Event;

namespace bh {

class Input;

class Gamepads {
 public:
  // Opens the controller at an SDL device index and returns its instance id, or -1. The
  // default opens it through SDL; tests hand in their own.
  using Opener = std::function<int(int deviceIndex)>;
  using Closer = std::function<void(int instanceId)>;
  Gamepads();
  Gamepads(Opener open, Closer close);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Queues what a controller event means into `in`; false for any other event.
  bool handle(const SDL_Event& e, Input& in);
  size_t connected() const { return open_.size(); }

 private:
  Opener opener_;
  Closer closer_;
  std::map<int, bool> open_;  // instance ids of the controllers opened here
};

}  // namespace bh
