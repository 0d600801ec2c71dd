#pragma once
// Game time. The logic runs at a fixed 240 frames per second: every frame has the same delta
// time (1/240 s x time scale), so a headless run reproduces a windowed one exactly. At time
// scale 0 frames still run, with delta time 0, and physics does not advance.
#include <cstdint>

namespace bh {

struct Time {
  static constexpr float kFrameRate = 240.0f;
  static constexpr float kFixedDelta = 1.0f / kFrameRate;

  float timeScale = 1.0f;
  double time = 0.0;          // scaled seconds since the engine started
  double unscaledTime = 0.0;  // real game seconds since the engine started
  uint64_t frameCount = 0;    // frames run since the engine started
  int targetFrameRate = 240;  // what the game asked for; the logic rate stays fixed
  // The player's game speed (the slow-speed assist: 0.75): it slows the logic clock and the
  // physics step together, beneath the time scale the game sets (pause 0, play 1).
  float gameSpeed = 1.0f;

  float deltaTime() const { return kFixedDelta * timeScale * gameSpeed; }
  float unscaledDeltaTime() const { return kFixedDelta; }
};

}  // namespace bh
