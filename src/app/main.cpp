// brickhop: the game's command line, the windowed frame loop and the headless runner.
#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BrowserRun.h"
#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "app/TiledProject.h"
#include "engine/AssetRoot.h"
#include "engine/Audio.h"
#include "engine/ComponentReference.h"
#include "engine/Engine.h"
#include "engine/LogFile.h"
#include "engine/Prefs.h"
#include "engine/QuietStderr.h"
#include "engine/Registry.h"
#include "engine/SavePath.h"
#include "engine/Scene.h"
#include "engine/SdlAudio.h"
#include "engine/Window.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"
#include "game/SavedRanges.h"
#include "game/Settings.h"

namespace {

struct Options {
  bool headless = false;
  int scene = 0;
  std::string sceneFile;
  int level = -1;
  long frames = -1;
  uint64_t seed = 1;
  std::string replay;
  std::string record;
  std::string screenshot;
  std::string save;
  std::string dumpState;
  bool mute = false;
  bool fullscreen = false;
  bool listComponents = false;
  bool tiledProject = false;
  bool tiledObjectTypes = false;
  bool verbose = false;
  bool sceneGiven = false;
  bool frameStats = false;
  std::string renderer;  // "" = the window's own choice
  int width = 1280, height = 720;
};

const char* kUsage =
    "usage: brickhop [options]\n"
    "  --headless            run without a window or sound, as fast as possible\n"
    "  --scene N             start the scene with build index N (0 = menu)\n"
    "  --scene-file PATH     start any scene file\n"
    "  --level L             start at level L (0-4) of the scene\n"
    "  --frames K            run K frames, then exit\n"
    "  --seed S              seed of the game's random numbers (default 1)\n"
    "  --replay FILE         play FILE (a .replay) and check its expectations\n"
    "  --record FILE         record this session's input into FILE (window only)\n"
    "  --screenshot OUT.png  render --frames N frames (default 60, or the replay's length)\n"
    "                        and save the last picture\n"
    "  --save PATH           keep saved progress in PATH (headless or --replay: in memory\n"
    "                        unless given)\n"
    "  --dump-state FILE     write the state the run ends in (every object's fields) as JSON\n"
    "  --mute                no sound\n"
    "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles)\n"
    "  --size WxH            window size (default 1280x720)\n"
    "  --renderer NAME       software, opengl, opengles2 or auto (default: SDL's first choice,\n"
    "                        or software where OpenGL itself is drawn in software)\n"
    "  --verbose             print the debug log on the terminal too (it is always kept in\n"
    "                        brickhop.log beside the saved progress)\n"
    "  --list-components     print every component class, its fields and operations\n"
    "                        (Markdown: the text of docs/components.md), then exit\n"
    "  --tiled-project       print the Tiled project (assets/brickhop.tiled-project), then exit\n"
    "  --tiled-object-types  print its object types, one per template (assets/brickhop-\n"
    "                        objecttypes.xml), then exit\n"
    "  --frame-stats         print the logic frame times of the run (median, p99, max,\n"
    "                        frames over 4.17 ms), on the wall clock and in the thread's\n"
    "                        CPU time, and, apart from them, the scene loads\n";

// Every bad value gets one line naming the option and what it accepts, and status 2.
bool parseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "brickhop: %s needs %s\n", a.c_str(), what);
        return nullptr;
      }
      return argv[++i];
    };
    // A whole number from lo to hi (hi < 0: no upper end), written in plain digits.
    auto number = [&](const char* what, long lo, long hi, long* out) {
      const char* v = next(what);
      if (!v) return false;
      char* end = nullptr;
      errno = 0;
      long n = std::strtol(v, &end, 10);
      bool digits = *v && (std::isdigit(static_cast<unsigned char>(*v)) || *v == '-');
      if (!digits || *end || errno == ERANGE || n < lo || (hi >= 0 && n > hi)) {
        std::fprintf(stderr, "brickhop: %s needs %s, got \"%s\"\n", a.c_str(), what, v);
        return false;
      }
      *out = n;
      return true;
    };
    long n = 0;
    const char* v = nullptr;
    if (a == "--headless") o->headless = true;
    else if (a == "--mute") o->mute = true;
    else if (a == "--verbose") o->verbose = true;
    else if (a == "--fullscreen") o->fullscreen = true;
    else if (a == "--list-components") o->listComponents = true;
    else if (a == "--tiled-project") o->tiledProject = true;
    else if (a == "--tiled-object-types") o->tiledObjectTypes = true;
    else if (a == "--scene") {
      if (!number("a build index (a whole number from 0; 0 is the menu)", 0, 1 << 30, &n)) return false;
      o->scene = int(n);
      o->sceneGiven = true;
    }
    else if (a == "--level") { if (!number("a level from 0 to 4", 0, 4, &n)) return false; o->level = int(n); }
    else if (a == "--frames") { if (!number("a frame count (a whole number from 0)", 0, -1, &n)) return false; o->frames = n; }
    else if (a == "--seed") { if (!number("a seed (a whole number from 0)", 0, -1, &n)) return false; o->seed = uint64_t(n); }
    else if (a == "--scene-file") { if (!(v = next("a scene file"))) return false; o->sceneFile = v; }
    else if (a == "--replay") { if (!(v = next("a replay file"))) return false; o->replay = v; }
    else if (a == "--record") { if (!(v = next("a file to write"))) return false; o->record = v; }
    else if (a == "--screenshot") { if (!(v = next("a PNG file to write"))) return false; o->screenshot = v; }
    else if (a == "--save") { if (!(v = next("a file for the saved progress"))) return false; o->save = v; }
    else if (a == "--dump-state") { if (!(v = next("a JSON file to write the end state to"))) return false; o->dumpState = v; }
    else if (a == "--frame-stats") o->frameStats = true;
    else if (a == "--renderer") {
      if (!(v = next("a renderer (software, opengl, opengles2 or auto)"))) return false;
      const std::string r = v;
      if (r != "software" && r != "opengl" && r != "opengles2" && r != "auto") {
        std::fprintf(stderr, "brickhop: --renderer needs software, opengl, opengles2 or auto, got \"%s\"\n", v);
        return false;
      }
      o->renderer = r == "auto" ? "" : r;
    }
    else if (a == "--size") {
      const char* what = "WIDTHxHEIGHT, each from 64 to 16384 (1280x720, say)";
      if (!(v = next(what))) return false;
      int w = 0, h = 0;
      char x = 0, rest = 0;
      if (std::sscanf(v, "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || !std::isdigit(static_cast<unsigned char>(*v)) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "brickhop: --size needs %s, got \"%s\"\n", what, v);
        return false;
      }
      o->width = w;
      o->height = h;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "brickhop: unknown option \"%s\" (brickhop --help lists the options)\n", a.c_str());
      return false;
    }
  }
  if (o->headless && (!o->record.empty() || !o->screenshot.empty())) {
    std::fprintf(stderr, "brickhop: --record and --screenshot need the window (drop --headless)\n");
    return false;
  }
  if (o->sceneGiven && !o->sceneFile.empty()) {
    std::fprintf(stderr, "brickhop: --scene and --scene-file both name the scene to start; give one of them\n");
    return false;
  }
  return true;
}

