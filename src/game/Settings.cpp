/*
 * Holds the table of settings and turns saved values into ones the game can use. Reads go through
 * settingValue, which looks the key up in the save, checks its type and range against the table
 * row and falls back to the row's default; nothing is written back on a read. saveSetting brings a
 * value into range before storing it, so what it writes passes that check. The key map is stored
 * as text and handled apart from the table. applySettings pushes the values into the engine, so a
 * changed setting reaches the engine's audio, speed, screen or input only when it runs again.
 */
#include "game/Settings.h"

#include <cmath>
#include <variant>

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace bh {

const std::vector<Setting>& allSettings() {
  using K = Setting::Kind;
  // Fields after the kind are default, minimum, maximum and step. Toggles leave out the last
  // three, as their reads accept only 0 or 1.
  static const std::vector<Setting> all = {
      {setting::musicVolume, "MUSIC", K::level, 1.0f, 0.0f, 1.0f, 0.1f},
      {setting::effectsVolume, "EFFECTS", K::level, 1.0f, 0.0f, 1.0f, 0.1f},
      {setting::fullscreen, "FULLSCREEN", K::toggle, 0.0f},
      {setting::screenShake, "SCREEN SHAKE", K::toggle, 1.0f},
      {setting::touchButtonSize, "BUTTON SIZE", K::level, 1.0f, 0.75f, 1.5f, 0.25f},
      {setting::touchButtonOpacity, "BUTTON OPACITY", K::level, 1.0f, 0.25f, 1.0f, 0.25f},
      {setting::jumpBuffer, "JUMP BUFFER", K::toggle, 0.0f},
      {setting::slowSpeed, "SLOW SPEED", K::toggle, 0.0f},
      {setting::hideTouch, "HIDE BUTTONS", K::toggle, 0.0f},
  };
  return all;
}

const Setting* findSetting(const std::string& key) {
  // Compares the text, not the pointers. The result points into the static table, so it stays
  // valid for the whole run.
  for (const auto& s : allSettings())
    if (key == s.key) return &s;
  return nullptr;
}

const std::vector<const char*>& assistKeys() {
  static const std::vector<const char*> keys = {setting::jumpBuffer, setting::slowSpeed, setting::hideTouch};
  return keys;
}

const std::vector<const char*>& replaySettingKeys() {
  static const std::vector<const char*> keys = {setting::jumpBuffer, setting::slowSpeed, setting::hideTouch,
                                                setting::touchButtonSize};
  return keys;
}

namespace {
// Shortens a number for messages: 0.75 comes as "0.750000" and becomes "0.75"; 1 comes as
// "1.000000", loses its zeros down to "1." and then the point. The point also stops the trimming,
// so 10 does not become 1.
std::string show(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

float settingValue(const Prefs& prefs, const Setting& s, std::string* problem) {
  auto it = prefs.values().find(s.key);
  // An absent key is the normal state of a new save, so it reports no problem.
  if (it == prefs.values().end()) return s.fallback;
  const Prefs::Value& v = it->second;
  auto bad = [&](const std::string& what) {
    if (problem) *problem = "\"" + std::string(s.key) + "\" holds " + what + "; using the default " + show(s.fallback);
    return s.fallback;
  };
  if (const auto* str = std::get_if<std::string>(&v)) return bad("the text \"" + *str + "\"");
  if (s.kind == Setting::Kind::toggle) {
    const int* i = std::get_if<int>(&v);
    // A toggle counts only when saved as an int; a float is refused even if it equals 0 or 1. Text
    // was ruled out above, so a float is what remains to be shown.
    if (!i) return bad(show(std::get<float>(v)) + " (0 or 1 expected)");
    if (*i != 0 && *i != 1) return bad(std::to_string(*i) + " (0 or 1 expected)");
    return static_cast<float>(*i);
  }
  const float f = std::holds_alternative<int>(v) ? static_cast<float>(std::get<int>(v)) : std::get<float>(v);
  // The small margin forgives float rounding at the ends of the range, and the value is returned
  // unclamped. The finite test is needed because NaN compares false with both bounds and would
  // pass.
  if (!std::isfinite(f) || f < s.min - 1e-4f || f > s.max + 1e-4f)
    return bad(show(f) + " (from " + show(s.min) + " to " + show(s.max) + " expected)");
  return f;
}

float settingValue(const Prefs& prefs, const char* key) {
  const Setting* s = findSetting(key);
  // A key not in the table reads as 0, so settingOn takes it as off.
  return s ? settingValue(prefs, *s) : 0.0f;
}

bool settingOn(const Prefs& prefs, const char* key) { return settingValue(prefs, key) >= 0.5f; }

void saveSetting(Prefs& prefs, const Setting& s, float value) {
  if (s.kind == Setting::Kind::toggle) {
    prefs.setInt(s.key, value >= 0.5f ? 1 : 0);
    return;
  }
  // Must come before the clamp, which would turn NaN or an infinity into an end of the range
  // instead of the default.
  if (!std::isfinite(value)) value = s.fallback;
  value = std::fmin(s.max, std::fmax(s.min, value));
  // On its steps, so repeated presses land on round values.
  if (s.step > 0) value = s.min + std::round((value - s.min) / s.step) * s.step;
  // Clamped again because rounding to a step can land just above the maximum.
  prefs.setFloat(s.key, std::fmin(s.max, value));
}

bool assistOn(const Prefs& prefs, Assist a) {
  switch (a) {
    case Assist::jumpBuffer: return settingOn(prefs, setting::jumpBuffer);
    case Assist::slowSpeed: return settingOn(prefs, setting::slowSpeed);
    case Assist::hideTouch: return settingOn(prefs, setting::hideTouch);
  }
  return false;
}

KeyMap savedKeyMap(const Prefs& prefs, std::string* problem) {
  auto it = prefs.values().find(setting::keyMap);
  if (it == prefs.values().end()) return KeyMap::defaults();
  const auto* text = std::get_if<std::string>(&it->second);
  KeyMap map;
  std::string why;
  // A failed parse may have touched map, so the fallback below returns fresh defaults rather than
  // map.
  if (!text) why = "is not text";
  else if (KeyMap::parse(*text, &map, &why)) return map;
  if (problem) *problem = "\"" + std::string(setting::keyMap) + "\" " + why + "; using the default keys";
  return KeyMap::defaults();
}

void saveKeyMap(Prefs& prefs, const KeyMap& map) { prefs.setString(setting::keyMap, map.format()); }

void applySettings(Engine& engine, bool report) {
  const Prefs& prefs = engine.prefs();
  std::vector<std::string> problems;
  // Every setting is checked, so each bad one is reported, also those applied elsewhere.
  for (const auto& s : allSettings()) {
    std::string problem;
    settingValue(prefs, s, &problem);
    if (!problem.empty()) problems.push_back(problem);
  }
  // Drops the problem text, since the loop above has already collected it.
  auto value = [&](const char* key) { return settingValue(prefs, key); };
  engine.audio().setGroupVolumes(value(setting::musicVolume), value(setting::effectsVolume));
  engine.time().gameSpeed = value(setting::slowSpeed) >= 0.5f ? kSlowGameSpeed : 1.0f;
  engine.setFullscreenWanted(value(setting::fullscreen) >= 0.5f);
  std::string keyProblem;
  engine.input().setKeyMap(savedKeyMap(prefs, &keyProblem));
  if (!keyProblem.empty()) problems.push_back(keyProblem);
  // Everything has been applied by now; report decides only whether the problems are told. There
  // is one log line per problem but a single notice for them all.
  if (!report || problems.empty()) return;
  for (const auto& p : problems) engine.log().engine("settings: " + p);
  engine.showNotice("A saved setting could not be read; it is back to its default.");
}

}  // namespace bh
