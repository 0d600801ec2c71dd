/*
 * Reads a line-based script of a game run, plays it on an engine while checking what it expects,
 * and writes such scripts from live input. Text goes through load() and parse() into a Replay; a
 * ReplayRunner sorts its actions, setUp() prepares saved values, services and scene, stepFrame()
 * feeds and runs one frame at a time, and finish() gives the verdict. Failures met while playing
 * gather in failures_ and do not throw. setUp() has to succeed before the first stepFrame(), and
 * finish() belongs after the last. The recorder holds its lines in memory until save() writes them
 * in the form parse() accepts.
 */
#include "app/Replay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ReplayValues.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"
#include "game/Settings.h"

namespace bh {

namespace {

// Carriage returns count as blanks, so a file with CRLF line ends parses like one with LF. A text
// of blanks alone gives an empty string, which parse() skips as a blank line.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits on spaces, keeping "quoted words" together (quotes removed).
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  // `any` says that a word has begun, even an empty one: "" in quotes yields an empty word, while
  // two spaces in a row yield none. Quotes join what they touch, so a"b c"d is the one word ab cd,
  // and an unclosed quote runs to the end of the text.
  bool quoted = false, any = false;
  for (char c : s) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

// On failure *out keeps its old value. The bounds are ints, so a number accepted within them fits
// the cast.
bool parseInt(const std::string& s, int* out, int lo = INT_MIN, int hi = INT_MAX) {
  long long v;
  if (!parseWholeNumber(s, lo, hi, &v)) return false;
  *out = static_cast<int>(v);
  return true;
}

// A frame number (or a count of frames) a replay can name.
bool parseFrame(const std::string& s, int* out) { return parseInt(s, out, 1, Replay::kMostFrames); }
const std::string kFrameRange = " (frames count from 1 to " + std::to_string(Replay::kMostFrames) + ")";

// compare() uses this to decide whether a text is a number, so the whole text must be consumed:
// 12px is refused. The test for an empty string is needed because strtod stops at its terminator
// and would pass it off as 0.
bool parseFloat(const std::string& s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end) return false;
  *out = v;
  return true;
}

std::string unquote(const std::string& s) {
  // The length test keeps a lone quote mark from counting as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

std::string jsonText(const Json& j) {
  // Strings come out bare, since dump() would wrap them in quotes and they would not equal an
  // expected value that unquote() has stripped.
  if (j.is_string()) return j.get<std::string>();
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  if (j.is_null()) return "null";
  return j.dump();
}

}  // namespace

bool Replay::load(const std::string& path, Replay* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot open replay file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(path, ss.str(), out, error);
}

// Everything is collected in a local Replay and moved to *out at the very end, so a failed parse
// leaves *out as it was. The first bad line ends the parse. Lines may come in any order, and a
// repeated single-value line such as `seed` overrides the earlier one, while `at` and `expect`
// lines add up.
bool Replay::parse(const std::string& path, const std::string& text, Replay* out, std::string* error) {
  Replay r;
  r.path = path;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Returns false so that a caller can report and leave in one statement. It holds lineNo by
  // reference and therefore names the line being read at the time of the call.
  auto fail = [&](const std::string& msg) {
    *error = path + ":" + std::to_string(lineNo) + ": " + msg;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    // Comments start with '#' outside quotes.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      // The quote state is updated before the '#' test, so in `at 5 press "Door #2" # note` the
      // first '#' stays in the name and the second starts the comment.
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line = line.substr(0, i);
        break;
      }
    }
    line = trim(line);
    if (line.empty()) continue;
    // The trimmed line is not empty and starts with something other than a blank, so there is at
    // least one word and w[0] exists.
    auto w = words(line);
    const std::string& head = w[0];
    if (head == "version") {
      // The version line is optional: a replay without one is read as version 1, and one that
      // names another version is refused.
      if (w.size() != 2 || w[1] != "1") return fail("unsupported replay version (this build reads version 1)");
    } else if (head == "scene") {
      int n;
      // Negative numbers are refused because a negative sceneIndex means that no scene was named;
      // the test after the loop relies on it.
      if (w.size() != 2 || !parseInt(w[1], &n) || n < 0) return fail("expected: scene BUILD_INDEX");
      r.sceneIndex = n;
    } else if (head == "scene-file") {
      if (w.size() != 2) return fail("expected: scene-file PATH");
      r.sceneFile = w[1];
    } else if (head == "level") {
      int n;
      if (w.size() != 2 || !parseInt(w[1], &n) || n < 0 || n > 4) return fail("expected: level 0..4");
      r.startLevel = n;
    } else if (head == "seed") {
      long long seed;
      if (w.size() != 2 || !parseWholeNumber(w[1], 0, LLONG_MAX, &seed))
        return fail("expected: seed NUMBER (a whole number from 0)");
      r.seed = static_cast<uint64_t>(seed);
    } else if (head == "frames") {
      int n;
      if (w.size() != 2 || !parseFrame(w[1], &n)) return fail("expected: frames COUNT" + kFrameRange);
      r.frames = n;
    } else if (head == "ads") {
      // Any `ads` line asks for the scripted service. A `load` and a `fail` line set different
      // fields, so a replay may hold both.
      r.ads.fake = true;
      int n;
      if (w.size() == 3 && w[1] == "load" && parseFrame(w[2], &n)) {
        r.ads.loadFrames = n;
      } else if (w.size() == 3 && w[1] == "fail") {
        r.ads.fail = true;
        r.ads.message = w[2];
      } else {
        return fail("expected: ads load FRAMES | ads fail \"MESSAGE\"");
      }
    } else if (head == "review") {
      r.review.fake = true;
      int n;
      if (w.size() >= 2 && w.size() <= 3 && w[1] == "ok") {
        // The frame count is optional; without it the review keeps its default number of frames.
        if (w.size() == 3 && !parseFrame(w[2], &n)) return fail("review ok needs a frame count" + kFrameRange);
        if (w.size() == 3) r.review.frames = n;
      } else if (w.size() == 3 && w[1] == "error" && (w[2] == "NotAvailable" || w[2] == "Failed")) {
        r.review.error = w[2] == "Failed" ? ReviewError::Failed : ReviewError::NotAvailable;
      } else {
        return fail("expected: review ok [FRAMES] | review error NotAvailable|Failed");
      }
    } else if (head == "pref") {
      if (w.size() != 4) return fail("expected: pref int|float|string KEY VALUE");
      const std::optional<PrefKind> kind = prefKindFromName(w[1]);
      if (!kind) return fail("pref type must be int, float or string");
      if (std::string why = prefLineProblem(*kind, w[2], w[3]); !why.empty()) return fail(why);
      // Values stay as text here, sorted by kind, and setUp() converts them. A key given twice
      // within a kind keeps the later value.
      auto& values = *kind == PrefKind::Int ? r.prefInts : *kind == PrefKind::Float ? r.prefFloats : r.prefStrings;
      values[w[2]] = w[3];
    } else if (head == "at") {
      ReplayAction a;
      a.line = lineNo;
      // The three-word minimum makes the verb at w[2] readable; the branches below check their own
      // exact counts.
      if (w.size() < 3 || !parseFrame(w[1], &a.frame)) return fail("expected: at FRAME ACTION ..." + kFrameRange);
      const std::string& verb = w[2];
      if (verb == "keydown" || verb == "keyup" || verb == "hold") {
        if (w.size() < 4) return fail(verb + " needs a key name");
        a.key = keyFromName(w[3]);
        if (a.key == Key::Count) return fail("unknown key \"" + w[3] + "\"");
        if (verb == "hold") {
          int n;
          if (w.size() != 5 || !parseFrame(w[4], &n)) return fail("expected: at FRAME hold KEY FRAMES" + kFrameRange);
          // Written as a subtraction so that the sum cannot overflow an int. The frame has already
          // passed parseFrame(), so the difference is never negative.
          if (n > kMostFrames - a.frame) return fail("the hold ends after the last frame a replay can name" + kFrameRange);
          // A hold becomes two actions: `at 10 hold KEY 5` stores a key down at frame 10 here,
          // then turns the same action into a key up at frame 15, which the shared push_back after
          // the verbs stores.
          a.kind = ReplayAction::Kind::KeyDown;
          r.actions.push_back(a);
          a.kind = ReplayAction::Kind::KeyUp;
          a.frame += n;
        } else {
          a.kind = verb == "keydown" ? ReplayAction::Kind::KeyDown : ReplayAction::Kind::KeyUp;
        }
      } else if (verb == "press" || verb == "release" || verb == "tap") {
        if (w.size() != 4) return fail(verb + " needs one button object name");
        a.target = w[3];
        a.kind = verb == "press" ? ReplayAction::Kind::Press
                 : verb == "release" ? ReplayAction::Kind::Release : ReplayAction::Kind::Tap;
      } else if (verb == "call") {
        // Here the dot alone is checked. Whether the class and operation exist is found out when
        // the call is made, and a miss is then a failure of the run, not of the parse.
        if (w.size() != 4 || w[3].find('.') == std::string::npos) return fail("expected: at FRAME call Class.operation");
        a.kind = ReplayAction::Kind::Call;
        a.target = w[3];
      } else if (verb == "pointer") {
        double x, y;
        int id;
        if (w.size() != 7 || !parseInt(w[4], &id) || !parseFiniteNumber(w[5], &x) || !parseFiniteNumber(w[6], &y))
          return fail("expected: at FRAME pointer down|move|up ID X Y");
        a.kind = ReplayAction::Kind::Pointer;
        PointerEvent::Kind k;
        if (w[3] == "down") k = PointerEvent::Kind::Down;
        else if (w[3] == "move") k = PointerEvent::Kind::Move;
        else if (w[3] == "up") k = PointerEvent::Kind::Up;
        else return fail("pointer event must be down, move or up");
        a.pointer = {k, id, Vec2(static_cast<float>(x), static_cast<float>(y))};
      } else if (verb == "pad") {
        // at F pad ID added|removed; at F pad ID down|up BUTTON; at F pad ID axis AXIS VALUE
        int id;
        // Five words are the shortest form, which makes w[4] readable; the forms below then demand
        // their exact length, so a surplus word is an error.
        if (w.size() < 5 || !parseInt(w[3], &id))
          return fail("expected: at FRAME pad ID added|removed, pad ID down|up BUTTON or pad ID axis AXIS VALUE");
        a.kind = ReplayAction::Kind::Pad;
        a.pad.pad = id;
        const std::string& what = w[4];
        if ((what == "added" || what == "removed") && w.size() == 5) {
          a.pad.kind = what == "added" ? PadEvent::Kind::Added : PadEvent::Kind::Removed;
        } else if ((what == "down" || what == "up") && w.size() == 6) {
          a.pad.kind = what == "down" ? PadEvent::Kind::ButtonDown : PadEvent::Kind::ButtonUp;
          a.pad.button = padButtonFromName(w[5]);
          if (a.pad.button == PadButton::Count)
            return fail("unknown gamepad button \"" + w[5] + "\" (A B X Y Back Start DpadUp DpadDown DpadLeft DpadRight)");
        } else if (what == "axis" && w.size() == 7) {
          double v;
          a.pad.kind = PadEvent::Kind::Axis;
          a.pad.axis = padAxisFromName(w[5]);
          if (a.pad.axis == PadAxis::Count) return fail("unknown gamepad axis \"" + w[5] + "\" (LeftX LeftY)");
          if (!parseFiniteNumber(w[6], &v) || v < -1 || v > 1) return fail("a gamepad axis value goes from -1 to 1");
          a.pad.value = static_cast<float>(v);
        } else {
          return fail("expected: at FRAME pad ID added|removed, pad ID down|up BUTTON or pad ID axis AXIS VALUE");
        }
      } else if (verb == "screen") {
        if (w.size() != 5 || !parseInt(w[3], &a.width) || !parseInt(w[4], &a.height) || a.width < 1 || a.height < 1)
          return fail("expected: at FRAME screen WIDTH HEIGHT");
        a.kind = ReplayAction::Kind::Screen;
      } else {
        return fail("unknown action \"" + verb + "\"");
      }
      r.actions.push_back(a);
    } else if (head == "expect") {
      ReplayExpectation e;
      e.line = lineNo;
      e.text = line;
      // Works on the line's text and not on the split words, because words() drops quotes that the
      // subject and value still need. The 6 skips the word expect.
      std::string rest = trim(line.substr(6));
      // The first colon ends the time part, so later colons belong to the condition, as in `expect
      // at 5: notice == "a: b"`.
      size_t colon = rest.find(':');
      if (colon == std::string::npos)
        return fail("expected: expect at N: ... | expect by N: ... | expect from A to B: ... | expect end: ...");
      auto when = words(rest.substr(0, colon));
      if (when.size() == 1 && when[0] == "end") {
        e.when = ReplayExpectation::When::End;
      } else if (when.size() == 2 && (when[0] == "at" || when[0] == "by") && parseFrame(when[1], &e.frame)) {
        e.when = when[0] == "at" ? ReplayExpectation::When::At : ReplayExpectation::When::By;
      } else if (when.size() == 4 && when[0] == "from" && when[2] == "to" && parseFrame(when[1], &e.from) &&
                 parseFrame(when[3], &e.frame) && e.frame >= e.from) {
        e.when = ReplayExpectation::When::Between;
      } else {
        return fail("expected \"at FRAME:\", \"by FRAME:\", \"from FIRST to LAST:\" or \"end:\" after expect" + kFrameRange);
      }
      std::string cond = trim(rest.substr(colon + 1));
      // Two-character operators must come before their one-character beginnings. For `frame <= 9`
      // the entry <= matches first; with < tried earlier, the operator would be < and the value
      // would read `= 9`.
      static const char* ops[] = {"==", "!=", "<=", ">=", "<", ">"};
      size_t best = std::string::npos;
      std::string bestOp;
      bool q = false;
      // The leftmost operator outside quotes splits the condition, so an object name that contains
      // one of these signs has to be quoted.
      for (size_t i = 0; i < cond.size() && best == std::string::npos; ++i) {
        if (cond[i] == '"') q = !q;
        if (q) continue;
        for (const char* op : ops) {
          if (cond.compare(i, std::char_traits<char>::length(op), op) == 0) {
            best = i;
            bestOp = op;
            break;
          }
        }
      }
      if (best == std::string::npos) return fail("expectation needs a comparison (==, !=, <, <=, >, >=)");
      e.subject = trim(cond.substr(0, best));
      e.op = bestOp;
      // The value may be empty, which lets `notice ==` ask for no notice; the subject may not.
      e.value = unquote(trim(cond.substr(best + bestOp.size())));
      if (e.subject.empty()) return fail("expectation has nothing to compare");
      r.expectations.push_back(e);
    } else {
      return fail("unknown line \"" + head + "\"");
    }
  }
  if (r.sceneIndex < 0 && r.sceneFile.empty()) {
    lineNo = 0;
    return fail("a replay must name its scene (scene N or scene-file PATH)");
  }
  *out = std::move(r);
  return true;
}

