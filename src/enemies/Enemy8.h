#pragma once
// The torpedo: it rises (or descends) two units from where it was launched, shakes in warning,
// runs sideways for eight seconds showing its `bubble`, shakes again and sinks out of the view.
// It runs along its own left axis: launched to the left of the hero it faces the world's right
// (rotation 0), to its right it is turned (0, -180, 0). Touching the hero it bursts (its `boom`
// does the hurting); fireballs clang off it.
#include <vector>

#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Physics.h"

namespace bh {

class Camera;
class Player;

class Enemy8 : public Component {
  BH_COMPONENT(Enemy8)
 public:
  static constexpr float kClimb = 2;           // the first move ends 2 units up (or down)
  static constexpr float kRunSeconds = 8;
  static constexpr float kSinkSpeed = 2.5f;
  static constexpr float kOffSideX = 0.1f;     // removed beyond 10 % of the view to either side
  static constexpr float kOffBottomY = -0.2f;  // a sinking torpedo, this far below the view

  float time = 0;
  float power = 0;
  float speed = 0;
  float upDownSpeed = 0;
  bool upDown = false;
  float duration = 0;
  float slowDownAmount = 0;
  std::vector<Sprite> sprites;
  bool shake = false;
  bool running = false;  // registered as "start": running sideways
  bool move = false;
  GameObject* bubble = nullptr;
  const Template* boom = nullptr;
  const Template* hitEffect = nullptr;
  AudioClip launchSound;  // played as it is launched

  void start() override;
  void update() override;
  void onTriggerEnter(Collider2D& other) override { onContact(other.gameObject()); }
  void onCollisionEnter(const Collision2D& c) override { onContact(*c.gameObject); }
  void checkAuthoring(AuthoringCheck& check) const override;

  void nextFrame();
  void sink();

 private:
  void stop();
  void shakeStep(float dt);
  void onContact(GameObject& other);

  SpriteRenderer* spriteRenderer_ = nullptr;
  Player* player_ = nullptr;
  Vec3 originPosition_;
  Camera* mainCamera_ = nullptr;
  bool isSinking_ = false;
  int frameIndex_ = 0;
  float durationStart_ = 0;
};

}  // namespace bh
