#pragma once
// A thrown bomb: flies in an arc the hero's way, with the hero's speed on top, and at the first
// contact of its probe with `layer` becomes its `projectile` (the blast, on layer 18) and
// disappears. It never bounces. In the deadly zone it vanishes 0.1 s later without a blast.
#include "player/Projectile.h"

namespace bh {

class Boomb : public Component {
  BH_COMPONENT(Boomb)
 public:
  Projectile flight;
  const Template* projectile = nullptr;
  bool destroyBoombball = false;

  void start() override;
  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;
};

}  // namespace bh
