#pragma once
// A secret pipe: while the living hero stands in its trigger area an arrow button shows;
// pressing it (the hero's secLocBtn) carries the hero down into the pipe (or up out of it) as a
// non-colliding kinematic body drawn behind the scenery, at a fixed speed, places it at the
// exit, gives control back and gives the camera new horizontal bounds. Each pipe works once per
// scene, and the hero cannot die while it moves.
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace bh {

class CameraFollow;
class Player;

class SecLocT : public Component {
  BH_COMPONENT(SecLocT)
 public:
  GameObject* point1 = nullptr;
  GameObject* point2 = nullptr;
  float speed = 0;
  float minX = 0, maxX = 0;
  GameObject* button = nullptr;
  bool up = false;

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override;
  void onTriggerStay(Collider2D& other) override;
  void onTriggerExit(Collider2D& other) override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  void updateButton();
  void beginTransport();
  void endTransport();
  void setHeroSolid(bool solid);
  void freezeBackdrops();
  void releaseBackdrops();

  bool ready_ = false;
  bool startMove_ = false;
  Player* player_ = nullptr;
  CameraFollow* cameraFollow_ = nullptr;
  bool b_ = false;
  bool c_ = false;
  bool t_ = false;
  bool a_ = false;
  int heroOrder_ = 0;  // the hero's sorting order before the slide, given back after it
  // Backdrops a downward pipe took off their parents, to put back on the way up.
  std::vector<std::pair<GameObject*, Transform*>> detached_;
};

}  // namespace bh