// Checks what only the build can tell: a --scene index it holds.
bool checkAgainstBuild(const Options& o, const bh::Engine& engine) {
  if (!o.sceneGiven || engine.hasScene(o.scene)) return true;
  const int count = static_cast<int>(engine.buildScenes().size());
  std::fprintf(stderr, "brickhop: --scene needs a build index from 0 to %d (the build has %d scenes), got \"%d\"\n",
               count - 1, count, o.scene);
  return false;
}

// The debug log's file: brickhop.log beside the saved progress. A headless run without --save
// keeps its progress in memory and its log on the terminal (--verbose) only.
std::string logPath(const Options& o) {
  std::filesystem::path store = !o.save.empty() ? std::filesystem::path(o.save)
                                : o.headless || !o.replay.empty() ? std::filesystem::path()
                                                : std::filesystem::path(bh::SqlitePrefs::defaultPath());
  if (store.empty()) return "";
  return (store.parent_path() / "brickhop.log").string();
}

bool startScene(bh::Engine& engine, const Options& o, std::string* error) {
  if (o.level >= 0) {
    // A level named on the command line starts at its start, as one chosen from the menu.
    auto saving = engine.prefs().batch();
    if (o.sceneFile.empty() && o.scene >= 1) bh::LevelAddress::of(o.scene, o.level).save(engine.prefs());
    else engine.prefs().setInt(bh::LevelAddress::kStartPointKey, o.level);
    bh::SavedCheckpoint::forget(engine.prefs());
  }
  return o.sceneFile.empty() ? engine.loadScene(o.scene, error) : engine.loadSceneFile(o.sceneFile, error);
}

bool dumpState(bh::Engine& engine, const Options& o) {
  std::string err;
  if (o.dumpState.empty() || bh::writeState(engine, o.dumpState, &err)) return true;
  std::fprintf(stderr, "brickhop: %s\n", err.c_str());
  return false;
}

