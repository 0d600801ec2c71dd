#pragma once
// The interstitial ad controller `a`: one per scene; creates and loads one interstitial before
// its first frame and shows it on request only if it has loaded.
#include <memory>

#include "engine/Component.h"
#include "engine/Services.h"

namespace bh {

class a : public Component {
  BH_COMPONENT(a)
 public:
  void InterstitialAD();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  void start() override;
  void onDestroy() override;

 private:
  std::unique_ptr<Interstitial> interstitial_;
};

}  // namespace bh
