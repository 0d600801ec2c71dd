/*
 * Launches a single ball at a time and counts the wait for the next only while none exists. The
 * first frame schedules startSpawning, and until that has run every update returns at once. From
 * then on update either leaves because the current ball is still there, or adds frame time to the
 * wait and, once it is over, creates a ball at the spawner's position and pushes it upward.
 */
#include "hazards/MagmaballSpawner.h"

#include "engine/Physics.h"
#include "game/Interval.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "hazards/HazardSteps.h"

namespace bh {

void MagmaballSpawner::describe(ClassBuilder<MagmaballSpawner>& c) {
  c.summary("Throws a magma ball straight up, one at a time: the next more than `delay` seconds after the last has "
            "gone, the first after `delayBeforeStart` and `delay`.")
      .field("speed", &MagmaballSpawner::speed, "size of the upward impulse given to each ball (mass x units/s)")
      .field("delay", &MagmaballSpawner::delay, "seconds to wait, once no ball is left, before the next is launched")
      .field("delayBeforeStart", &MagmaballSpawner::delayBeforeStart,
             "seconds from its first frame until it starts counting (a level can stagger its spawners)")
      .state("waitTime", &MagmaballSpawner::waitTime_,
             "seconds waited since the last ball disappeared (or since the start); frozen while a ball exists")
      .field("magmaball", &MagmaballSpawner::magmaball, "the ball to launch: carries a Magmaball and a dynamic body")
      .state("currentBall", &MagmaballSpawner::currentBall_, "the ball launched last, until it has been removed")
      .state("isStarted", &MagmaballSpawner::isStarted_, "the initial delay is over")
      .op("startSpawning", &MagmaballSpawner::startSpawning,
          "ends the initial delay (scheduled on itself `delayBeforeStart` seconds after its first frame)");
}
BH_REGISTER_COMPONENT(MagmaballSpawner)

void MagmaballSpawner::checkAuthoring(AuthoringCheck& check) const {
  check.require(magmaball != nullptr, "magmaball", "names no template, so the spawner would launch nothing");
  // A null template passes here, because the check above already reports it.
  check.require(!magmaball || templateCarries(magmaball, "Magmaball"), "magmaball",
                "names a template without a Magmaball: the ball would never go, and the spawner would wait for ever");
}

// The string must match the operation name registered in describe.
void MagmaballSpawner::start() { invoke("startSpawning", delayBeforeStart); }

void MagmaballSpawner::startSpawning() { isStarted_ = true; }

// The reference can still be set when its ball has already been marked destroyed; such a ball
// counts as gone.
bool MagmaballSpawner::ballExists() const { return currentBall_ && !currentBall_->isDestroyed(); }

void MagmaballSpawner::update() {
  if (!isStarted_) return;
  if (ballExists()) return;  // the wait starts only once the ball has gone
  currentBall_ = nullptr;
  // The first launch needs both waits: with delayBeforeStart 1 and delay 2 it comes a little more
  // than 3 seconds after the first frame.
  if (!intervalOver(waitTime_, delay, Component::time().deltaTime())) return;
  currentBall_ = instantiate(magmaball, transform().position());
  // An impulse changes velocity by its size divided by the mass: speed 10 on a body of mass 2
  // gives 5 units per second.
  if (currentBall_)
    if (auto* rb = currentBall_->getComponent<Rigidbody2D>()) rb->addImpulse(Vec2::up() * speed);
}

}  // namespace bh
