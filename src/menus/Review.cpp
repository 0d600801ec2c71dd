#include "menus/Review.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/LevelEvents.h"
#include "engine/Registry.h"

namespace bh {

void r::describe(ClassBuilder<r>& c) {
  c.summary("The review requester: asks the store for its in-app review prompt (when a level is completed).")
      .op("Request", &r::Request, "requests a review flow and, if the store grants one, launches it");
}
BH_REGISTER_COMPONENT(r)

namespace {
// A completed level is the moment to ask for a review.
const bool kAsksAtFlag = listen<LevelCompleted>(Listener::menus, [](Scene& scene, const LevelCompleted&) {
  if (auto* review = scene.findObjectOfType<r>()) review->Request();
});
}  // namespace

void r::Request() {
  // Each request is its own routine with its own manager; nothing is serialised or retried.
  std::shared_ptr<ReviewManager> manager(engine().review().createManager());
  if (!manager) return;
  reviewManager_ = manager;
  std::shared_ptr<ReviewOperation> request = manager->requestReviewFlow();
  if (!request) return;
  // The routine's state lives behind a pointer: the step itself may be copied between frames.
  auto launch = std::make_shared<std::shared_ptr<ReviewOperation>>();
  startRoutine([this, manager, request, launch]() -> bool {
    if (!*launch) {
      if (!request->done) return false;
      if (request->error != ReviewError::NoError) return true;  // no review flow: end quietly
      reviewInfo_ = std::make_shared<ReviewInfo>(request->info);
      *launch = manager->launchReviewFlow(*reviewInfo_);
      if (!*launch) {
        reviewInfo_.reset();
        return true;
      }
      return false;
    }
    if (!(*launch)->done) return false;
    // Whether a prompt was shown or the user rated is not ours to know.
    reviewInfo_.reset();
    return true;
  });
}

}  // namespace bh