int runReplay(bh::Engine& engine, const Options& o, bh::Replay replay) {
  bh::ReplayRunner runner(engine, std::move(replay));
  std::string err;
  if (!runner.setUp(&err)) {
    std::fprintf(stderr, "brickhop: %s\n", err.c_str());
    return 2;
  }
  bool ok = runner.run();
  if (!dumpState(engine, o)) ok = false;
  for (const auto& f : runner.failures()) std::fprintf(stderr, "brickhop: replay failed: %s\n", f.c_str());
  std::printf("replay %s: %s after %d frames\n", o.replay.c_str(), ok ? "all expectations held" : "FAILED", runner.frame());
  return ok ? 0 : 1;
}

int runHeadless(bh::Engine& engine, const Options& o) {
  if (!o.replay.empty()) {
    bh::Replay replay;
    std::string err;
    if (!bh::Replay::load(o.replay, &replay, &err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      return 2;
    }
    return runReplay(engine, o, std::move(replay));
  }
  std::string err;
  if (!startScene(engine, o, &err)) {
    std::fprintf(stderr, "brickhop: cannot start scene: %s\n", err.c_str());
    return 1;
  }
  long frames = o.frames < 0 ? 240 : o.frames;
  for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
    engine.runFrame();
    if (!engine.sceneError().empty()) {
      std::fprintf(stderr, "brickhop: frame %ld: %s\n", i + 1, engine.sceneError().c_str());
      return 1;
    }
  }
  std::printf("ran %ld frames; scene %d (%s)\n", frames, engine.scene()->buildIndex(), engine.scene()->name().c_str());
  return dumpState(engine, o) ? 0 : 1;
}

// The windowed run, one step at a time: natively a loop calls step() until it says the run is
// over, in the browser the page's animation frames do (app/BrowserRun.h). finish() is what the
// run does after its loop, in both.
class WindowedRun {
 public:
  WindowedRun(bh::Engine& engine, const Options& o) : engine_(engine), o_(o) {}

  // Opens the window and starts the scene or the replay; false (with status()) when it cannot.
  bool start() {
    bh::WindowConfig wc;
    wc.width = o_.width;
    wc.height = o_.height;
    wc.renderDriver = o_.renderer;
    // --fullscreen, or the saved setting.
    if (o_.fullscreen) engine_.setFullscreenWanted(true);
    wc.fullscreen = engine_.fullscreenWanted();
    // Interactive play waits for the display between pictures instead of spinning; screenshots
    // run as fast as they can.
    wc.vsync = o_.screenshot.empty();
    std::string err;
    window_ = bh::Window::create(wc, &err);
    if (!window_) {
      std::fprintf(stderr, "brickhop: cannot open a window: %s (try --headless)\n", err.c_str());
      status_ = 1;
      return false;
    }
    engine_.setScreenSize(bh::Vec2(float(window_->pixelWidth()), float(window_->pixelHeight())));

    if (!o_.replay.empty()) {
      bh::Replay r;
      if (!bh::Replay::load(o_.replay, &r, &err)) {
        std::fprintf(stderr, "brickhop: %s\n", err.c_str());
        status_ = 2;
        return false;
      }
      replay_ = std::make_unique<bh::ReplayRunner>(engine_, std::move(r));
      if (!replay_->setUp(&err)) {
        std::fprintf(stderr, "brickhop: %s\n", err.c_str());
        status_ = 2;
        return false;
      }
    } else if (!startScene(engine_, o_, &err)) {
      std::fprintf(stderr, "brickhop: cannot start scene: %s\n", err.c_str());
      status_ = 1;
      return false;
    }

    recordedSize_ = engine_.screenSize();
    if (!o_.record.empty()) {
      recorder_ = std::make_unique<bh::ReplayRecorder>(o_.record, engine_.scene()->buildIndex(), o_.level, o_.seed,
                                                       int(recordedSize_.x), int(recordedSize_.y));
      recorder_->recordSettings(engine_.prefs());
      engine_.onInputApplied = [this](const std::vector<bh::InputEvent>& events) {
        int frame = int(engine_.time().frameCount);
        if (engine_.screenSize() != recordedSize_) {
          recordedSize_ = engine_.screenSize();
          recorder_->screen(frame, int(recordedSize_.x), int(recordedSize_.y));
        }
        recorder_->record(frame, events);
      };
    }
    if (o_.screenshot.empty()) {
      // The logic runs 240 frames per second of real time; the window shows the latest frame at
      // the display's refresh rate (FramePacer).
      pacer_ = std::make_unique<bh::FramePacer>(window_->refreshRate(), window_->vsyncOffered());
    }
    return true;
  }

