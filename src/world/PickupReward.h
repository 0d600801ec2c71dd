#pragma once
// What every power-up pickup does when the hero takes it, and how a pickup rises out of the
// question block that released it.
#include "engine/Math.h"

namespace bh {

class Component;
class Template;

namespace pickup {
inline constexpr int kPoints = 100;
inline constexpr float kRemoveAfterDeadlyZone = 0.5f;
}  // namespace pickup

// Taken: the level hears of it (the power-up sound, 100 points, a "100" sign 2 units above the
// pickup), and the pickup is gone at the end of the frame.
void rewardPickup(Component& pickup, const Template* scoreS);

// Whether a trigger contact is with the deadly zone below the level (the pickup then goes 0.5 s
// later).
bool isDeadlyZone(int layer);

}  // namespace bh
