#pragma once
// What every power-up pickup does when the hero takes it, and how a pickup rises out of the
// question block that released it.
#include "engine/Math.h"

namespace bh {

class Component;
class ScoreText;
class SoundManager;
class Template;

namespace pickup {
inline constexpr int kPoints = 100;
inline constexpr float kRemoveAfterDeadlyZone = 0.5f;
}  // namespace pickup

// The power-up sound, 100 points on the score counter (looked up now and kept in `scoreText`),
// a "100" sign 2 units above the pickup, and the pickup is gone at the end of the frame.
void rewardPickup(Component& pickup, SoundManager* sound, ScoreText*& scoreText, const Template* scoreS);

// Whether a trigger contact is with the deadly zone below the level (the pickup then goes 0.5 s
// later).
bool isDeadlyZone(int layer);

}  // namespace bh
