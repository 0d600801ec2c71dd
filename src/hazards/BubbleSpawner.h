#pragma once
// A source of air bubbles: makes a `bubble` at its own position every time more than `time`
// seconds have gathered, counted in physics steps. One with `enemy` false (the hero's own)
// counts only while the hero is in water and stands still otherwise; one with `enemy` true (a
// vent, a fish) counts all the time. Bubbles are decoration: they neither hurt nor carry.
//
// Its bubbles are particles, not objects with bodies: a level holds hundreds at once. They look
// and rise as the `bubble` template's bubble would (its sprite frames, size, draw order, its
// Bubble's speed along its own up axis), in a stream object of the spawner's own at the root, so
// that they rise on when the spawner is hidden (the hero's, as the hero leaves the water). Each
// learns when it is made how long it lives: until its circle (the template's collider) leaves
// the water zone it was made in, found with one probe; one made out of water shows in its first
// frame only.
#include <vector>

#include "engine/Component.h"

namespace bh {

class ParticleSystem;
class Player;

class BubbleSpawner : public Component {
  BH_COMPONENT(BubbleSpawner)
 public:
  const Template* bubble = nullptr;
  float time = 0;
  float timePointer = 0;
  bool enemy = false;

  // Its bubbles still rising, and the height of the oldest of them (0 when there is none).
  int bubblesInPlay() const;
  float oldestBubbleY() const;

  void start() override;
  void fixedUpdate() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  // How the template's bubble looks and moves, read once from an instance of it that never
  // wakes (or from another spawner of the same template).
  struct Look {
    bool known = false;
    Sprite sprite;
    std::vector<Sprite> frames;
    float frameTime = 0.1f;
    int sortingOrder = 0;
    Color color = Color::white();
    float size = 0;    // units, the sprite's width
    float speed = 0;   // units/s along `up`
    float radius = 0;  // its collider's
    Vec2 up{0, 1};
  };
  void learnLook();
  void makeBubble();
  // Seconds the bubble made at `at` shows before it pops.
  float lifeAt(Vec2 at, float dt) const;

  Player* player_ = nullptr;
  Look look_;
  ParticleSystem* stream_ = nullptr;
  int made_ = 0;
};

}  // namespace bh
