/*
 * Keeps the running cost figures of a run and turns them into a printed report. add() updates the
 * count, maximum and budget tally at once and stores the time, first in exact_, later in bins_.
 * Whether bins_ is empty is the switch between the two, and summary() follows it. summary()
 * changes nothing, so it may be asked for in the middle of a run.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bh {

namespace {
// Bin 0 holds everything under kLowest, the last everything from kHighest on.
const size_t kBins =
    size_t(std::ceil(std::log(FrameTimes::kHighest / FrameTimes::kLowest) / std::log(FrameTimes::kBinRatio))) + 2;
}  // namespace

size_t FrameTimes::binOf(double seconds) {
  // Written as a negated >= so that NaN lands in bin 0 with zero and negative times instead of
  // reaching the logarithm.
  if (!(seconds >= kLowest)) return 0;
  if (seconds >= kHighest) return kBins - 1;
  const size_t bin = size_t(std::log(seconds / kLowest) / std::log(kBinRatio)) + 1;
  // Rounding in the logarithms could carry a time just under kHighest into the last bin, which is
  // kept for times from kHighest on.
  return std::min(bin, kBins - 2);
}

double FrameTimes::binMiddle(size_t bin) {
  if (bin == 0) return kLowest / 2;
  return kLowest * std::pow(kBinRatio, double(bin) - 0.5);  // the geometric middle
}

void FrameTimes::pourIntoBins() {
  bins_.assign(kBins, 0);
  for (double s : exact_) ++bins_[binOf(s)];
  std::vector<double>().swap(exact_);  // gives the memory back
}

void FrameTimes::add(double seconds) {
  ++frames_;
  if (frames_ == 1 || seconds > max_) {
    max_ = seconds;
    maxFrame_ = frames_;
  }
  if (seconds > budget_) ++overBudget_;
  // The switch comes before the store: frame 65537 first empties the 65536 exact times into the
  // bins, then is counted there itself.
  if (bins_.empty() && exact_.size() == kExactFrames) pourIntoBins();
  if (bins_.empty()) exact_.push_back(seconds);
  else ++bins_[binOf(seconds)];
}

FrameTimes::Summary FrameTimes::summary() const {
  Summary s;
  s.frames = frames_;
  s.max = max_;
  s.maxFrame = maxFrame_;
  s.overBudget = overBudget_;
  if (frames_ == 0) return s;
  // Nearest rank: the smallest time that at least q of the frames do not exceed.
  auto rankOf = [&](double q) { return size_t(std::max(1.0, std::ceil(q * double(frames_)))); };
  if (bins_.empty()) {
    std::vector<double> sorted = exact_;
    std::sort(sorted.begin(), sorted.end());
    s.median = sorted[rankOf(0.5) - 1];
    s.p99 = sorted[rankOf(0.99) - 1];
    return s;
  }
  s.binned = true;
  auto binned = [&](double q) {
    const size_t rank = rankOf(q);
    size_t seen = 0;
    for (size_t b = 0; b < bins_.size(); ++b) {
      seen += bins_[b];
      // The last bin has no upper edge, so the maximum stands for it; elsewhere the cap stops a
      // bin's middle from exceeding the longest time seen.
      if (seen >= rank) return b == bins_.size() - 1 ? max_ : std::min(binMiddle(b), max_);
    }
    return max_;
  };
  s.median = binned(0.5);
  s.p99 = binned(0.99);
  return s;
}

std::string FrameStats::report() const {
  const Summary s = summary();
  const Summary cpu = cpuSummary();
  char line[256];
  std::snprintf(line, sizeof line,
                "frame stats: %zu logic frames, median %.3f ms, p99 %.3f ms, max %.3f ms (frame %zu), %zu over %.2f ms",
                s.frames, s.median * 1e3, s.p99 * 1e3, s.max * 1e3, s.maxFrame, s.overBudget, kBudgetSeconds * 1e3);
  std::string out = line;
  if (cpu.frames > 0) {
    std::snprintf(line, sizeof line,
                  "; thread cpu median %.3f ms, p99 %.3f ms, max %.3f ms (frame %zu), %zu over %.2f ms", cpu.median * 1e3,
                  cpu.p99 * 1e3, cpu.max * 1e3, cpu.maxFrame, cpu.overBudget, kBudgetSeconds * 1e3);
    out += line;
  }
  out += "; scene loads apart";
  if (s.binned || cpu.binned) out += "; medians and p99s within 0.1 %";
  out += "\n";
  for (const auto& l : loads_) {
    std::snprintf(line, sizeof line, "scene load: %s %.1f ms\n", l.scene.c_str(), l.seconds * 1e3);
    out += line;
  }
  return out;
}

}  // namespace bh
