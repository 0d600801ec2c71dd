// brickhop: the game's command line, the windowed frame loop and the headless runner.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/StateDump.h"
#include "engine/Audio.h"
#include "engine/ComponentReference.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SdlAudio.h"
#include "engine/Window.h"
#include "game/LevelAddress.h"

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
    "  --save PATH           keep saved progress in PATH (headless: in memory unless given)\n"
    "  --dump-state FILE     write the state the run ends in (every object's fields) as JSON\n"
    "  --mute                no sound\n"
    "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles)\n"
    "  --size WxH            window size (default 1280x720)\n"
    "  --list-components     print every component class, its fields and operations\n"
    "                        (Markdown: the text of docs/components.md), then exit\n";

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
    auto number = [&](const char* what, long* out) {
      const char* v = next(what);
      if (!v) return false;
      char* end = nullptr;
      *out = std::strtol(v, &end, 10);
      if (!*v || *end) {
        std::fprintf(stderr, "brickhop: %s needs %s, got \"%s\"\n", a.c_str(), what, v);
        return false;
      }
      return true;
    };
    long n = 0;
    const char* v = nullptr;
    if (a == "--headless") o->headless = true;
    else if (a == "--mute") o->mute = true;
    else if (a == "--fullscreen") o->fullscreen = true;
    else if (a == "--list-components") o->listComponents = true;
    else if (a == "--scene") { if (!number("a build index", &n) || n < 0) return false; o->scene = int(n); }
    else if (a == "--level") { if (!number("a level 0-4", &n) || n < 0 || n > 4) return false; o->level = int(n); }
    else if (a == "--frames") { if (!number("a frame count", &n) || n < 0) return false; o->frames = n; }
    else if (a == "--seed") { if (!number("a seed", &n) || n < 0) return false; o->seed = uint64_t(n); }
    else if (a == "--scene-file") { if (!(v = next("a path"))) return false; o->sceneFile = v; }
    else if (a == "--replay") { if (!(v = next("a file"))) return false; o->replay = v; }
    else if (a == "--record") { if (!(v = next("a file"))) return false; o->record = v; }
    else if (a == "--screenshot") { if (!(v = next("a PNG path"))) return false; o->screenshot = v; }
    else if (a == "--save") { if (!(v = next("a path"))) return false; o->save = v; }
    else if (a == "--dump-state") { if (!(v = next("a file"))) return false; o->dumpState = v; }
    else if (a == "--size") {
      if (!(v = next("WxH"))) return false;
      if (std::sscanf(v, "%dx%d", &o->width, &o->height) != 2 || o->width < 64 || o->height < 64) {
        std::fprintf(stderr, "brickhop: --size needs WIDTHxHEIGHT, got \"%s\"\n", v);
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "brickhop: unknown option %s\n%s", a.c_str(), kUsage);
      return false;
    }
  }
  if (o->headless && (!o->record.empty() || !o->screenshot.empty())) {
    std::fprintf(stderr, "brickhop: --record and --screenshot need the window (drop --headless)\n");
    return false;
  }
  return true;
}

