#include "engine/ValueLimits.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace bh {

namespace {

std::string show(double v) {
  if (std::isnan(v)) return "NaN";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

ValueLimits& ValueLimits::set(const std::string& key, double min, double max) {
  ranges_[key] = {min, max};
  return *this;
}

std::vector<ValueLimits::Clamp> ValueLimits::apply(std::map<std::string, Prefs::Value>* values) const {
  std::vector<Clamp> out;
  for (auto& [key, value] : *values) {
    auto it = ranges_.find(key);
    if (it == ranges_.end()) continue;
    const Range r = it->second;
    Prefs::Value read = value;
    if (auto* i = std::get_if<int>(&value)) {
      // Whole ends inside the int range: a range of 0.5 to 3 holds the integers 1 to 3.
      const double lo = std::fmax(std::ceil(r.min), double(INT_MIN));
      const double hi = std::fmin(std::floor(r.max), double(INT_MAX));
      if (*i < lo) read = int(lo);
      else if (*i > hi) read = int(hi);
    } else if (auto* f = std::get_if<float>(&value)) {
      // A float that is no number at all reads as the low end: it has no nearest one.
      if (std::isnan(*f)) read = float(r.min);
      else if (*f < r.min) read = float(r.min);
      else if (*f > r.max) read = float(r.max);
    }
    if (read == value) continue;
    const double stored = std::holds_alternative<int>(value) ? double(std::get<int>(value)) : double(std::get<float>(value));
    out.push_back({key, value, read,
                   "\"" + key + "\" holds " + show(stored) + ", outside " + show(r.min) + " to " + show(r.max)});
    value = read;
  }
  return out;
}

}  // namespace bh
