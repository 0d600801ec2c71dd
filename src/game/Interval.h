#pragma once
// A repeating interval counted in steps: the spawners, launchers and cannons that act every
// so many seconds.

namespace bh {

// One step of the count: true, with the count back at 0, once more than `interval` seconds
// have gathered; otherwise `dt` is added. The step that finds the interval over adds nothing,
// so each round lasts one step longer than `interval`.
inline bool intervalOver(float& counted, float interval, float dt) {
  if (counted > interval) {
    counted = 0;
    return true;
  }
  counted += dt;
  return false;
}

}  // namespace bh
