#pragma once
// A source of air bubbles: creates `bubble` at its own position every time more than `time`
// seconds have gathered, counted in physics steps. One with `enemy` false (the hero's own)
// counts only while the hero is in water and stands still otherwise; one with `enemy` true (a
// vent, a fish) counts all the time. Bubbles are decoration: they neither hurt nor carry.
#include "engine/Component.h"

namespace bh {

class Player;

class BubbleSpawner : public Component {
  BH_COMPONENT(BubbleSpawner)
 public:
  const Template* bubble = nullptr;
  float time = 0;
  float timePointer = 0;
  bool enemy = false;

  void start() override;
  void fixedUpdate() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  Player* player_ = nullptr;
};

}  // namespace bh