int Replay::length() const {
  // A `frames` line decides the length even when actions or expectations lie beyond it.
  if (frames > 0) return frames;
  int last = 0;
  for (const auto& a : actions) last = std::max(last, a.frame);
  for (const auto& e : expectations)
    if (e.when != ReplayExpectation::When::End) last = std::max(last, e.frame);
  // One frame more than the last one named: with a tap at frame 120 as the last entry the length
  // is 121, which leaves a frame for the tap's release. A replay with nothing but `end`
  // expectations lasts one frame.
  return last + 1;
}

ReplayRunner::ReplayRunner(Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {
  // stepFrame() walks the actions with one index that never goes back, so they must be in frame
  // order; the key up of a hold, for one, is stored ahead of earlier actions. The sort is stable
  // because actions of the same frame have to keep the order of their lines.
  std::stable_sort(replay_.actions.begin(), replay_.actions.end(),
                   [](const ReplayAction& a, const ReplayAction& b) { return a.frame < b.frame; });
}

// Prepares the engine in an order that matters: saved values, then the settings applied from them,
// the seed and the scripted services, and the scene last, so that whatever the scene does while
// loading already meets this replay's state.
bool ReplayRunner::setUp(std::string* error) {
  Prefs& p = engine_.prefs();
  {
    // The batch lives until the closing brace of this block, so the progress and settings written
    // below belong to it, and it is over before applySettings() runs.
    auto saving = p.batch();  // the replay's start progress lands whole
    // Tests whether a level was given, not whether it is zero: `level 0` is a start point like the
    // others and takes this branch. Without the line, the start point in the save is left alone.
    if (replay_.startLevel) {
      // The menu and a scene file named by path have no level number: only the start point.
      if (replay_.sceneIndex >= 1) LevelAddress::of(replay_.sceneIndex, *replay_.startLevel).save(p);
      else p.setInt(LevelAddress::kStartPointKey, *replay_.startLevel);
      // Entered at its start, as from the menu: a checkpoint left in the save is not this run's
      // (a `pref` line below may still give one).
      SavedCheckpoint::forget(p);
    }
    // The replay's own settings: those it recorded, the defaults for the rest (assists off,
    // the default keys), never the player's. They live in memory only: a replay played on the
    // player's save (--save) leaves the player's settings as they were. Progress a `pref`
    // line starts with (coins banked before) is the run's progress and lands in the save:
    // kept back, it would tear the flag's batch in two on the disk (its coins in memory, its
    // level in the file).
    for (const char* key : replaySettingKeys()) p.keepInMemory(key);
    p.keepInMemory(setting::keyMap);
    // A `pref` line may name a setting that is not among replaySettingKeys(); it is marked here
    // too. Keys that findSetting() does not know are left to reach the save as progress.
    for (const auto* values : {&replay_.prefInts, &replay_.prefFloats, &replay_.prefStrings})
      for (const auto& [key, value] : *values)
        if (findSetting(key)) p.keepInMemory(key);
    // Defaults are written first and the replay's own `pref` lines over them below. The other way
    // round, the defaults would wipe out what was recorded.
    for (const char* key : replaySettingKeys()) {
      // The pointer is dereferenced directly, so a key added to replaySettingKeys() must also be
      // one that findSetting() knows.
      const Setting& s = *findSetting(key);
      if (s.kind == Setting::Kind::toggle) p.setInt(key, static_cast<int>(s.fallback));
      else p.setFloat(key, s.fallback);
    }
    saveKeyMap(p, KeyMap::defaults());
    // atoi and atof report no errors; bad values have to be caught earlier, which parse() does by
    // asking prefLineProblem() about each `pref` line.
    for (const auto& [k, v] : replay_.prefInts) p.setInt(k, std::atoi(v.c_str()));
    for (const auto& [k, v] : replay_.prefFloats) p.setFloat(k, static_cast<float>(std::atof(v.c_str())));
    for (const auto& [k, v] : replay_.prefStrings) p.setString(k, v);
  }
  applySettings(engine_);
  // The test is for a given seed, so `seed 0` seeds the generator as well. Without a seed line the
  // generator is left as it is.
  if (replay_.seed) engine_.random().seed(*replay_.seed);
  if (replay_.ads.fake) {
    auto ads = std::make_unique<FakeAdService>();
    ads->failLoad = replay_.ads.fail;
    ads->failMessage = replay_.ads.message;
    ads->loadFrames = replay_.ads.loadFrames;
    // read() later recognises this service by its type, so `expect` lines about ads work just when
    // the replay has an `ads` line.
    engine_.setAdService(std::move(ads));
  }
  if (replay_.review.fake) {
    auto review = std::make_unique<FakeReviewService>();
    review->requestError = replay_.review.error;
    // One count from the replay serves both the request and the launch.
    review->requestFrames = review->launchFrames = replay_.review.frames;
    engine_.setReviewService(std::move(review));
  }
  std::string err;
  // If a replay names both a scene file and a scene number, the file wins.
  bool ok = replay_.sceneFile.empty() ? engine_.loadScene(replay_.sceneIndex, &err)
                                      : engine_.loadSceneFile(replay_.sceneFile, &err);
  if (!ok) {
    *error = replay_.path + ": cannot start its scene: " + err;
    return false;
  }
  return true;
}

void ReplayRunner::stepFrame() {
  // Raised before anything is looked up, so the actions and the expectations below agree on the
  // number of the frame being run.
  ++frame_;
  // Keys, pointers and the screen size are queued for the start of the frame; button presses
  // and calls wait for the moment the frame's pointer events reach the interface, so that a
  // scripted press lands exactly where a finger's would.
  std::vector<ReplayAction> scripted;
  // Takes the releases left by the last frame's taps and empties releases_ in the same step,
  // because pressAndCall() fills it again during this frame. They go in ahead of this frame's own
  // presses, so a button tapped on two frames in a row is let go before it is pressed again.
  scripted.swap(releases_);
  while (nextAction_ < replay_.actions.size() && replay_.actions[nextAction_].frame <= frame_) {
    const ReplayAction& a = replay_.actions[nextAction_++];
    if (a.frame < frame_) continue;  // actions are sorted when run; late ones are skipped
    switch (a.kind) {
      case ReplayAction::Kind::KeyDown: engine_.input().queueKey(a.key, true); break;
      case ReplayAction::Kind::KeyUp: engine_.input().queueKey(a.key, false); break;
      case ReplayAction::Kind::Pointer: engine_.input().queuePointer(a.pointer.kind, a.pointer.id, a.pointer.position); break;
      case ReplayAction::Kind::Screen: engine_.setScreenSize(Vec2(float(a.width), float(a.height))); break;
      case ReplayAction::Kind::Pad: engine_.input().queuePad(a.pad); break;
      // Press, Release, Tap and Call end up here, the kinds that pressAndCall() handles.
      default: scripted.push_back(a); break;
    }
  }
  // The callback holds `scripted` by reference, so it must not outlive this call; it is cleared
  // right after the frame has run.
  if (!scripted.empty()) engine_.onScriptedInput = [this, &scripted] { pressAndCall(scripted); };
  engine_.runFrame();
  engine_.onScriptedInput = nullptr;
  if (!engine_.sceneError().empty()) {
    // A scene error ends the run: the frame counter jumps to the replay's length, and this frame's
    // expectations are not checked against a broken scene.
    failures_.push_back(replay_.path + ": frame " + std::to_string(frame_) + ": " + engine_.sceneError());
    frame_ = replay_.length();
    return;
  }
  for (auto& e : replay_.expectations) {
    // An `at` expectation has one chance, so a miss is recorded at once. `by` and `from ... to`
    // are tried on the frames of their span until they hold; their misses stay silent here, and
    // finish() reports those that were never met.
    if (e.when == ReplayExpectation::When::At && e.frame == frame_) check(e, true);
    if (e.when == ReplayExpectation::When::By && !e.met && frame_ <= e.frame) check(e, false);
    if (e.when == ReplayExpectation::When::Between && !e.met && frame_ >= e.from && frame_ <= e.frame) check(e, false);
  }
}

void ReplayRunner::pressAndCall(const std::vector<ReplayAction>& actions) {
  for (const ReplayAction& a : actions) {
    // Fetched again for each action, since the one before may have pressed a button that changed
    // the scene.
    Scene* scene = engine_.scene();
    std::string where = replay_.path + ":" + std::to_string(a.line) + ": ";
    if (a.kind == ReplayAction::Kind::Call) {
      // The same resolution as a button binding ("Class.op" or "Object/Class.op").
      if (!scene || !callBinding(*scene, a.target))
        failures_.push_back(where + "cannot call " + a.target + " at frame " + std::to_string(frame_));
      continue;
    }
    // The last argument is true for a press and for a tap, false for a release.
    if (!scene || !pressButton(*scene, a.target, a.kind != ReplayAction::Kind::Release)) {
      // A tap's button may have changed the scene: its release then has nothing to do.
      if (!a.fromTap)
        failures_.push_back(where + "no active button \"" + a.target + "\" at frame " + std::to_string(frame_));
    } else if (a.kind == ReplayAction::Kind::Tap) {
      // A tap at frame 40 presses now and releases in frame 41. The release goes to releases_ and
      // not into the sorted actions, and as its kind is Release it does not queue another one.
      ReplayAction up = a;
      up.kind = ReplayAction::Kind::Release;
      up.fromTap = true;
      up.frame = frame_ + 1;
      releases_.push_back(up);
    }
  }
}

bool ReplayRunner::run() {
  while (!finished()) stepFrame();
  // Failures do not cut the loop short, so one run reports all the expectations that went wrong,
  // apart from the early end after a scene error.
  return finish();
}

// Checks the `end` expectations against the state the last frame left and turns unmet `by` and
// `from ... to` ones into failures. Each call adds its failures again, so it is meant to be called
// once. The result also covers what went wrong during the frames.
bool ReplayRunner::finish() {
  for (auto& e : replay_.expectations) {
    if (e.when == ReplayExpectation::When::End) check(e, true);
    if ((e.when == ReplayExpectation::When::By || e.when == ReplayExpectation::When::Between) && !e.met) {
      std::string err;
      // Read again just for the message, which shows the value at the end of the run, or the
      // reason why there is none.
      auto v = read(engine_, e.subject, &err);
      std::string span = e.when == ReplayExpectation::When::By
                             ? "by frame " + std::to_string(e.frame)
                             : "from frame " + std::to_string(e.from) + " to " + std::to_string(e.frame);
      failures_.push_back(replay_.path + ":" + std::to_string(e.line) + ": never held " + span + ": " + e.text +
                          " (now " + (v ? *v : err) + ")");
    }
  }
  return failures_.empty();
}

void ReplayRunner::check(ReplayExpectation& e, bool final) {
  std::string err;
  auto v = read(engine_, e.subject, &err);
  // A subject that cannot be read never holds, whatever the operator: `Door.x != 1` fails too when
  // there is no Door, and the read error takes the place of the actual value in the message.
  bool ok = v && compare(*v, e.op, e.value);
  if (ok) {
    e.met = true;
    return;
  }
  if (final) {
    failures_.push_back(replay_.path + ":" + std::to_string(e.line) + ": failed at frame " + std::to_string(frame_) +
                        ": " + e.text + " (actual " + (v ? *v : err) + ")");
  }
}

// Turns a subject into text for compare(). Fixed words such as scene, frame or pref are tried
// first and need no scene object; then come classes, objects and an object's components. Failure
// gives nullopt with the reason in *error.
std::optional<std::string> ReplayRunner::read(Engine& engine, const std::string& subject, std::string* error) {
  auto w = words(subject);
  if (w.empty()) {
    *error = "empty subject";
    return std::nullopt;
  }
  // With no scene loaded this reads -1 and is not an error.
  if (w[0] == "scene" && w.size() == 1) return std::to_string(engine.scene() ? engine.scene()->buildIndex() : -1);
  if (w[0] == "frame" && w.size() == 1) return std::to_string(engine.time().frameCount);
  if (w[0] == "timeScale" && w.size() == 1) return Json(engine.time().timeScale).dump();
  if (w[0] == "pref" && w.size() == 3) {
    if (w[1] == "int") return std::to_string(engine.prefs().getInt(w[2]));
    if (w[1] == "float") return Json(engine.prefs().getFloat(w[2])).dump();
    if (w[1] == "string") return engine.prefs().getString(w[2]);
  }
  if (w[0] == "log" && w.size() == 2) return std::to_string(engine.log().written(w[1]));
  if (w[0] == "sound" && w.size() == 2) return std::to_string(engine.audio().played(w[1]));
  if (w[0] == "notice" && w.size() == 1) return engine.notice();
  if (w[0] == "ads" && w.size() == 2) {
    auto* fake = dynamic_cast<FakeAdService*>(&engine.ads());
    if (!fake) {
      *error = "ads are read from the scripted service: add an \"ads load N\" or \"ads fail\" line";
      return std::nullopt;
    }
    int loads = 0;
    // Adds up the loads of the ads created so far, not just those of the latest one.
    for (const auto& c : fake->created) loads += c->loads;
    if (w[1] == "shown") return std::to_string(fake->totalShows());
    if (w[1] == "created") return std::to_string(fake->created.size());
    if (w[1] == "loads") return std::to_string(loads);
    *error = "ads has shown, created and loads, not " + w[1];
    return std::nullopt;
  }
  if (w[0] == "review" && w.size() == 2) {
    auto* fake = dynamic_cast<FakeReviewService*>(&engine.review());
    if (!fake) {
      *error = "the review is read from the scripted service: add a \"review ok\" or \"review error\" line";
      return std::nullopt;
    }
    if (w[1] == "requests") return std::to_string(fake->requests);
    if (w[1] == "launches") return std::to_string(fake->launches);
    *error = "review has requests and launches, not " + w[1];
    return std::nullopt;
  }
  Scene* scene = engine.scene();
  if (!scene) {
    *error = "no scene";
    return std::nullopt;
  }
  // OBJECT.prop, OBJECT.Class.field or Class.field (the single live component).
  std::string s = subject;
  // Takes the quotes off a leading object name, so `"Big Door".x` becomes `Big Door.x` and splits
  // at its dot like an unquoted subject.
  if (s.size() > 1 && s[0] == '"') {
    auto close = s.find('"', 1);
    if (close != std::string::npos) s = s.substr(1, close - 1) + s.substr(close + 1);
  }
  auto last = s.rfind('.');
  if (last == std::string::npos) {
    *error = "cannot read \"" + subject + "\"";
    return std::nullopt;
  }
  // Splits at the last dot, so the head may itself contain dots: `Door.Hinge.angle` gives the head
  // Door.Hinge and the field angle.
  std::string head = s.substr(0, last), field = s.substr(last + 1);
  // Reads through the class's field table, so a field must be registered there to be usable in an
  // `expect` line.
  auto readField = [&](Component* c) -> std::optional<std::string> {
    const FieldInfo* f = c->classInfo().field(field);
    if (!f) {
      *error = c->classInfo().name + " has no field " + field;
      return std::nullopt;
    }
    return jsonText(f->write(c));
  };
  if (field == "present") {
    // An object of that name (or path), or a live component of that class: the one subject
    // that reads "false" instead of failing when there is none.
    if (scene->find(head)) return "true";
    if (Registry::instance().find(head)) return scene->findObjectOfType(head) ? "true" : "false";
    return "false";
  }
  // A registered class name goes before an object of the same name: with no live component of that
  // class the read fails here and does not go on to look for an object.
  if (Registry::instance().find(head)) {
    if (Component* c = scene->findObjectOfType(head)) return readField(c);
    *error = "no live " + head;
    return std::nullopt;
  }
  // Once an object matches the whole head, an unknown property is an error; the OBJECT.Class.field
  // form below is tried just when no object bears the full name.
  if (GameObject* o = scene->find(head)) {
    Vec3 p = o->transform().position();
    Vec3 e = o->transform().eulerAngles();
    if (field == "x") return Json(p.x).dump();
    if (field == "y") return Json(p.y).dump();
    if (field == "z") return Json(p.z).dump();
    if (field == "active") return o->activeInHierarchy() ? "true" : "false";
    if (field == "layer") return std::to_string(o->layer());
    if (field == "rx") return Json(e.x).dump();
    if (field == "ry") return Json(e.y).dump();
    if (field == "rz" || field == "rotation") return Json(e.z).dump();
    if (field == "facing") {
      // As drawn: a mirrored chain ((0, 180, 0)) or a flipped sprite faces left.
      auto* sr = o->getComponent<SpriteRenderer>();
      // The sprite's drawn direction is preferred because it also covers a flip; an object with no
      // sprite is judged by its transform alone.
      bool left = sr ? sr->drawnFlippedX() : o->transform().isMirrored();
      return left ? "left" : "right";
    }
    if (field == "vx" || field == "vy") {
      auto* body = o->getComponent<Rigidbody2D>();
      if (!body) {
        *error = "object " + o->name() + " has no Rigidbody2D";
        return std::nullopt;
      }
      Vec2 v = body->velocity();
      return Json(field == "vx" ? v.x : v.y).dump();
    }
    *error = "objects have x, y, z, rotation, rx, ry, rz, facing, vx, vy, active, layer and present, not " + field;
    return std::nullopt;
  }
  // For `Door.Hinge.angle` the head Door.Hinge is cut once more, into the object Door and its
  // component Hinge. If there is no such object, the general error at the end applies.
  auto mid = head.rfind('.');
  if (mid != std::string::npos) {
    if (GameObject* o = scene->find(head.substr(0, mid))) {
      std::string cls = head.substr(mid + 1);
      if (Component* c = o->getComponent(cls)) return readField(c);
      *error = "object " + o->name() + " has no " + cls;
      return std::nullopt;
    }
  }
  *error = "no object or class \"" + head + "\"";
  return std::nullopt;
}

// Compares as numbers when both texts are numbers from end to end, otherwise as text, where == and
// != alone have a meaning and an ordering is false.
bool ReplayRunner::compare(const std::string& actual, const std::string& op, const std::string& expected) {
  double a, b;
  if (parseFloat(actual, &a) && parseFloat(expected, &b)) {
    // The tolerance widens ==, <= and >=, while < and > stay strict. With an actual 1.00005 and an
    // expected 1, both == and > therefore hold.
    const double eps = 1e-4;
    if (op == "==") return std::fabs(a - b) <= eps;
    if (op == "!=") return std::fabs(a - b) > eps;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b + eps;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b - eps;
    return false;
  }
  if (op == "==") return actual == expected;
  if (op == "!=") return actual != expected;
  return false;
}

// Collects the head of the replay in memory; nothing reaches the disk before save(). The screen
// size is an action of frame 1, so playback sets it before that frame runs.
ReplayRecorder::ReplayRecorder(std::string path, int sceneIndex, int startLevel, uint64_t seed, int width, int height)
    : path_(std::move(path)) {
  lines_.push_back("# Recorded by brickhop --record");
  lines_.push_back("version 1");
  lines_.push_back("scene " + std::to_string(sceneIndex));
  // A negative start level means there is none to record, and parse() would refuse such a number.
  if (startLevel >= 0) lines_.push_back("level " + std::to_string(startLevel));
  lines_.push_back("seed " + std::to_string(seed));
  lines_.push_back("at 1 screen " + std::to_string(width) + " " + std::to_string(height));
}

// Writes the settings in force as `pref` lines, with the same split as setUp(): toggles as int 0
// or 1, the others as float. Playback lays them over the defaults.
void ReplayRecorder::recordSettings(const Prefs& prefs) {
  for (const char* key : replaySettingKeys()) {
    const Setting& s = *findSetting(key);
    const float v = settingValue(prefs, s);
    if (s.kind == Setting::Kind::toggle)
      lines_.push_back(std::string("pref int ") + key + " " + std::to_string(v >= 0.5f ? 1 : 0));
    else
      lines_.push_back(std::string("pref float ") + key + " " + Json(v).dump());
  }
  // The value is written without quotes, and parse() wants exactly four words on a `pref` line, so
  // format() must give a single non-empty word without '#'.
  lines_.push_back(std::string("pref string ") + setting::keyMap + " " + savedKeyMap(prefs).format());
}

// Events are written in the order given, and the runner's stable sort keeps that order within a
// frame. Names are written as keyName() and its pad counterparts spell them, so the parser's
// lookups must accept the same spelling.
void ReplayRecorder::record(int frame, const std::vector<InputEvent>& events) {
  for (const auto& e : events) {
    std::string at = "at " + std::to_string(frame) + " ";
    switch (e.kind) {
      case InputEvent::Kind::KeyDown: lines_.push_back(at + "keydown " + keyName(e.key)); break;
      case InputEvent::Kind::KeyUp: lines_.push_back(at + "keyup " + keyName(e.key)); break;
      case InputEvent::Kind::Pointer: {
        const char* k = e.pointer.kind == PointerEvent::Kind::Down ? "down"
                        : e.pointer.kind == PointerEvent::Kind::Up ? "up" : "move";
        char buf[96];
        // Positions are rounded to one decimal, so playback may be up to 0.05 off the recorded
        // point.
        std::snprintf(buf, sizeof buf, "pointer %s %d %.1f %.1f", k, e.pointer.id, e.pointer.position.x, e.pointer.position.y);
        lines_.push_back(at + buf);
        break;
      }
      case InputEvent::Kind::Pad: {
        const PadEvent& p = e.pad;
        std::string line = at + "pad " + std::to_string(p.pad) + " ";
        switch (p.kind) {
          case PadEvent::Kind::Added: line += "added"; break;
          case PadEvent::Kind::Removed: line += "removed"; break;
          case PadEvent::Kind::ButtonDown: line += std::string("down ") + padButtonName(p.button); break;
          case PadEvent::Kind::ButtonUp: line += std::string("up ") + padButtonName(p.button); break;
          case PadEvent::Kind::Axis: {
            char buf[48];
            // Four decimals keep a value between -1 and 1 inside that range, which parse() insists
            // on.
            std::snprintf(buf, sizeof buf, "axis %s %.4f", padAxisName(p.axis), p.value);
            line += buf;
            break;
          }
        }
        lines_.push_back(line);
        break;
      }
    }
  }
}

void ReplayRecorder::screen(int frame, int width, int height) {
  lines_.push_back("at " + std::to_string(frame) + " screen " + std::to_string(width) + " " + std::to_string(height));
}

// Leaves lines_ unchanged and adds the closing lines to the file alone, so it can be called again
// later in the run with a higher last frame.
bool ReplayRecorder::save(int lastFrame, std::string* error) const {
  // Written to a temporary file first, so a crash never leaves half a replay behind.
  std::string tmp = path_ + ".tmp";
  {
    std::ofstream out(tmp);
    if (!out) {
      *error = "cannot write " + tmp;
      return false;
    }
    // The block around the stream matters: its end flushes and closes the temporary file before
    // the rename gives it its final name.
    for (const auto& l : lines_) out << l << "\n";
    // At least 1, because parse() refuses a frame count of 0. The `expect` line after it makes
    // playback confirm that the engine really got that far.
    out << "frames " << std::max(1, lastFrame) << "\n";
    out << "expect end: frame >= " << std::max(1, lastFrame) << "\n";
  }
  // If the rename fails, the finished recording is still there under the temporary name.
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
    *error = "cannot write " + path_;
    return false;
  }
  return true;
}

}  // namespace bh
