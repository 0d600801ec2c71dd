#pragma once
// `--frame-stats`: the cost of a run's logic frames and, apart from them, of its scene loads,
// so that anyone can measure a level or a replay:
//
//   brickhop --headless --replay assets/replays/level1_l0.replay --frame-stats
//
// Each frame is timed on the wall clock and, where the platform measures it, in CPU time of
// the engine's thread: on a loaded machine a frame can take long on the clock while the game
// waited for a core, and only the CPU time says what the game itself spent.
//
// The frame budget is one display refresh at 240 Hz (4.17 ms); frames over it are counted.
//
// Memory stays flat however long the run: the frame count, the maximum, its frame and the
// count over budget are always exact; the median and p99 are exact for the first
// kExactFrames frames (every level's replay), and from then on read from a histogram whose
// bins are 0.2 % wide, so they are within 0.1 % (times under 0.1 us are told apart no further).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace bh {

// The times of one kind (wall or CPU) of a run's frames.
class FrameTimes {
 public:
  static constexpr size_t kExactFrames = size_t(1) << 16;  // 512 KB of exact times at most
  // Past them, log-spaced bins from kLowest to kHighest seconds, each kBinRatio times as wide
  // as the one before; a bin is read as its geometric middle, within 0.1 % of any time in it.
  static constexpr double kLowest = 1e-7, kHighest = 100.0, kBinRatio = 1.002;

  explicit FrameTimes(double budgetSeconds) : budget_(budgetSeconds) {}
  void add(double seconds);

  struct Summary {
    size_t frames = 0;
    double median = 0, p99 = 0, max = 0;  // seconds; nearest rank
    size_t maxFrame = 0;  // which frame of the run (from 1) took the longest
    size_t overBudget = 0;
    bool binned = false;  // the median and p99 come from the histogram
  };
  Summary summary() const;
  // How many times are kept one by one (for the memory bound's test).
  size_t keptExactly() const { return exact_.size(); }

 private:
  static size_t binOf(double seconds);
  static double binMiddle(size_t bin);
  void pourIntoBins();

  double budget_;
  size_t frames_ = 0;
  double max_ = 0;
  size_t maxFrame_ = 0;
  size_t overBudget_ = 0;
  std::vector<double> exact_;   // the first kExactFrames times
  std::vector<uint64_t> bins_;  // all of them, once there are more (empty before)
};

class FrameStats final : public FrameTimer {
 public:
  static constexpr double kBudgetSeconds = 1.0 / 240.0;

  void logicFrame(double seconds) override { wall_.add(seconds); }
  void logicFrameCpu(double seconds) override { cpu_.add(seconds); }
  void sceneLoad(const std::string& scene, double seconds) override { loads_.push_back({scene, seconds}); }

  using Summary = FrameTimes::Summary;
  Summary summary() const { return wall_.summary(); }
  // The same of the frames' CPU time; no frames when the platform does not measure it.
  Summary cpuSummary() const { return cpu_.summary(); }
  const FrameTimes& wallTimes() const { return wall_; }
  struct Load {
    std::string scene;
    double seconds;
  };
  const std::vector<Load>& loads() const { return loads_; }
  // The lines `--frame-stats` prints: one for the frames, one per scene load.
  std::string report() const;

 private:
  FrameTimes wall_{kBudgetSeconds}, cpu_{kBudgetSeconds};
  std::vector<Load> loads_;
};

}  // namespace bh