  // One picture's worth of the run; false when the run is over.
  bool step() {
    if (!o_.screenshot.empty()) {
      takeScreenshot();
      return false;
    }
    if (engine_.quitRequested()) return false;
    window_->pollEvents(engine_);
    // F11 and Alt+Enter change the saved setting as the settings page does.
    if (engine_.fullscreenWanted() != bh::settingOn(engine_.prefs(), bh::setting::fullscreen) && !o_.fullscreen)
      bh::saveSetting(engine_.prefs(), *bh::findSetting(bh::setting::fullscreen), engine_.fullscreenWanted() ? 1 : 0);
    for (int due = pacer_->logicFramesDue(); due > 0 && !engine_.quitRequested(); --due) {
      const uint64_t loads = engine_.sceneLoads();
      logicFrame();
      ++ran_;
      if (!engine_.sceneError().empty()) {
        std::fprintf(stderr, "brickhop: %s\n", engine_.sceneError().c_str());
        engine_.quit();
        status_ = 1;
      }
      if (replay_ && replay_->finished()) engine_.quit();
      if (o_.frames >= 0 && ran_ >= o_.frames) engine_.quit();
      if (engine_.sceneLoads() != loads) {
        // The new scene starts on a fresh clock: the load's time is not made up for by a
        // burst of catch-up frames.
        pacer_->restart();
        break;
      }
    }
    window_->present(*engine_.scene());
    if (pacer_->presented()) engine_.log().info(pacer_->describe());
#ifndef __EMSCRIPTEN__
    // In the browser the page's animation callback paces the pictures.
    pacer_->waitForNextPicture();
#endif
    return true;
  }

  // What the run does after its loop: the end state, the replay's verdict, the recording.
  int finish() {
    std::string err;
    if (!dumpState(engine_, o_)) status_ = 1;
    if (replay_) {
      bool ok = replay_->finish();
      for (const auto& f : replay_->failures()) std::fprintf(stderr, "brickhop: replay failed: %s\n", f.c_str());
      if (!ok) status_ = 1;
    }
    if (recorder_) {
      if (!recorder_->save(int(engine_.time().frameCount), &err)) {
        std::fprintf(stderr, "brickhop: %s\n", err.c_str());
        status_ = 1;
      } else {
        std::printf("recorded %s\n", o_.record.c_str());
      }
    }
    return status_;
  }

  int status() const { return status_; }

 private:
  void logicFrame() {
    if (replay_) replay_->stepFrame();
    else engine_.runFrame();
  }

  void takeScreenshot() {
    // Deterministic: exactly N frames (a replay's own length by default), whatever the
    // machine's speed.
    long frames = o_.frames >= 0 ? o_.frames : replay_ ? long(replay_->remaining()) : 60;
    for (long i = 0; i < frames && !engine_.quitRequested(); ++i) {
      window_->pollEvents(engine_);
      logicFrame();
      // Shown now and then, as a slow display would: the pictures must not change the game.
      if (i % 8 == 7) window_->present(*engine_.scene());
    }
    window_->present(*engine_.scene());
    std::string err;
    if (!window_->saveScreenshot(o_.screenshot, &err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      status_ = 1;
    } else {
      std::printf("saved %s after %ld frames (%s renderer)\n", o_.screenshot.c_str(), frames,
                  window_->rendererName().c_str());
    }
  }

  bh::Engine& engine_;
  const Options& o_;
  std::unique_ptr<bh::Window> window_;
  std::unique_ptr<bh::ReplayRunner> replay_;
  std::unique_ptr<bh::ReplayRecorder> recorder_;
  std::unique_ptr<bh::FramePacer> pacer_;
  bh::Vec2 recordedSize_;
  long ran_ = 0;
  int status_ = 0;
};

int runWindowed(bh::Engine& engine, const Options& o) {
  WindowedRun run(engine, o);
  if (!run.start()) return run.status();
  while (run.step()) {
  }
  return run.finish();
}

// Everything a run holds from start to end, on the heap: in the browser the run outlives
// main(), which returns to the page while its animation frames play on (app/BrowserRun.h).
struct Session {
  Options o;
  bh::Log bootLog;  // the save's log until the engine's is set up; outlives the engine
  std::shared_ptr<bh::LogFile> logFile;
  bh::FrameStats stats;
  std::unique_ptr<bh::Engine> engine;

