/*
 * Answers the hero's entry with an animation and a push. The animation starts first and plays even
 * when no hero body is found to push. bounceFrame moves frameIndex_ on and schedules itself by
 * name until the index is back at 0, so the name registered in describe and the string given to
 * invoke must match.
 */
#include "platforms/Trampoline.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/OwnSound.h"
#include "game/SpriteCycle.h"
#include "player/Player.h"

namespace bh {

void Trampoline::describe(ClassBuilder<Trampoline>& c) {
  c.summary("A spring: the hero entering its trigger zone loses its vertical speed and gets an impulse of 18 up, "
            "left or right; the spring plays its animation once (and the AudioSource on its object, if any).")
      .field("dir", &Trampoline::dir, "direction of the push: up, left or right (side springs turn 90° or 270° at start)")
      .state("player", &Trampoline::player_, "the hero, looked up before the first frame")
      .field("anim", &Trampoline::anim, "frames of the spring; frame 0 is the resting look, 1 onwards play at 0.05 s")
      .state("spriteRenderer", &Trampoline::spriteRenderer_, "its own sprite display, taken before the first frame")
      .state("frameIndex", &Trampoline::frameIndex_, "frame shown")
      .op("bounceFrame", &Trampoline::bounceFrame, "one animation step (scheduled every 0.05 s while the spring plays)");
}
BH_REGISTER_COMPONENT(Trampoline)

void Trampoline::start() {
  player_ = findObjectOfType<Player>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  // Turned by 90 degrees, up points left; turned by 270, it points right. This agrees with the
  // push vectors in onTriggerEnter.
  if (dir == TrampolineDirection::left) transform().rotate({0, 0, 90});
  if (dir == TrampolineDirection::right) transform().rotate({0, 0, 270});
}

void Trampoline::onTriggerEnter(Collider2D& other) {
  if (other.gameObject().layer() != layer::hero) return;
  if (!player_) player_ = other.gameObject().getComponent<Player>();  // made before the hero was
  frameIndex_ = 0;
  if (spriteRenderer_ && !anim.empty()) spriteRenderer_->sprite = anim[0];
  bounceFrame();
  playOwnSound(*this);
  Rigidbody2D* rb = player_ ? player_->rb : nullptr;
  if (!rb) return;
  // Clearing the vertical speed first gives a hero falling at 12 units/s the same throw as one at
  // rest. The horizontal speed is kept, so a side push adds to it.
  rb->setVelocity({rb->velocity().x, 0});
  const Vec2 push = dir == TrampolineDirection::up     ? Vec2(0, 1)
                    : dir == TrampolineDirection::left ? Vec2(-1, 0)
                                                        : Vec2(1, 0);
  rb->addImpulse(push * kImpulse);
}

void Trampoline::bounceFrame() {
  // Frames 1 to the last, then back to the resting frame 0, where the animation stops.
  showNextFrame(anim, frameIndex_, spriteRenderer_);
  // With four frames, frame 1 shows at once, 2 and 3 follow at 0.05 s and 0.10 s, and frame 0
  // returns at 0.15 s and ends the chain.
  if (frameIndex_ != 0) invoke("bounceFrame", kFrameTime);
}

}  // namespace bh
