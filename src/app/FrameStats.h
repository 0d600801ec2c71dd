#pragma once
// `--frame-stats`: the wall-clock cost of a run's logic frames and, apart from them, of its
// scene loads, so that anyone can measure a level or a replay:
//
//   brickhop --headless --replay assets/replays/level1_l0.replay --frame-stats
//
// The frame budget is one display refresh at 240 Hz (4.17 ms); frames over it are counted.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace bh {

class FrameStats final : public FrameTimer {
 public:
  static constexpr double kBudgetSeconds = 1.0 / 240.0;

  void logicFrame(double seconds) override { frames_.push_back(seconds); }
  void sceneLoad(const std::string& scene, double seconds) override { loads_.push_back({scene, seconds}); }

  struct Summary {
    size_t frames = 0;
    double median = 0, p99 = 0, max = 0;  // seconds; nearest rank
    size_t maxFrame = 0;  // which frame of the run (from 1) took the longest
    size_t overBudget = 0;
  };
  Summary summary() const;
  struct Load {
    std::string scene;
    double seconds;
  };
  const std::vector<Load>& loads() const { return loads_; }
  // The lines `--frame-stats` prints: one for the frames, one per scene load.
  std::string report() const;

 private:
  std::vector<double> frames_;
  std::vector<Load> loads_;
};

}  // namespace bh