bool startScene(bh::Engine& engine, const Options& o, std::string* error) {
  if (o.level >= 0) {
    if (o.sceneFile.empty() && o.scene >= 1) bh::LevelAddress::of(o.scene, o.level).save(engine.prefs());
    else engine.prefs().setInt(bh::LevelAddress::kStartPointKey, o.level);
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

int runWindowed(bh::Engine& engine, const Options& o) {
  bh::WindowConfig wc;
  wc.width = o.width;
  wc.height = o.height;
  wc.fullscreen = o.fullscreen;
  // Interactive play waits for the display between pictures instead of spinning; screenshots
  // run as fast as they can.
  wc.vsync = o.screenshot.empty();
  std::string err;
  auto window = bh::Window::create(wc, &err);
  if (!window) {
    std::fprintf(stderr, "brickhop: cannot open a window: %s (try --headless)\n", err.c_str());
    return 1;
  }
  engine.setScreenSize(bh::Vec2(float(window->pixelWidth()), float(window->pixelHeight())));

  std::unique_ptr<bh::ReplayRunner> replay;
  if (!o.replay.empty()) {
    bh::Replay r;
    if (!bh::Replay::load(o.replay, &r, &err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      return 2;
    }
    replay = std::make_unique<bh::ReplayRunner>(engine, std::move(r));
    if (!replay->setUp(&err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      return 2;
    }
  } else if (!startScene(engine, o, &err)) {
    std::fprintf(stderr, "brickhop: cannot start scene: %s\n", err.c_str());
    return 1;
  }

  std::unique_ptr<bh::ReplayRecorder> recorder;
  bh::Vec2 recordedSize = engine.screenSize();
  if (!o.record.empty()) {
    recorder = std::make_unique<bh::ReplayRecorder>(o.record, engine.scene()->buildIndex(), o.level, o.seed,
                                                    int(recordedSize.x), int(recordedSize.y));
    engine.onInputApplied = [&](const std::vector<bh::InputEvent>& events) {
      int frame = int(engine.time().frameCount);
      if (engine.screenSize() != recordedSize) {
        recordedSize = engine.screenSize();
        recorder->screen(frame, int(recordedSize.x), int(recordedSize.y));
      }
      recorder->record(frame, events);
    };
  }

  auto step = [&] {
    if (replay) replay->stepFrame();
    else engine.runFrame();
  };

  int status = 0;
  if (!o.screenshot.empty()) {
    // Deterministic: exactly N frames (a replay's own length by default), whatever the
    // machine's speed.
    long frames = o.frames >= 0 ? o.frames : replay ? long(replay->remaining()) : 60;
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
      window->pollEvents(engine);
      step();
      // Shown as a 60 Hz display would show them: the pictures must not change the game.
      if (i % 4 == 3) window->present(*engine.scene());
    }
    window->present(*engine.scene());
    if (!window->saveScreenshot(o.screenshot, &err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      status = 1;
    } else {
      std::printf("saved %s after %ld frames (%s renderer)\n", o.screenshot.c_str(), frames, window->rendererName().c_str());
    }
  } else {
    // The logic runs 240 frames per second of real time; the window shows the latest one.
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double owed = 0;
    long ran = 0;
    while (!engine.quitRequested()) {
      window->pollEvents(engine);
      uint64_t now = SDL_GetPerformanceCounter();
      owed += double(now - last) / freq * bh::Time::kFrameRate;
      last = now;
      if (owed > 24) owed = 24;  // after a stall, catch up at most 0.1 s instead of racing
      bool any = false;
      while (owed >= 1.0 && !engine.quitRequested()) {
        owed -= 1.0;
        step();
        any = true;
        ++ran;
        if (!engine.sceneError().empty()) {
          std::fprintf(stderr, "brickhop: %s\n", engine.sceneError().c_str());
          engine.quit();
          status = 1;
        }
        if (replay && replay->finished()) engine.quit();
        if (o.frames >= 0 && ran >= o.frames) engine.quit();
      }
      if (any) window->present(*engine.scene());
      else SDL_Delay(1);
    }
  }
  if (!dumpState(engine, o)) status = 1;
  if (replay) {
    bool ok = replay->finish();
    for (const auto& f : replay->failures()) std::fprintf(stderr, "brickhop: replay failed: %s\n", f.c_str());
    if (!ok) status = 1;
  }
  if (recorder) {
    if (!recorder->save(int(engine.time().frameCount), &err)) {
      std::fprintf(stderr, "brickhop: %s\n", err.c_str());
      status = 1;
    } else {
      std::printf("recorded %s\n", o.record.c_str());
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, &o)) return 2;
  if (o.listComponents) {
    std::vector<std::string> problems;
    std::fputs(bh::componentReference(bh::Registry::instance(), &problems).c_str(), stdout);
    for (const auto& p : problems) std::fprintf(stderr, "brickhop: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
  }

  bh::EngineConfig cfg;
  cfg.headless = o.headless;
  cfg.seed = o.seed;
  cfg.screenSize = bh::Vec2(float(o.width), float(o.height));
  if (const char* dir = std::getenv("BRICKHOP_ASSETS"); dir && *dir) cfg.assetRoot = dir;
  bh::Log bootLog;
  if (!o.save.empty()) {
    cfg.prefs = std::make_unique<bh::SqlitePrefs>(o.save, &bootLog);
  } else if (!o.headless) {
    cfg.prefs = std::make_unique<bh::SqlitePrefs>(bh::SqlitePrefs::defaultPath(), &bootLog);
  }
  if (!o.headless && !o.mute) {
    std::string err;
    if (auto audio = bh::SdlAudio::open(&err)) cfg.audio = std::move(audio);
    else std::fprintf(stderr, "brickhop: no sound: %s\n", err.c_str());
  }
  bh::Engine engine(std::move(cfg));
  std::string err;
  if (!engine.loadBuildList(&err)) {
    std::fprintf(stderr, "brickhop: %s\n", err.c_str());
    return 1;
  }
  return o.headless ? runHeadless(engine, o) : runWindowed(engine, o);
}
