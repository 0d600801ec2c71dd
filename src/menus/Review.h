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

 private:
  std::shared_ptr<ReviewManager> reviewManager_;
  std::shared_ptr<ReviewInfo> reviewInfo_;
};

}  // namespace bh
