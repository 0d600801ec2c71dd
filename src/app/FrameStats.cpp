#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bh {

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = frames_.size();
  if (frames_.empty()) return s;
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest time that at least q of the frames do not exceed.
  auto rank = [&](double q) { return sorted[size_t(std::max(1.0, std::ceil(q * double(sorted.size())))) - 1]; };
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  s.max = sorted.back();
  s.maxFrame = size_t(std::max_element(frames_.begin(), frames_.end()) - frames_.begin()) + 1;
  s.overBudget = size_t(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), kBudgetSeconds));
  return s;
}

std::string FrameStats::report() const {
  const Summary s = summary();
  char line[256];
  std::snprintf(line, sizeof line,
                "frame stats: %zu logic frames, median %.3f ms, p99 %.3f ms, max %.3f ms (frame %zu), "
                "%zu over %.2f ms; scene loads apart\n",
                s.frames, s.median * 1e3, s.p99 * 1e3, s.max * 1e3, s.maxFrame, s.overBudget, kBudgetSeconds * 1e3);
  std::string out = line;
  for (const auto& l : loads_) {
    std::snprintf(line, sizeof line, "scene load: %s %.1f ms\n", l.scene.c_str(), l.seconds * 1e3);
    out += line;
  }
  return out;
}

}  // namespace bh
