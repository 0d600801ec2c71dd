#pragma once
// The two outside services of a phone platform: interstitial advertisements and the in-app
// review prompt. The game talks to these interfaces only. The desktop build has neither: its
// advertising service reports a failed load with a plain message, and its review service
// reports that no review flow is available. Tests use the scriptable doubles.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bh {

// ---- advertising ----
class Interstitial {
 public:
  virtual ~Interstitial() = default;
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onClosed;
  std::function<void()> onLeavingApplication;
  virtual void load() = 0;  // with an ad request that has no options
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual std::unique_ptr<Interstitial> createInterstitial(const std::string& adUnitId) = 0;
  // Delivers the service's events on the game's thread; called once per frame.
  virtual void poll() {}
};

// ---- review ----
enum class ReviewError { NoError = 0, NotAvailable, Failed };

struct ReviewInfo {
  std::string token;
};

// An asynchronous operation: polled by the game once per frame until done.
struct ReviewOperation {
  bool done = false;
  ReviewError error = ReviewError::NoError;
  ReviewInfo info;  // the result of a successful flow request
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  virtual std::shared_ptr<ReviewOperation> requestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> launchReviewFlow(const ReviewInfo& info) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::unique_ptr<ReviewManager> createManager() = 0;
  virtual void poll() {}
};

// ---- desktop: no ad network, no review flow ----
class DesktopAdService final : public AdService {
 public:
  std::unique_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override;
  void poll() override;

 private:
  friend class DesktopInterstitial;
  std::vector<std::function<void()>> queued_;
};

class DesktopReviewService final : public ReviewService {
 public:
  std::unique_ptr<ReviewManager> createManager() override;
};

// ---- scriptable doubles for tests ----
class FakeAdService final : public AdService {
 public:
  // What the next created interstitials do when loaded: succeed after `loadFrames` polls, or fail.
  bool failLoad = false;
  std::string failMessage = "no fill";
  int loadFrames = 1;
  struct Record {
    std::string adUnitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
  };
  std::vector<std::shared_ptr<Record>> created;
  std::unique_ptr<Interstitial> createInterstitial(const std::string& adUnitId) override;
  void poll() override;
  int totalShows() const;

 private:
  friend class FakeInterstitial;
  std::vector<std::pair<int, std::function<void()>>> timers_;
};

class FakeReviewService final : public ReviewService {
 public:
  ReviewError requestError = ReviewError::NoError;
  int requestFrames = 2;  // polls until a request completes
  int launchFrames = 2;
  int managersCreated = 0;
  int requests = 0;
  int launches = 0;
  std::unique_ptr<ReviewManager> createManager() override;
  void poll() override;

 private:
  friend class FakeReviewManager;
  std::vector<std::pair<int, std::shared_ptr<ReviewOperation>>> ops_;
};

}  // namespace bh
