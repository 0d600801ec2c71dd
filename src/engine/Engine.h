#pragma once
// The engine: one per run (tests make as many as they like). Owns time, input, the store,
// the log, random numbers, assets, the sound device, the outside services and the current
// scene, and runs frames: input -> scene frame (Scene.h gives its order). A scene change asked
// for during a frame is made after it, between two frames: no logic frame contains a load.
// Rendering is done by the window (app/) after each frame; the logic never depends on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/UiFocus.h"

namespace bh {

class Scene;

// Told the wall-clock cost of every logic frame and of every scene load (`--frame-stats`).
class FrameTimer {
 public:
  virtual ~FrameTimer() = default;
  virtual void logicFrame(double seconds) = 0;
  // The same frame's CPU time on the engine's thread, told right after logicFrame where the
  // platform measures it: a frame slow on the clock but not on the CPU waited for the machine.
  virtual void logicFrameCpu(double /*seconds*/) {}
  virtual void sceneLoad(const std::string& scene, double seconds) = 0;
};

struct EngineConfig {
  std::string assetRoot = shippedAssetRoot();
  uint64_t seed = 1;
  bool headless = true;
  bool quietLog = false;
  Vec2 screenSize{1280, 720};
  std::unique_ptr<Prefs> prefs;  // MemoryPrefs when not given
  std::unique_ptr<AudioDevice> audio;  // NullAudio when not given
  std::unique_ptr<AdService> ads;  // DesktopAdService when not given
  std::unique_ptr<ReviewService> review;  // DesktopReviewService when not given
  std::string adUnitId = "brickhop-desktop-interstitial";
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  Input& input() { return input_; }
  Prefs& prefs() { return *prefs_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  AssetStore& assets() { return assets_; }
  AudioDevice& audio() { return *audio_; }
  AdService& ads() { return *ads_; }
  ReviewService& review() { return *review_; }
  // Replaces an outside service (a replay picks the scriptable doubles); scenes loaded after
  // this use it.
  void setAdService(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }
  void setReviewService(std::unique_ptr<ReviewService> review) { review_ = std::move(review); }
  const std::string& adUnitId() const { return adUnitId_; }
  bool headless() const { return headless_; }

  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 s) { screenSize_ = s; }

  // Scene files by build index, relative to the asset root (assets/scenes/build.json).
  const std::vector<std::string>& buildScenes() const { return buildScenes_; }
  void setBuildScenes(std::vector<std::string> s) { buildScenes_ = std::move(s); }
  bool loadBuildList(std::string* error);
  bool hasScene(int buildIndex) const { return buildIndex >= 0 && buildIndex < static_cast<int>(buildScenes_.size()); }

  Scene* scene() { return scene_.get(); }
  // Loads now, replacing the current scene. False (and the current scene kept) on error.
  bool loadScene(int buildIndex, std::string* error);
  bool loadSceneFile(const std::string& path, std::string* error, int buildIndex = -1);
  // Makes `scene` (built in code, e.g. by a test) the current scene, ending the old one.
  Scene& adoptScene(std::unique_ptr<Scene> scene);
  // Takes effect after the current frame. A build index the build does not hold (a scene not
  // shipped yet, a stale saved index) is refused with one log line, and false: the game goes
  // on in the current scene rather than ending on a failed change.
  bool requestLoadScene(int buildIndex);
  // Loads the scene in play again from its file, after the current frame (a scene outside the
  // build, which no build index names).
  void requestReloadScene();
  // Scenes made current so far (loads and adoptions): a frame loop sees a change by it.
  uint64_t sceneLoads() const { return sceneLoads_; }
  // The last scene change that failed (the frame loop reports it and stops).
  const std::string& sceneError() const { return sceneError_; }

  // One logic frame, then, after it, the scene change it asked for (if any).
  void runFrame();
  // Null to stop timing. The timer must outlive its use.
  void setFrameTimer(FrameTimer* timer) { frameTimer_ = timer; }
  // The logic frame in which input (a key, a pointer, a gamepad) last arrived; 0 before any.
  uint64_t lastInputFrame() const { return lastInputFrame_; }
  std::function<void(const std::vector<InputEvent>&)> onInputApplied;  // the recorder listens here
  // Runs right after the frame's pointer events reach the interface: a replay presses its
  // buttons and calls its operations here, so they land in the frame a finger's would.
  std::function<void()> onScriptedInput;
  std::function<void()> onSceneLoaded;

  // A message for the player about the save (it could not be read, was restored, cannot be
  // kept): shown over the scene by the window for kNoticeSeconds of play. "" when none shows.
  static constexpr double kNoticeSeconds = 8.0;
  const std::string& notice() const;
  void showNotice(const std::string& text);
  // Every notice shown this run, in order.
  const std::vector<std::string>& notices() const { return notices_; }

  // Fullscreen as the player wants it (the settings page, F11): the window follows it.
  bool fullscreenWanted() const { return fullscreenWanted_; }
  void setFullscreenWanted(bool on) { fullscreenWanted_ = on; }

  // The keyboard and gamepad focus over the interface.
  const UiFocus& uiFocus() const { return focus_; }
  UiFocus& uiFocus() { return focus_; }

  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  void runLogicFrame();
  void loadRequestedScene();

  Time time_;
  Input input_;
  Log log_;
  Random random_;
  AssetStore assets_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<ReviewService> review_;
  std::string adUnitId_;
  bool headless_;
  Vec2 screenSize_;
  std::vector<std::string> buildScenes_;
  std::unique_ptr<Scene> scene_;
  int pendingLoad_ = -1;
  std::string sceneFile_;  // the file of the scene in play, and its build index
  int sceneFileIndex_ = -1;
  bool pendingReload_ = false;
  std::string sceneError_;
  FrameTimer* frameTimer_ = nullptr;
  uint64_t lastInputFrame_ = 0;
  uint64_t sceneLoads_ = 0;
  bool quit_ = false;
  bool fullscreenWanted_ = false;
  UiFocus focus_;
  std::vector<std::string> notices_;
  double noticeUntil_ = 0;  // unscaled seconds
  void takePrefsReports();
};

}  // namespace bh
