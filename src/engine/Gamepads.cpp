/*
 * Turns SDL controller events into PadEvents queued on Input, where they take effect at its next
 * beginFrame. The set of open instance ids gates the traffic: an Added event puts an id in, and
 * button or stick events pass only for ids in it. Opening and closing go through two callables, so
 * the event handling itself needs no real device.
 */
#include "engine/Gamepads.h"

#include <SDL.h>

#include "engine/Input.h"

namespace bh {

namespace {
PadButton fromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;
  }
}

// SDL opens by device index, but later events carry the instance id, so that is what is returned.
// A joystick SDL has no controller mapping for gives -1.
int openThroughSdl(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return -1;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return -1;
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
}

void closeThroughSdl(int instanceId) {
  if (SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId)) SDL_GameControllerClose(c);
}
}  // namespace

Gamepads::Gamepads() : Gamepads(openThroughSdl, closeThroughSdl) {}

Gamepads::Gamepads(Opener open, Closer close) : opener_(std::move(open)), closer_(std::move(close)) {}

Gamepads::~Gamepads() {
  for (const auto& [id, _] : open_) closer_(id);
}

bool Gamepads::handle(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      const int id = opener_(e.cdevice.which);  // a device index here, an instance id after
      // A failed open or an id already in the set queues nothing, yet the event counts as handled.
      if (id < 0 || open_.count(id)) return true;
      open_[id] = true;
      in.queuePad({PadEvent::Kind::Added, id});
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int id = e.cdevice.which;
      // Erasing first means the destructor won't close this id a second time.
      if (!open_.erase(id)) return true;
      closer_(id);
      in.queuePad({PadEvent::Kind::Removed, id});
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const PadButton b = fromSdl(e.cbutton.button);
      if (b == PadButton::Count || !open_.count(e.cbutton.which)) return true;
      in.queuePad({e.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::ButtonDown : PadEvent::Kind::ButtonUp,
                   e.cbutton.which, b});
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? PadAxis::LeftX
                  : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? PadAxis::LeftY
                                                              : PadAxis::Count;
      if (a == PadAxis::Count || !open_.count(e.caxis.which)) return true;
      // SDL's range is lopsided, so each side is divided by its own extent: -32768 gives exactly
      // -1, 32767 exactly 1, and -16384 gives -0.5.
      const float v = e.caxis.value < 0 ? e.caxis.value / 32768.0f : e.caxis.value / 32767.0f;
      in.queuePad({PadEvent::Kind::Axis, e.caxis.which, PadButton::Count, a, v});
      return true;
    }
    default: return false;
  }
}

}  // namespace bh
