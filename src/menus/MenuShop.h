#pragma once
// The covered move between the menu's front page and the shop: the cover goes up at once, the
// camera and the page change 0.4 s later, the cover comes down 0.4 s after that. Requests made
// while a move runs are ignored.
#include "engine/Component.h"
#include "engine/Math.h"

namespace bh {

class Camera;
class MenuManager;

class MenuShop : public Component {
  BH_COMPONENT(MenuShop)
 public:
  static constexpr float kCoverTime = 0.4f;

  Vec3 pos1;                   // camera position while the menu pages show
  Vec3 pos2;                   // camera position while the shop shows
  GameObject* panel = nullptr;  // the cover

  void enterTheStore();
  void exitTheStore();
  void moveToShop();
  void moveToMenu();
  void endTransition();

  bool inTransition() const { return inTransition_; }

  void start() override;

 private:
  void begin(const char* move);

  bool inTransition_ = false;
  Camera* mainCamera_ = nullptr;
  MenuManager* menuManager_ = nullptr;
};

}  // namespace bh
