#pragma once
// Replay files (".replay"): a plain text script that names the scene and start level, feeds
// timed input into the engine and checks expectations. docs/replays.md gives the format.
// The same format is written by `--record` from a windowed session.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Services.h"

namespace bh {

class Engine;
class Prefs;

struct ReplayAction {
  enum class Kind { KeyDown, KeyUp, Pointer, Press, Release, Tap, Call, Screen, Pad };
  int frame = 0;
  Kind kind = Kind::KeyDown;
  Key key = Key::Count;
  PointerEvent pointer{};
  PadEvent pad{};
  std::string target;  // button object, or "Class.op"
  int width = 0, height = 0;
  int line = 0;
  bool fromTap = false;  // the release half of a tap: the button may be gone with its scene
};

struct ReplayExpectation {
  enum class When { At, By, Between, End };
  When when = When::End;
  int frame = 0;  // at / by / the last frame of between
  int from = 1;   // between: the first frame
  std::string subject;  // what is read: "Hero.x", "Player.isGrounded", "pref int coins", "log coin", "scene"
  std::string op;       // == != < <= > >=
  std::string value;    // as written: a number, true/false or a quoted string
  std::string text;     // the whole line, for messages
  int line = 0;
  bool met = false;
};

struct Replay {
  // The last frame a replay can name: a day of play at 240 frames a second, far beyond any
  // level's replay and far inside an int, so no frame sum a run makes can wrap.
  static constexpr int kMostFrames = 240 * 60 * 60 * 24;
  std::string path;
  int sceneIndex = -1;
  std::string sceneFile;
  std::optional<int> startLevel;  // stored as "currentLevel" (and the level number) before loading
  std::optional<uint64_t> seed;
  std::map<std::string, std::string> prefInts, prefFloats, prefStrings;
  int frames = -1;  // run length; default: the last timed line + 1
  // The scriptable outside services, when the replay picks them ("ads", "review" lines).
  struct Ads {
    bool fake = false;
    bool fail = false;
    std::string message = "no fill";
    int loadFrames = 1;
  } ads;
  struct Review {
    bool fake = false;
    ReviewError error = ReviewError::NoError;
    int frames = 2;  // polls until a request, and then a launch, completes
  } review;
  std::vector<ReplayAction> actions;
  std::vector<ReplayExpectation> expectations;

  // Parses `text`; on error returns false with "FILE:LINE: message" in *error.
  static bool parse(const std::string& path, const std::string& text, Replay* out, std::string* error);
  static bool load(const std::string& path, Replay* out, std::string* error);
  int length() const;
};

// Drives an engine through a replay and checks its expectations.
class ReplayRunner {
 public:
  ReplayRunner(Engine& engine, Replay replay);
  // Stores the replay's preferences and loads its scene; false with a message on error.
  bool setUp(std::string* error);
  // Runs every frame; returns true when all expectations held. Failures are in failures().
  bool run();
  // One frame (for windowed playback): queue the frame's input, run the frame, check.
  void stepFrame();
  bool finished() const { return frame_ >= replay_.length(); }
  int remaining() const { return replay_.length() - frame_; }
  bool finish();  // checks the end expectations and unmet "by" ones
  const std::vector<std::string>& failures() const { return failures_; }
  int frame() const { return frame_; }

  // Evaluates one subject against the current engine state; nullopt with *error if it cannot.
  static std::optional<std::string> read(Engine& engine, const std::string& subject, std::string* error);
  static bool compare(const std::string& actual, const std::string& op, const std::string& expected);

 private:
  void check(ReplayExpectation& e, bool final);
  void pressAndCall(const std::vector<ReplayAction>& actions);
  Engine& engine_;
  Replay replay_;
  int frame_ = 0;
  size_t nextAction_ = 0;
  std::vector<ReplayAction> releases_;  // the release halves of taps, due next frame
  std::vector<std::string> failures_;
};

// Writes a windowed session's input in the replay format.
class ReplayRecorder {
 public:
  ReplayRecorder(std::string path, int sceneIndex, int startLevel, uint64_t seed, int width, int height);
  void record(int frame, const std::vector<InputEvent>& events);
  // The settings the run plays with (the assists, the touch buttons' size, the key map).
  void recordSettings(const Prefs& prefs);
  void screen(int frame, int width, int height);
  bool save(int lastFrame, std::string* error) const;

 private:
  std::string path_;
  std::vector<std::string> lines_;
};

}  // namespace bh
