#pragma once
// The player's settings, kept in the save beside the progress: the two volumes, fullscreen,
// screen shake, the touch buttons' size and opacity, the assists and the key map. Every
// value is checked when read: one of the wrong kind or out of range reads as its default,
// and applySettings says so once (a log line and a notice) without touching the saved value.
#include <string>
#include <vector>

#include "engine/InputActions.h"

namespace bh {

class Engine;
class Prefs;

struct Setting {
  enum class Kind { toggle, level };
  const char* key;    // the saved key
  const char* label;  // as the settings page shows it
  Kind kind;
  float fallback;     // the default
  float min = 0, max = 1, step = 0;  // a level's range and the step of its - and + buttons
};

// Saved keys.
namespace setting {
inline constexpr const char* musicVolume = "musicVolume";
inline constexpr const char* effectsVolume = "effectsVolume";
inline constexpr const char* fullscreen = "fullscreen";
inline constexpr const char* screenShake = "screenShake";
inline constexpr const char* touchButtonSize = "touchButtonSize";
inline constexpr const char* touchButtonOpacity = "touchButtonOpacity";
inline constexpr const char* jumpBuffer = "assistJumpBuffer";
inline constexpr const char* slowSpeed = "assistSlowSpeed";
inline constexpr const char* hideTouch = "assistHideTouch";
inline constexpr const char* keyMap = "keyMap";
}  // namespace setting

// Every setting, in the order the settings page lists them.
const std::vector<Setting>& allSettings();
const Setting* findSetting(const std::string& key);
// The assists, off by default.
const std::vector<const char*>& assistKeys();
// The settings that change what a run's input does (the assists, the touch buttons' size,
// which pointer replays press by place); a replay records them, and the key map, with its
// input and plays with them, whatever the player's own are.
const std::vector<const char*>& replaySettingKeys();

// The value as the game uses it: the saved one when it is sound, otherwise the default. A
// toggle reads 1 (on) or 0. `problem` (optional) gets what is wrong with a saved value.
float settingValue(const Prefs& prefs, const Setting& s, std::string* problem = nullptr);
float settingValue(const Prefs& prefs, const char* key);
bool settingOn(const Prefs& prefs, const char* key);
// A level kept within its range and on its steps; a toggle as 0 or 1.
void saveSetting(Prefs& prefs, const Setting& s, float value);

enum class Assist { jumpBuffer, slowSpeed, hideTouch };
bool assistOn(const Prefs& prefs, Assist a);
// The slow-speed assist's game speed.
constexpr float kSlowGameSpeed = 0.75f;

// The saved key map, or the defaults (with `problem` set) when the saved one is unreadable.
KeyMap savedKeyMap(const Prefs& prefs, std::string* problem = nullptr);
void saveKeyMap(Prefs& prefs, const KeyMap& map);

// Hands every setting to the engine: the volumes, the game speed, the key map, fullscreen.
// With `report`, each unreadable saved value is logged and the player told.
void applySettings(Engine& engine, bool report = false);

}  // namespace bh
