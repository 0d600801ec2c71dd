#include "player/PlayerMotion.h"

#include <cmath>

namespace bh {

namespace {

// One step in the making: the state it changes, the commands it records and its copy of the
// body's velocity, which each command changes the way the body will.
class Stepper {
 public:
  Stepper(const MotionState& state, const MotionInput& in, const MotionTuning& tuning)
      : in_(in), tuning_(tuning) {
    out_.state = state;
    out_.velocity = in.velocity;
  }

  MotionStep done() { return std::move(out_); }

  void frame(float dt) {
    if (in_.alive) {
      if (!in_.suspended) drive(s().drive);
      drag();
      gravity();
    }
    coyote(dt);
  }

  void jump() {
    MotionState& st = s();
    if (!(in_.grounded || st.coyoteJump)) {
      // With the jump-buffer assist a press in the air is kept for a moment and taken on
      // landing; without it the press is lost.
      if (!in_.inWater && !in_.levelCompleted && in_.jumpBufferAssist) {
        st.jumpBuffered = true;
        st.jumpBufferedAt = in_.now;
      }
      return;
    }
    if (in_.levelCompleted || in_.inWater) return;
    st.jumpBuffered = false;
    out_.jumped = true;

    setVelocityY(0);
    linearDrag(0);
    impulse(Vec2::up() * tuning_.jumpForce);

    st.isJumping = true;
    st.coyoteStarted = false;
    st.coyoteJump = false;
    st.coyoteLeft = tuning_.coyoteTime;
  }

  void stop() {
    MotionState& st = s();
    st.mL = st.mR = false;
    setVelocityX(0);
    st.drive = 0;
  }

 private:
  MotionState& s() { return out_.state; }
  Vec2& v() { return out_.velocity; }

  // `h` is the drive read before this frame's keys: the force and the turn follow it.
  void drive(float h) {
    MotionState& st = s();
    if (in_.leftHeld || st.mL) {
      st.drive = -motion::kDrive;
      st.dir = -1;
    }
    if (in_.rightHeld || st.mR) {
      st.drive = motion::kDrive;
      st.dir = 1;
    }
    if (in_.leftReleased || in_.rightReleased) stop();
    if (in_.jumpPressed) jump();
    else if (st.jumpBuffered) bufferedJump();
    swimKeys();

    push({BodyCommand::force, Vec2::right() * (h * tuning_.moveSpeed)});

    if ((h > 0 && !st.facingRight) || (h < 0 && st.facingRight)) {
      st.facingRight = !st.facingRight;
      push({BodyCommand::turn, {}, st.facingRight ? 1.0f : 0.0f});
    }

    if (std::fabs(v().x) > tuning_.maxSpeed) setVelocityX(v().x > 0 ? tuning_.maxSpeed : -tuning_.maxSpeed);
    if (st.mV) setVelocityY(st.moveVertical);
  }

  void bufferedJump() {
    // Taken in the first frame the hero may jump, if the press is at most kJumpBuffer old.
    if (in_.now - s().jumpBufferedAt > motion::kJumpBuffer + 1e-6) {
      s().jumpBuffered = false;
      return;
    }
    if (in_.grounded || s().coyoteJump) jump();
  }

  void swimKeys() {
    // On a keyboard the arrows swim, as the swim buttons do (W keeps its jump, which does nothing
    // in water); a key's release stops only the swimming the keys started.
    MotionState& st = s();
    if (in_.inWater && in_.swimUpHeld) {
      st.mV = true;
      st.moveVertical = motion::kSwimSpeed;
    } else if (in_.inWater && in_.swimDownHeld) {
      st.mV = true;
      st.moveVertical = -motion::kSwimSpeed;
    } else if (st.keySwim) {
      st.mV = false;
    }
    st.keySwim = in_.inWater && (in_.swimUpHeld || in_.swimDownHeld);
  }

  void drag() {
    const MotionState& st = s();
    const Vec2 now = v();
    bool turning = (st.drive > 0 && now.x < 0) || (st.drive < 0 && now.x > 0);
    if (in_.inWater) {
      gravityScale(in_.grounded ? 2.0f : 0.5f);
      return;
    }
    if (in_.grounded) {
      if (!st.isJumping) linearDrag((std::fabs(st.drive) < 0.4f || turning) ? tuning_.linearDrag : 0.0f);
    } else {
      gravityScale(tuning_.gravity);
      linearDrag(tuning_.linearDrag * 0.15f);
      if (now.y < 0) gravityScale(tuning_.fallM * tuning_.gravity);
    }
  }

  void gravity() {
    if (in_.inWater) return;
    MotionState& st = s();
    gravityScale(tuning_.gravity);
    if (in_.grounded) {
      st.destroyedBlock = false;
      st.touchedBlock = false;
      // Soften the landing of a jump.
      if (st.isJumping && v().y < 0) divideVelocityY(6.0f);
      if (v().y <= 0) st.isJumping = false;
    } else {
      linearDrag(tuning_.linearDrag * 0.15f);
      if (v().y < 0)
        gravityScale(tuning_.fallM * tuning_.gravity);
      else if (v().y > 0)
        gravityScale(tuning_.gravity * tuning_.fallM * 0.5f);
    }
    if (in_.grounded && v().y < -2.0f) setVelocityY(0);
  }

  // Started once per walk-off and re-armed only by a jump, so landing without jumping leaves
  // the next walk-off without grace. It waits until the hero has stood on the ground, so the
  // drop at a level's start does not spend its first ledge's grace.
  void coyote(float dt) {
    MotionState& st = s();
    if (in_.grounded) st.hasStood = true;
    if (!in_.grounded && !st.isJumping && st.hasStood) {
      if (!st.coyoteStarted) {
        st.coyoteStarted = true;
        st.coyoteLeft = tuning_.coyoteTime;
      }
      st.coyoteLeft -= dt;
      st.coyoteJump = st.coyoteLeft > 0;
    }
  }

  void push(BodyCommand c) { out_.body.push_back(c); }
  void setVelocityX(float x) {
    push({BodyCommand::setVelocityX, {}, x});
    v().x = x;
  }
  void setVelocityY(float y) {
    push({BodyCommand::setVelocityY, {}, y});
    v().y = y;
  }
  void divideVelocityY(float d) {
    push({BodyCommand::divideVelocityY, {}, d});
    v().y = v().y / d;
  }
  void impulse(Vec2 i) {
    push({BodyCommand::impulse, i});
    if (in_.dynamicBody && in_.mass > 0) v() += i * (1.0f / in_.mass);
  }
  void gravityScale(float g) { push({BodyCommand::gravityScale, {}, g}); }
  void linearDrag(float d) { push({BodyCommand::linearDrag, {}, d}); }

  const MotionInput& in_;
  const MotionTuning& tuning_;
  MotionStep out_;
};

}  // namespace

MotionStep stepMotion(const MotionState& state, const MotionInput& in, const MotionTuning& tuning, float dt) {
  Stepper s(state, in, tuning);
  s.frame(dt);
  return s.done();
}

MotionStep jumpPressed(const MotionState& state, const MotionInput& in, const MotionTuning& tuning) {
  Stepper s(state, in, tuning);
  s.jump();
  return s.done();
}

MotionStep stopDrive(const MotionState& state, const MotionInput& in) {
  MotionTuning none;
  Stepper s(state, in, none);
  s.stop();
  return s.done();
}

}  // namespace bh
