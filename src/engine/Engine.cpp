/*
 * Advances the game one fixed step at a time and swaps the current scene between steps. The two
 * request methods only set a pending field, and loadRequestedScene acts on it once the logic frame
 * has returned, so a scene that asks for its own replacement is not destroyed while still running.
 * Loads by index and by path end in the same member function, which builds the new scene before
 * giving up the old one; a failed load therefore leaves the game where it was. Each frame also
 * turns save reports into log lines and notices, which expire by the unscaled clock.
 */
#include "engine/Engine.h"

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/Audio.h"
#include "engine/Loader.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Ui.h"

namespace bh {

// A service left out of the config gets its default here, so the accessors can dereference these
// pointers from the start.
Engine::Engine(EngineConfig config)
    : random_(config.seed),
      assets_(config.assetRoot),
      prefs_(config.prefs ? std::move(config.prefs) : std::make_unique<MemoryPrefs>()),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<NullAudio>()),
      ads_(config.ads ? std::move(config.ads) : std::make_unique<DesktopAdService>()),
      review_(config.review ? std::move(config.review) : std::make_unique<DesktopReviewService>()),
      adUnitId_(config.adUnitId),
      headless_(config.headless),
      screenSize_(config.screenSize) {
  log_.setQuiet(config.quietLog);
}

// Members are destroyed in reverse order of declaration, which would take focus_ and notices_
// before scene_. Ending the scene here lets its objects shut down while the whole engine still
// exists.
Engine::~Engine() { scene_.reset(); }

bool Engine::loadBuildList(std::string* error) {
  std::string path = assets_.resolve("scenes/build.json");
  std::ifstream in(path);
  if (!in) {
    if (error) *error = path + ": missing scene list";
    return false;
  }
  try {
    Json j = Json::parse(in);
    // Filled apart from buildScenes_: a missing key or a non-string entry throws halfway, and the
    // previous list then stays intact.
    std::vector<std::string> scenes;
    for (const auto& s : j.at("scenes")) scenes.push_back(s.get<std::string>());
    buildScenes_ = std::move(scenes);
  } catch (const std::exception& e) {
    if (error) *error = path + ": " + e.what();
    return false;
  }
  return true;
}

bool Engine::loadScene(int buildIndex, std::string* error) {
  if (!hasScene(buildIndex)) {
    if (error) *error = "no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                        std::to_string(buildScenes_.size()) + ")";
    return false;
  }
  return loadSceneFile(buildScenes_[buildIndex], error, buildIndex);
}

namespace {
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
// The CPU time this thread has used, in seconds; negative where the platform does not say.
double threadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
  return -1;
}
}  // namespace

bool Engine::loadSceneFile(const std::string& path, std::string* error, int buildIndex) {
  std::string err;
  const auto t0 = Clock::now();
  // The bh:: is needed because the member of the same name hides the free function.
  auto next = bh::loadSceneFile(*this, path, buildIndex, &err);
  if (!next) {
    if (error) *error = err;
    return false;
  }
  // The old scene ends with all its objects and pending work before the new one runs.
  scene_.reset();
  scene_ = std::move(next);
  ++sceneLoads_;
  // Cleared before onSceneLoaded runs, so a change requested from that callback survives to the
  // next check.
  pendingLoad_ = -1;
  pendingReload_ = false;
  sceneFile_ = path;
  sceneFileIndex_ = buildIndex;
  if (frameTimer_) frameTimer_->sceneLoad(path, secondsSince(t0));
  if (onSceneLoaded) onSceneLoaded();
  return true;
}

bool Engine::requestLoadScene(int buildIndex) {
  if (!hasScene(buildIndex)) {
    log_.engine("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                std::to_string(buildScenes_.size()) + ")");
    return false;
  }
  // A later valid request in the same frame overwrites this one; a refused index leaves it
  // standing.
  pendingLoad_ = buildIndex;
  return true;
}

Scene& Engine::adoptScene(std::unique_ptr<Scene> scene) {
  sceneFile_.clear();  // made in code: no file to load it again from
  pendingReload_ = false;
  scene_.reset();
  scene_ = std::move(scene);
  ++sceneLoads_;
  return *scene_;
}

void Engine::runFrame() {
  runLogicFrame();
  loadRequestedScene();
}

void Engine::runLogicFrame() {
  const auto t0 = frameTimer_ ? Clock::now() : Clock::time_point();
  const double cpu0 = frameTimer_ ? threadCpuSeconds() : -1;
  time_.frameCount++;
  time_.unscaledTime += Time::kFixedDelta;
  time_.time += time_.deltaTime();
  takePrefsReports();
  auto events = input_.beginFrame();
  if (!events.empty()) lastInputFrame_ = time_.frameCount;  // a resting menu wakes (Window::present)
  if (onInputApplied) onInputApplied(events);
  ads_->poll();
  review_->poll();
  audio_->update(time_.unscaledTime);
  if (scene_) {
    dispatchPointerEvents(*scene_, input_.pointerEvents(), screenSize_);
    if (onScriptedInput) onScriptedInput();
    // scene_ is tested again before each step because the callbacks just run may have changed it.
    if (scene_) focus_.frame(*scene_, input_, screenSize_, sceneLoads_);
    if (scene_) scene_->runFrame();
  }
  if (frameTimer_) {
    frameTimer_->logicFrame(secondsSince(t0));
    if (const double cpu1 = threadCpuSeconds(); cpu0 >= 0 && cpu1 >= 0) frameTimer_->logicFrameCpu(cpu1 - cpu0);
  }
}

void Engine::requestReloadScene() {
  if (!sceneFile_.empty()) pendingReload_ = true;
}

void Engine::loadRequestedScene() {
  if (pendingLoad_ < 0 && !pendingReload_) return;
  std::string err;
  if (pendingReload_) {
    const std::string path = sceneFile_;  // loading replaces it
    if (loadSceneFile(path, &err, sceneFileIndex_)) return;
    pendingReload_ = false;
  } else {
    int index = pendingLoad_;
    // Cleared before the attempt, so a failed load is not retried every frame. When both kinds are
    // pending the reload goes first, and its success drops this request too.
    pendingLoad_ = -1;
    if (loadScene(index, &err)) return;
  }
  sceneError_ = err;
  log_.engine("cannot load scene: " + err);
}

void Engine::takePrefsReports() {
  for (const auto& r : prefs_->takeReports()) {
    if (!r.log.empty()) log_.engine(r.log);
    if (!r.notice.empty()) showNotice(r.notice);
  }
}

void Engine::showNotice(const std::string& text) {
  // One notice at a time, each said once a run: a save problem is not worth a stream of them.
  for (const auto& n : notices_)
    if (n == text) return;
  notices_.push_back(text);
  // A notice shown at 12 s lasts until 20 s; repeating its text returns above and does not extend
  // it.
  noticeUntil_ = time_.unscaledTime + kNoticeSeconds;
}

const std::string& Engine::notice() const {
  static const std::string none;
  return !notices_.empty() && time_.unscaledTime < noticeUntil_ ? notices_.back() : none;
}

}  // namespace bh
