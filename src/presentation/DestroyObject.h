#pragma once
// Removes its object `time` seconds (scaled game time) after it starts; 0 removes it at the
// end of its first frame.
#include "engine/Component.h"

namespace bh {

class DestroyObject : public Component {
  BH_COMPONENT(DestroyObject)
 public:
  float time = 0;

  void start() override;
};

}  // namespace bh
