/*
 * Implements the advertising and review services in two forms: desktop ones that report nothing
 * available, and fakes that count calls and finish after a set number of polls. Loading an
 * interstitial only queues a closure in its service, and poll() runs it later. Each closure shares
 * an alive flag with its interstitial, so it can outlive that object. Interstitials and fake
 * review managers hold a reference to their service, which must outlive them.
 */
#include "engine/Services.h"

namespace bh {

class DesktopInterstitial final : public Interstitial {
 public:
  explicit DesktopInterstitial(DesktopAdService& s) : service_(s) {}
  ~DesktopInterstitial() override { *alive_ = false; }
  void load() override {
    // The event arrives on a later poll: the interstitial may be gone by then.
    service_.queued_.push_back([this, alive = alive_] {
      if (*alive && onFailedToLoad) onFailedToLoad("no ad network on this platform");
    });
  }
  bool isLoaded() const override { return false; }
  void show() override {}

 private:
  DesktopAdService& service_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<Interstitial> DesktopAdService::createInterstitial(const std::string&) {
  queued_.clear();  // events of a previous scene's interstitial must not reach a dead object
  return std::make_unique<DesktopInterstitial>(*this);
}

void DesktopAdService::poll() {
  // Handlers may call load() or createInterstitial(), which change queued_, so the loop runs over
  // a local vector. An event queued by a handler waits for the next poll.
  auto q = std::move(queued_);
  queued_.clear();
  for (auto& f : q) f();
}

namespace {
class DesktopReviewManager final : public ReviewManager {
 public:
  std::shared_ptr<ReviewOperation> requestReviewFlow() override {
    auto op = std::make_shared<ReviewOperation>();
    // The operation is finished when returned, so a caller waiting on `done` needs no poll from
    // this service.
    op->done = true;
    op->error = ReviewError::NotAvailable;
    return op;
  }
  std::shared_ptr<ReviewOperation> launchReviewFlow(const ReviewInfo&) override {
    auto op = std::make_shared<ReviewOperation>();
    op->done = true;
    op->error = ReviewError::NotAvailable;
    return op;
  }
};
}  // namespace

std::unique_ptr<ReviewManager> DesktopReviewService::createManager() { return std::make_unique<DesktopReviewManager>(); }

class FakeInterstitial final : public Interstitial {
 public:
  FakeInterstitial(FakeAdService& s, std::shared_ptr<FakeAdService::Record> r) : service_(s), record_(std::move(r)) {}
  ~FakeInterstitial() override { *alive_ = false; }
  void load() override {
    record_->loads++;
    // The outcome and message are fixed when load() is called; changing the service's settings
    // afterwards affects later loads only.
    bool fail = service_.failLoad;
    std::string msg = service_.failMessage;
    auto rec = record_;
    service_.timers_.push_back({service_.loadFrames, [this, fail, msg, rec, alive = alive_] {
                                  if (!*alive) return;
                                  if (fail) {
                                    if (onFailedToLoad) onFailedToLoad(msg);
                                  } else {
                                    // Set before the callback, so that a handler can call show()
                                    // straight away.
                                    rec->loaded = true;
                                    if (onLoaded) onLoaded();
                                  }
                                }});
  }
  bool isLoaded() const override { return record_->loaded; }
  void show() override {
    // A show before loading finishes is neither counted nor announced. `loaded` stays true
    // afterwards, so each further show counts again.
    if (!record_->loaded) return;
    record_->shows++;
    if (onOpening) onOpening();
  }

 private:
  FakeAdService& service_;
  std::shared_ptr<FakeAdService::Record> record_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<Interstitial> FakeAdService::createInterstitial(const std::string& adUnitId) {
  // Pending loads of earlier interstitials are dropped, even for one still alive, whose callbacks
  // then do not fire for them.
  timers_.clear();
  auto rec = std::make_shared<Record>();
  rec->adUnitId = adUnitId;
  // The record is shared with the service, so its counts stay readable after the interstitial is
  // destroyed.
  created.push_back(rec);
  return std::make_unique<FakeInterstitial>(*this, rec);
}

void FakeAdService::poll() {
  std::vector<std::function<void()>> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // The count drops before the test: 1 or 0 fires on the first poll, 3 on the third.
    if (--it->first <= 0) {
      due.push_back(std::move(it->second));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the walk, because they may add or clear timers and would invalidate its
  // iterator.
  for (auto& f : due) f();
}

int FakeAdService::totalShows() const {
  int n = 0;
  for (auto& r : created) n += r->shows;
  return n;
}

class FakeReviewManager final : public ReviewManager {
 public:
  explicit FakeReviewManager(FakeReviewService& s) : service_(s) {}
  std::shared_ptr<ReviewOperation> requestReviewFlow() override {
    service_.requests++;
    auto op = std::make_shared<ReviewOperation>();
    // The error and token are filled in at once, even for a failing request, so they mean
    // something only when `done` is true.
    op->error = service_.requestError;
    op->info.token = "fake-review";
    service_.ops_.push_back({service_.requestFrames, op});
    return op;
  }
  std::shared_ptr<ReviewOperation> launchReviewFlow(const ReviewInfo&) override {
    service_.launches++;
    auto op = std::make_shared<ReviewOperation>();
    // A launch has no scripted error: it completes with NoError after launchFrames polls.
    service_.ops_.push_back({service_.launchFrames, op});
    return op;
  }

 private:
  FakeReviewService& service_;
};

std::unique_ptr<ReviewManager> FakeReviewService::createManager() {
  managersCreated++;
  return std::make_unique<FakeReviewManager>(*this);
}

void FakeReviewService::poll() {
  for (auto it = ops_.begin(); it != ops_.end();) {
    if (--it->first <= 0) {
      it->second->done = true;
      // Only the service's share is released; the caller's pointer keeps the finished operation
      // alive.
      it = ops_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bh
