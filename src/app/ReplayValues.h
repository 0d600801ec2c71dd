#pragma once
// The values a replay file writes: its numbers, read whole or refused (never wrapped or cut),
// and its `pref` lines, a value the run starts with under a saved key. Each of those must be
// of the kind the game keeps under that key and within its range, or the replay is refused: a
// start value the game could never have saved would make the run test nothing real.
#include <optional>
#include <string>

namespace bh {

// A whole number from lo to hi in plain digits (an optional minus sign, no spaces, no "+").
bool parseWholeNumber(const std::string& s, long long lo, long long hi, long long* out);
// A finite number: no "nan", no "inf", nothing beyond a double.
bool parseFiniteNumber(const std::string& s, double* out);

enum class PrefKind { Int, Float, String };

// "int", "float" or "string"; nullopt for anything else.
std::optional<PrefKind> prefKindFromName(const std::string& name);
const char* prefKindName(PrefKind kind);

// The kind the game keeps under `key`, or nullopt for a key it does not know (a test's own
// key, say), which may hold any kind.
std::optional<PrefKind> savedKind(const std::string& key);

// What is wrong with `value` (as a replay writes it) as the start value of `key` of `kind`,
// or "" when nothing is.
std::string prefLineProblem(PrefKind kind, const std::string& key, const std::string& value);

// What is wrong with `number` as a saved value of `key` ("" when it is in range): every
// number a `pref` line gives passes here. It knows the settings' ranges; the progress keys'
// ranges belong here too, from the game's table of saved ranges.
std::string savedRangeProblem(const std::string& key, double number);

}  // namespace bh