  // Sets the engine up; -1 when the run goes on, otherwise the status to end with.
  int open(int argc, char** argv) {
    if (!parseArgs(argc, argv, &o)) return 2;
    if (o.listComponents) {
      std::vector<std::string> problems;
      std::fputs(bh::componentReference(bh::Registry::instance(), &problems).c_str(), stdout);
      for (const auto& p : problems) std::fprintf(stderr, "brickhop: %s\n", p.c_str());
      return problems.empty() ? 0 : 1;
    }
    if (o.tiledProject || o.tiledObjectTypes) {
      // The object types come from the templates: BRICKHOP_ASSETS names another asset folder.
      const char* dir = std::getenv("BRICKHOP_ASSETS");
      try {
        std::fputs(o.tiledProject ? bh::tiledProject(bh::Registry::instance()).c_str()
                                  : bh::tiledObjectTypes(bh::Registry::instance(),
                                                         dir && *dir ? dir : bh::shippedAssetRoot()).c_str(),
                   stdout);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "brickhop: %s\n", e.what());
        return 1;
      }
      return 0;
    }

    // A device, FIFO or socket is no place for a save: refused before the log is opened beside it.
    const std::string store =
        !o.save.empty() ? o.save : !o.headless && o.replay.empty() ? bh::SqlitePrefs::defaultPath() : "";
    if (std::string what = store.empty() ? "" : bh::savepath::notAFile(store); !what.empty()) {
      std::fprintf(stderr, "brickhop: saved progress %s %s (--save needs the path of a file)\n", store.c_str(),
                   what.c_str());
      return 2;
    }

    bh::EngineConfig cfg;
    cfg.headless = o.headless;
    cfg.seed = o.seed;
    cfg.screenSize = bh::Vec2(float(o.width), float(o.height));
    cfg.quietLog = !o.verbose;  // the game's debug lines reach the terminal only when asked for
    if (const char* dir = std::getenv("BRICKHOP_ASSETS"); dir && *dir) cfg.assetRoot = dir;
    if (std::string path = logPath(o); !path.empty()) {
      std::string err;
      logFile = bh::LogFile::open(path, &err);
      if (!logFile) bootLog.engine(err);
    }
    bootLog.setQuiet(!o.verbose);
    bootLog.setFile(logFile);
    if (!o.save.empty()) {
      cfg.prefs = std::make_unique<bh::SqlitePrefs>(o.save, &bootLog, &bh::savedRanges());
    } else if (!o.headless && o.replay.empty()) {
      // A replay plays from a fresh save of its own: it must neither read the player's progress
      // nor write its own into it.
      cfg.prefs = std::make_unique<bh::SqlitePrefs>(bh::SqlitePrefs::defaultPath(), &bootLog, &bh::savedRanges());
    }
    if (!o.headless && !o.mute) {
      std::string err;
      std::unique_ptr<bh::AudioDevice> audio;
      {
        // Without a sound device the sound libraries print pages of their own attempts.
        bh::QuietStderr quiet(!o.verbose);
        audio = bh::SdlAudio::open(&err);
      }
      if (audio) cfg.audio = std::move(audio);
      else bootLog.info("no sound: " + err);
    }
    engine = std::make_unique<bh::Engine>(std::move(cfg));
    engine->log().setFile(logFile);
    std::string err;
    if (!engine->loadBuildList(&err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      return 1;
    }
    if (!checkAgainstBuild(o, *engine)) return 2;
    // The player's settings: volumes, game speed, key map, fullscreen.
    bh::applySettings(*engine, true);
    if (o.frameStats) engine->setFrameTimer(&stats);
    return -1;
  }

  // After the run: the frame times, when asked for.
  int close(int status) {
    engine->setFrameTimer(nullptr);
    if (o.frameStats) std::fputs(stats.report().c_str(), stdout);
    return status;
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto session = std::make_unique<Session>();
  if (int status = session->open(argc, argv); status >= 0) return status;
#ifdef __EMSCRIPTEN__
  // In the browser the page's animation frames drive the windowed run (app/BrowserRun.h).
  if (!session->o.headless) {
    std::shared_ptr<Session> s = std::move(session);
    auto run = std::make_shared<WindowedRun>(*s->engine, s->o);
    if (!run->start()) return s->close(run->status());
    // The step owns the run, the finish the session: the run goes first, as it does here.
    WindowedRun* windowed = run.get();
    bh::runInBrowser(*s->engine, !s->o.replay.empty(), [run] { return run->step(); },
                     [s, windowed] { return s->close(windowed->finish()); });
    return 0;
  }
#endif
  const Options& o = session->o;
  int status = o.headless ? runHeadless(*session->engine, o) : runWindowed(*session->engine, o);
  return session->close(status);
}
