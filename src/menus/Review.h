#pragma once
// The review requester `r`: runs the in-app review flow, waiting across frames.
#include <memory>

#include "engine/Component.h"
#include "engine/Services.h"

namespace bh {

class r : public Component {
  BH_COMPONENT(r)
 public:
  void Request();

  // The info of the last successful flow request while its launched flow runs; null otherwise.
  const ReviewInfo* reviewInfo() const { return reviewInfo_.get(); }
  const ReviewManager* reviewManager() const { return reviewManager_.get(); }

 private:
  std::shared_ptr<ReviewManager> reviewManager_;
  std::shared_ptr<ReviewInfo> reviewInfo_;
};

}  // namespace bh
