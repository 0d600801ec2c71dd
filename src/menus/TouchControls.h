#pragma once
// The player's settings for the touch buttons of a level: their size (each button grows or
// shrinks about its own corner, and its place from the screen's corner with it), their
// opacity, and the assist that hides them (hidden buttons take no pointer). Unless the assist
// hides them they show on a touch screen; elsewhere they show until a key or a gamepad is
// used and come back at the next touch. That showing is the picture's alone (a draw fade):
// the buttons still take a pointer, so a run plays the same on every machine.
// Sits on the interface's root and looks after every button under `controls`.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace bh {

class Button;
class Image;
class UIRect;

class TouchControls : public Component {
  BH_COMPONENT(TouchControls)
 public:
  GameObject* controls = nullptr;

  void start() override;
  void update() override;

 private:
  struct Placed {
    UIRect* rect;
    Button* button;
    Vec2 position;
    Vec3 scale;
  };
  struct Look {
    Image* image;
    float alpha;
  };
  void apply(float size, float opacity, bool hidden);
  void fade(bool shown);
  std::vector<Placed> placed_;
  std::vector<Look> looks_;
  float size_ = 1, opacity_ = 1;
  bool hidden_ = false;
  bool shown_ = true;  // as the way the player plays asks (the assist aside)
};

}  // namespace bh
