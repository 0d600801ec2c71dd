#pragma once
// The one-way platform: the hero jumps up through it from below and then stands on it. While
// the hero jumps, the platform moves to the pass-through layer, whose collisions with the hero
// are switched off; once the hero is no longer rising quickly and is clear of the platform's
// trigger zone, it returns to the solid layer.
//
// The trigger zone is best a child object with a PlatformZone (on a layer the switch leaves
// alone, such as 0): a zone on the platform's own object moves to the pass-through layer with
// it and then no longer hears the hero pass.
#include "engine/Component.h"

namespace bh {

class Player;

class Platform : public Component {
  BH_COMPONENT(Platform)
 public:
  Player* player = nullptr;

  void start() override;
  void update() override;
  void onDestroy() override;
  void onTriggerEnter(Collider2D& other) override;
  void onTriggerExit(Collider2D& other) override;

 private:
  bool anotherIsPassable() const;
  int heroLayer_ = 9;
  int passLayer_ = 21;
  bool heroInside_ = false;
};

// The trigger zone of a one-way platform, on a child of the platform's object: passes the
// hero's entering and leaving on to the Platform of its parent.
class PlatformZone : public Component {
  BH_COMPONENT(PlatformZone)
 public:
  void onTriggerEnter(Collider2D& other) override;
  void onTriggerExit(Collider2D& other) override;

 private:
  Platform* platform() const;
};

}  // namespace bh
