// The interstitial ad controller and the review requester against the scriptable services,
// and the ad controller against the desktop service.
#include "engine/Scene.h"
#include "menus/Ads.h"
#include "menus/Review.h"
#include "support/GameTest.h"

namespace bh {
namespace {

using testing::GameTest;

// Fixture for the ad controller. Each build() opens a new scene 0 with its own controller and
// points ad at it, so after a second build() ad is the newer one, while the fake service and the
// log keep counting across both.
struct AdsTest : GameTest {
  a* ad = nullptr;
  a& build() {
    ad = &newScene(0).createObject("Ads")->addComponent<a>();
    return *ad;
  }
};

TEST_F(AdsTest, CreatesOneInterstitialForTheConfiguredUnitAndLoadsItOnce) {
  build();
  EXPECT_TRUE(ads->created.empty()) << "nothing happens before the first frame";
  frames(1);
  ASSERT_EQ(ads->created.size(), 1u);
  EXPECT_EQ(ads->created[0]->adUnitId, engine->adUnitId());
  EXPECT_EQ(ads->created[0]->loads, 1);
  frames(2);
  EXPECT_EQ(engine->log().count("HandleAdLoaded event received"), 1);
  // Two shows of the one interstitial: shows goes to 2 while loads stays at 1, so a show triggers
  // neither a new ad nor a reload.
  call(*ad, "InterstitialAD");
  call(*ad, "InterstitialAD");
  frames(10);
  EXPECT_EQ(ads->created.size(), 1u);
  EXPECT_EQ(ads->created[0]->loads, 1) << "not loaded again after a show";
  EXPECT_EQ(ads->created[0]->shows, 2);
  EXPECT_EQ(engine->log().count("HandleAdOpened event received"), 2);
}

// The load takes 5 frames and the request comes after 1. The ten frames that follow let the load
// finish, so a request that had been queued would show up in totalShows().
TEST_F(AdsTest, RequestBeforeTheAdHasLoadedIsNotRemembered) {
  ads->loadFrames = 5;
  build();
  frames(1);
  call(*ad, "InterstitialAD");
  frames(10);
  // Without this check, zero shows could simply mean the ad never loaded.
  ASSERT_TRUE(ads->created[0]->loaded);
  EXPECT_EQ(ads->totalShows(), 0);
  EXPECT_FALSE(engine->log().contains("HandleAdOpened event received"));
}

TEST_F(AdsTest, FailedLoadLogsTheMessageAndShowsNothing) {
  ads->failLoad = true;
  ads->failMessage = "network timeout";
  build();
  frames(3);
  EXPECT_EQ(engine->log().count("HandleFailedToReceiveAd event received with message: network timeout"), 1);
  call(*ad, "InterstitialAD");
  frames(5);
  EXPECT_EQ(ads->totalShows(), 0);
  EXPECT_EQ(ads->created[0]->loads, 1) << "no retry after a failure";
}

// No frame runs here, so the log holds just what the direct calls write. Comparing the whole list
// also pins the order and rules out extra lines.
TEST_F(AdsTest, EventHandlersWriteTheirLines) {
  build();
  call(*ad, "HandleOnAdClosed");
  call(*ad, "HandleOnAdLeavingApplication");
  call(*ad, "HandleOnAdOpened");
  ad->HandleOnAdFailedToLoad("");
  const std::vector<std::string> expected{"HandleAdClosed event received", "HandleAdLeavingApplication event received",
                                          "HandleAdOpened event received",
                                          "HandleFailedToReceiveAd event received with message: "};
  EXPECT_EQ(engine->log().captured(), expected);
}

TEST_F(AdsTest, EachSceneVisitHasItsOwnInterstitial) {
  build();
  frames(3);
  build();  // the next scene
  frames(3);
  // The service's list spans both scenes: index 0 belongs to the first visit, index 1 to the
  // second.
  ASSERT_EQ(ads->created.size(), 2u);
  EXPECT_EQ(ads->created[1]->loads, 1);
  EXPECT_EQ(engine->log().count("HandleAdLoaded event received"), 2);
}

// An ad network that counts every show() it is asked for, loaded or not.
struct CountingAds final : AdService {
  struct Ad final : Interstitial {
    CountingAds& owner;
    explicit Ad(CountingAds& o) : owner(o) {}
    void load() override {}
    // Reads the owner's flag at each call, so a test can make an existing ad loaded by setting the
    // flag.
    bool isLoaded() const override { return owner.loaded; }
    void show() override { owner.showCalls++; }
  };
  bool loaded = false;
  int showCalls = 0;
  std::unique_ptr<Interstitial> createInterstitial(const std::string&) override { return std::make_unique<Ad>(*this); }
};

TEST(AdsShowOnlyWhenLoaded, TheServiceIsNotAskedToShowAnUnloadedAd) {
  EngineConfig cfg;
  cfg.quietLog = true;
  auto service = std::make_unique<CountingAds>();
  // Taken before the move below: the config then owns the service, but the object keeps its
  // address, so the counters stay readable.
  CountingAds& net = *service;
  cfg.ads = std::move(service);
  Engine engine(std::move(cfg));
  a& ad = engine.adoptScene(std::make_unique<Scene>(engine, "ads", 0)).createObject("Ads")->addComponent<a>();
  engine.runFrame();
  ad.InterstitialAD();
  // The fake counts every show(), so zero means the controller checked isLoaded() first.
  EXPECT_EQ(net.showCalls, 0);
  net.loaded = true;
  ad.InterstitialAD();
  EXPECT_EQ(net.showCalls, 1);
}

TEST(DesktopAds, FailedLoadOnTheNextPoll) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));  // the desktop services
  engine.log().beginCapture();
  a& ad = engine.adoptScene(std::make_unique<Scene>(engine, "desk", 0)).createObject("Ads")->addComponent<a>();
  engine.runFrame();
  // The first frame starts the load without a message; the failure is reported on the second.
  EXPECT_TRUE(engine.log().captured().empty());
  engine.runFrame();
  EXPECT_EQ(engine.log().count("HandleFailedToReceiveAd event received with message: no ad network on this platform"), 1);
  ad.InterstitialAD();  // nothing to show, nothing breaks
  engine.runFrame();
  EXPECT_EQ(engine.log().captured().size(), 1u);
}

