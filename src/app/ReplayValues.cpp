/*
 * Checks the numbers and preference lines of a replay as text, before anything is stored.
 * prefLineProblem ties the parts together: it compares the stated kind with the one savedKind
 * knows for the key, parses the value strictly for that kind, then hands numbers to
 * savedRangeProblem. Problems come back as message text, and an empty string means the line is
 * acceptable. The only state kept between calls is savedKind's key table, built on first use.
 */
#include "app/ReplayValues.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/InputActions.h"
#include "engine/ValueLimits.h"
#include "game/BonusItems.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"
#include "game/SavedRanges.h"
#include "game/Settings.h"

namespace bh {

// Accepts an optional minus sign and decimal digits, nothing else; on failure *out is left
// untouched. The digit test turns away "", "-", "+5" and " 5", the last two of which strtoll alone
// would take.
bool parseWholeNumber(const std::string& s, long long lo, long long hi, long long* out) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() == first || !std::isdigit(static_cast<unsigned char>(s[first]))) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so a stale ERANGE would reject a good
  // number.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end || errno == ERANGE || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// The whole text must be consumed, so "1.5x" fails. Overflow such as "1e999" becomes infinity and
// is refused along with "inf" and "nan".
bool parseFiniteNumber(const std::string& s, double* out) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

std::optional<PrefKind> prefKindFromName(const std::string& name) {
  if (name == "int") return PrefKind::Int;
  if (name == "float") return PrefKind::Float;
  if (name == "string") return PrefKind::String;
  return std::nullopt;
}

const char* prefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::String: return "string";
  }
  return "?";
}

std::optional<PrefKind> savedKind(const std::string& key) {
  static const std::map<std::string, PrefKind> kinds = [] {
    std::map<std::string, PrefKind> k = {
        {"coins", PrefKind::Int},         {"completedLevels", PrefKind::Int},
        {"selectedS", PrefKind::Int},     {"d", PrefKind::Int},  // retries until the next advertisement
        {"xPosition", PrefKind::Float},   {"yPosition", PrefKind::Float},
        {"trM", PrefKind::String},        {setting::keyMap, PrefKind::String},
        {LevelAddress::kSceneKey, PrefKind::Int}, {LevelAddress::kStartPointKey, PrefKind::Int},
        {LevelAddress::kNumberKey, PrefKind::Int},
        {SavedCheckpoint::kCoinsKey, PrefKind::Int}, {SavedCheckpoint::kLevelKey, PrefKind::Int},
    };
    for (const char* key : bonus::kCountKeys) k[key] = PrefKind::Int;
    // Keys already listed keep their kind, so the key map stays a string even if it is also among
    // the settings.
    for (const Setting& s : allSettings())
      if (!k.count(s.key)) k[s.key] = s.kind == Setting::Kind::toggle ? PrefKind::Int : PrefKind::Float;
    return k;
  }();
  if (auto it = kinds.find(key); it != kinds.end()) return it->second;
  // Trophy n is kept under "trS" + n.
  if (key.size() > 3 && key.compare(0, 3, "trS") == 0 &&
      key.find_first_not_of("0123456789", 3) == std::string::npos)
    return PrefKind::String;
  return std::nullopt;
}

std::string savedRangeProblem(const std::string& key, double number) {
  if (const Setting* s = findSetting(key)) {
    const double lo = s->kind == Setting::Kind::toggle ? 0 : s->min;
    const double hi = s->kind == Setting::Kind::toggle ? 1 : s->max;
    if (number < lo || number > hi) {
      char range[64];
      std::snprintf(range, sizeof range, "%g to %g", lo, hi);
      return "\"" + key + "\" goes from " + range;
    }
  }
  // The progress numbers: the same ranges a save is read through.
  const bool whole = std::floor(number) == number && std::fabs(number) <= INT_MAX;
  // A whole value is tested as an int and others as a float: 3.0 becomes int 3, 2.5 stays a float.
  // The INT_MAX bound keeps the int cast defined.
  std::map<std::string, Prefs::Value> one{
      {key, whole ? Prefs::Value(static_cast<int>(number)) : Prefs::Value(static_cast<float>(number))}};
  if (auto clamped = savedRanges().apply(&one); !clamped.empty()) return clamped.front().problem;
  return "";
}

std::string prefLineProblem(PrefKind kind, const std::string& key, const std::string& value) {
  // A key savedKind doesn't know passes here with whatever kind the line states.
  if (auto kept = savedKind(key); kept && *kept != kind)
    return "\"" + key + "\" is saved as " + prefKindName(*kept) + ", not " + prefKindName(kind);
  double number = 0;
  if (kind == PrefKind::Int) {
    long long n;
    if (!parseWholeNumber(value, INT_MIN, INT_MAX, &n))
      return "pref int needs a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) +
             ", got \"" + value + "\"";
    number = static_cast<double>(n);
  } else if (kind == PrefKind::Float) {
    // Parsing is done in double, so 1e39 is finite there yet too large for a float.
    if (!parseFiniteNumber(value, &number) || std::fabs(number) > FLT_MAX)
      return "pref float needs a finite number, got \"" + value + "\"";
  } else {
    std::string why;
    KeyMap map;
    if (key == setting::keyMap && !KeyMap::parse(value, &map, &why)) return "\"" + key + "\": " + why;
    return "";
  }
  return savedRangeProblem(key, number);
}

}  // namespace bh
