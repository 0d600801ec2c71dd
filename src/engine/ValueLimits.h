#pragma once
// The range each saved number may hold, declared by the game (the engine knows no keys). A
// save is read through them: a value outside its range is taken as the nearest end of it, so
// a count the game keeps never starts below zero or beyond what the game can reach.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Prefs.h"

namespace bh {

class ValueLimits {
 public:
  // An inclusive range for `key` (an int or float value); declaring a key again replaces it.
  ValueLimits& set(const std::string& key, double min, double max);
  bool empty() const { return ranges_.empty(); }

  // One value taken back into its range.
  struct Clamp {
    std::string key;
    Prefs::Value stored;  // as the save holds it
    Prefs::Value read;    // as the game gets it
    std::string problem;  // a line for the log: the key, the value, the range
  };
  // Takes every limited number in `values` into its range, in key order; what changed. Values
  // of another kind than a number are left alone (the read reports them).
  std::vector<Clamp> apply(std::map<std::string, Prefs::Value>* values) const;

 private:
  struct Range {
    double min, max;
  };
  std::unordered_map<std::string, Range> ranges_;
};

}  // namespace bh
