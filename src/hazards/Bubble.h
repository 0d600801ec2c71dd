#pragma once
// An air bubble: rises steadily along its own up axis and lives only inside water. It is removed
// when its contact with the water zone (layer 22) ends, at the surface or any other edge, and in
// its first frame if it was not made in water. A bubble made from its template on its own does
// this with its body; a BubbleSpawner reads its look and speed from the template and draws its
// bubbles as particles that rise and pop the same way, without bodies (BubbleSpawner.h).
#include "engine/Component.h"

namespace bh {

class Bubble : public Component {
  BH_COMPONENT(Bubble)
 public:
  float v = 0;

  void update() override;
  void onTriggerEnter(Collider2D& other) override;
  void onTriggerExit(Collider2D& other) override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  bool inWaterZone_ = false;
};

}  // namespace bh
