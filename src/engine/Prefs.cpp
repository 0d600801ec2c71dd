/*
 * Reads answer from the in-memory map, and a write updates that map before it goes anywhere else.
 * Outside a batch it reaches persist at once; inside one it waits in a pending list that the
 * outermost batch's end hands over whole. The mutex guards the report queue and the set of keys
 * already reported, not the values or the batch state.
 */
#include "engine/Prefs.h"

#include <cmath>

namespace bh {

void Prefs::noteWrongKind(const std::string& key, const Value& stored, const char* wanted) const {
  {
    std::lock_guard<std::mutex> lock(reportsMutex_);
    if (!wrongKindSeen_.insert(key).second) return;
  }
  // Called after the lock is released: an override may call report, which takes the same
  // non-recursive mutex.
  wrongKindRead(key, stored, wanted);
}

int Prefs::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  noteWrongKind(key, it->second, "an integer");
  // 51.0 kept where 51 belongs is still 51; anything else cannot be read as a count.
  if (auto* f = std::get_if<float>(&it->second)) {
    // Up to 2^24 a float holds every integer exactly; 51.5, NaN and infinity get the fallback.
    if (std::isfinite(*f) && std::trunc(*f) == *f && std::fabs(*f) <= 16777216.0f) return static_cast<int>(*f);
  }
  return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  noteWrongKind(key, it->second, "a float");
  if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  noteWrongKind(key, it->second, "a string");
  return fallback;
}

void Prefs::put(const std::string& key, Value value) {
  values_[key] = value;
  if (memoryOnly_.count(key)) return;
  if (batchDepth_ == 0) {
    persist({{key, std::move(value)}});
    return;
  }
  // A repeated key keeps its first place with its last value: a=1, b=2, a=3 persists as a=3, b=2.
  for (auto& [k, v] : pending_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  pending_.emplace_back(key, std::move(value));
}

void Prefs::endBatch() {
  if (--batchDepth_ > 0 || pending_.empty()) return;
  Writes writes;
  writes.swap(pending_);
  persist(writes);
}

void Prefs::deleteAll() {
  // Writes waiting in an open batch go too, or its end would store them again after the clear.
  pending_.clear();
  values_.clear();
  persistClear();
}

void Prefs::report(Report r) const {
  std::lock_guard<std::mutex> lock(reportsMutex_);
  reports_.push_back(std::move(r));
}

std::vector<Prefs::Report> Prefs::takeReports() {
  std::lock_guard<std::mutex> lock(reportsMutex_);
  std::vector<Report> out;
  out.swap(reports_);
  return out;
}

}  // namespace bh
