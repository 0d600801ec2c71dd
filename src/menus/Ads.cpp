#include "menus/Ads.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/LevelEvents.h"
#include "engine/Registry.h"

namespace bh {

void a::describe(ClassBuilder<a>& c) {
  c.summary("The interstitial advertisement controller: loads one per scene and shows it on request if it has loaded.")
      .op("InterstitialAD", &a::InterstitialAD, "shows the interstitial if it has finished loading; otherwise nothing")
      .op("HandleOnAdLoaded", &a::HandleOnAdLoaded, "logs \"HandleAdLoaded event received\"")
      .op("HandleOnAdOpened", &a::HandleOnAdOpened, "logs \"HandleAdOpened event received\"")
      .op("HandleOnAdClosed", &a::HandleOnAdClosed, "logs \"HandleAdClosed event received\"")
      .op("HandleOnAdLeavingApplication", &a::HandleOnAdLeavingApplication,
          "logs \"HandleAdLeavingApplication event received\"");
}
BH_REGISTER_COMPONENT(a)

namespace {
// A retry's advertisement, through the scene's controller.
const bool kShowsRetryAds = listen<AdvertisementDue>(Listener::menus, [](Scene& scene, const AdvertisementDue&) {
  if (auto* ads = scene.findObjectOfType<a>()) ads->InterstitialAD();
});
}  // namespace

void a::start() {
  // One interstitial per scene visit, loaded once: after a show or a failure the next scene
  // makes a fresh one.
  interstitial_ = engine().ads().createInterstitial(engine().adUnitId());
  if (!interstitial_) return;
  interstitial_->onLoaded = [this] { HandleOnAdLoaded(); };
  interstitial_->onFailedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
  interstitial_->onOpening = [this] { HandleOnAdOpened(); };
  interstitial_->onClosed = [this] { HandleOnAdClosed(); };
  interstitial_->onLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
  interstitial_->load();
}

void a::onDestroy() {
  // The service may still deliver events after the scene has gone: they must not reach us.
  if (!interstitial_) return;
  interstitial_->onLoaded = nullptr;
  interstitial_->onFailedToLoad = nullptr;
  interstitial_->onOpening = nullptr;
  interstitial_->onClosed = nullptr;
  interstitial_->onLeavingApplication = nullptr;
  interstitial_.reset();
}

void a::InterstitialAD() {
  // Only an ad that has already loaded is shown; a request before that is not remembered.
  if (interstitial_ && interstitial_->isLoaded()) interstitial_->show();
}

void a::HandleOnAdLoaded() { log().write("HandleAdLoaded event received"); }

void a::HandleOnAdFailedToLoad(const std::string& message) {
  log().write("HandleFailedToReceiveAd event received with message: " + message);
}

void a::HandleOnAdOpened() { log().write("HandleAdOpened event received"); }

void a::HandleOnAdClosed() { log().write("HandleAdClosed event received"); }

void a::HandleOnAdLeavingApplication() { log().write("HandleAdLeavingApplication event received"); }

}  // namespace bh