// ---------------------------------------------------------------- review

struct ReviewTest : GameTest {
  r* rq = nullptr;
  // Runs one frame after adding the component, so the scene is already running when a test calls
  // Request.
  r& build() {
    rq = &newScene(1).createObject("Review")->addComponent<r>();
    frames(1);
    return *rq;
  }
};

TEST_F(ReviewTest, SuccessfulFlowRequestsThenLaunches) {
  // Three frames for each stage: the launch comes on frame 3 and the review info is cleared by
  // frame 6.
  review->requestFrames = 3;
  review->launchFrames = 3;
  build();
  call(*rq, "Request");
  EXPECT_EQ(review->managersCreated, 1);
  EXPECT_EQ(review->requests, 1);
  frames(2);
  EXPECT_EQ(review->launches, 0) << "the launch waits for the request to complete";
  EXPECT_EQ(rq->reviewInfo(), nullptr);
  frames(1);
  EXPECT_EQ(review->launches, 1);
  ASSERT_NE(rq->reviewInfo(), nullptr);
  EXPECT_EQ(rq->reviewInfo()->token, "fake-review");
  frames(3);
  EXPECT_EQ(rq->reviewInfo(), nullptr) << "cleared once the launched flow has finished";
  frames(10);
  EXPECT_EQ(review->requests, 1);
  EXPECT_EQ(review->launches, 1);
}

TEST_F(ReviewTest, RequestErrorEndsWithoutLaunching) {
  for (ReviewError e : {ReviewError::NotAvailable, ReviewError::Failed}) {
    review->requestError = e;
    // The fake outlives each pass's scene, so its launch count is reset for each error.
    review->launches = 0;
    build();
    call(*rq, "Request");
    frames(20);
    EXPECT_EQ(review->launches, 0);
    EXPECT_EQ(rq->reviewInfo(), nullptr);
  }
}

// The second call comes one frame after the first and neither replaces nor blocks it: each gets
// its own manager, request and launch.
TEST_F(ReviewTest, EachRequestIsIndependent) {
  build();
  call(*rq, "Request");
  frames(1);
  call(*rq, "Request");
  frames(10);
  EXPECT_EQ(review->managersCreated, 2);
  EXPECT_EQ(review->requests, 2);
  EXPECT_EQ(review->launches, 2);
  EXPECT_EQ(rq->reviewInfo(), nullptr);
}

// Two of the request's 5 frames pass before the scene changes. The ten after it would be enough to
// complete the request, so zero launches shows the flow ended with its scene.
TEST_F(ReviewTest, LeavingTheSceneEndsAWaitingFlow) {
  review->requestFrames = 5;
  build();
  call(*rq, "Request");
  frames(2);
  newScene(0);
  frames(10);
  EXPECT_EQ(review->requests, 1);
  EXPECT_EQ(review->launches, 0);
}

TEST(DesktopReview, NoFlowAvailableEndsQuietly) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  engine.log().beginCapture();
  r& rq = engine.adoptScene(std::make_unique<Scene>(engine, "desk", 1)).createObject("Review")->addComponent<r>();
  engine.runFrame();
  rq.Request();
  for (int i = 0; i < 5; ++i) engine.runFrame();
  EXPECT_EQ(rq.reviewInfo(), nullptr);
  // Capture records even with quietLog set, so an empty list means the flow ended without a
  // message.
  EXPECT_TRUE(engine.log().captured().empty());
}

}  // namespace
}  // namespace bh
