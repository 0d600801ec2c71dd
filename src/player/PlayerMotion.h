#pragma once
// The hero's motion as a step: from what it carried from the last frame, this frame's keys and
// buttons, what the probes found, its tuning and the time step, to what it carries into the
// next frame and the list of things its body must have done to it (drive force, jump impulse,
// speed cap, drag and gravity scale), in order. The step touches no scene, so it can be tested
// on its own; the Player component gathers the inputs, calls it and applies the result.
//
// The body commands are relative where the frame's rules are ("cap x, keep y"), so the
// component applies each one to the body's real velocity in the order the rules give them;
// the step keeps its own copy of the velocity only to take the rules' decisions.
#include <vector>

#include "engine/Math.h"

namespace bh {

// The Player fields of the same names.
struct MotionTuning {
  float moveSpeed = 0;   // drive force per unit of drive
  float maxSpeed = 0;    // cap on the horizontal speed
  float jumpForce = 0;   // upward impulse of a jump
  float gravity = 0;     // gravity scale on land
  float linearDrag = 0;  // drag on the ground
  float fallM = 0;       // fall multiplier while airborne
  float coyoteTime = 0;  // seconds after a walk-off in which a jump is still allowed
};

// What the motion carries from frame to frame. Player holds it and registers its members under
// these names, or the ones in backquotes.
struct MotionState {
  float drive = 0;  // `direction.x`: -6, 0 or +6
  float dir = 1;    // facing of the last left/right command
  bool facingRight = true;
  bool mL = false, mR = false, mV = false;  // left, right and a swim button held
  float moveVertical = 0;                   // swim speed while `mV`
  bool isJumping = false;
  float coyoteLeft = 0;  // `time`: seconds left of the coyote window
  bool coyoteStarted = false;
  bool coyoteJump = false;
  bool hasStood = false;  // has stood on the ground since the level started
  bool jumpBuffered = false;
  double jumpBufferedAt = 0;  // scaled game seconds
  bool keySwim = false;       // the arrow keys, not a swim button, are swimming
  bool destroyedBlock = false;
  bool touchedBlock = false;
};

// This frame's keys, the hero's situation and its body at the frame's start.
struct MotionInput {
  bool leftHeld = false, rightHeld = false;
  bool leftReleased = false, rightReleased = false;  // no other key of the action still held
  bool jumpPressed = false;
  bool swimUpHeld = false, swimDownHeld = false;
  bool alive = true;            // not dead: a dead hero is not driven
  bool suspended = false;       // `pM`: the drive is skipped (the secret-location transport)
  bool levelCompleted = false;  // the jump is refused and nothing is buffered
  bool jumpBufferAssist = false;
  double now = 0;  // scaled game seconds
  bool grounded = false;  // the ground probe of the last frame
  bool inWater = false;
  Vec2 velocity;         // the body's velocity before the step
  float mass = 1;        // the body's mass, for the jump impulse's effect on `velocity`
  bool dynamicBody = true;  // only a dynamic body takes the impulse
};

// One thing to do to the body. `setVelocityX`/`Y` keep the other axis as the body has it;
// `divideVelocityY` divides the body's own y velocity; `turn` mirrors the hero to `facingRight`.
struct BodyCommand {
  enum Kind { force, impulse, setVelocityX, setVelocityY, divideVelocityY, gravityScale, linearDrag, turn };
  Kind kind;
  Vec2 vector;      // force, impulse
  float value = 0;  // the other kinds (turn: 1 faces right, 0 left)
  bool operator==(const BodyCommand&) const = default;
};

struct MotionStep {
  MotionState state;
  std::vector<BodyCommand> body;
  bool jumped = false;  // a jump was taken: dust, sound and the dust's end are the component's
  Vec2 velocity;        // the step's idea of the body's velocity after its commands
};

namespace motion {
inline constexpr float kDrive = 6.0f;       // the drive a left or right command sets
inline constexpr double kJumpBuffer = 0.1;  // how old a press in the air may be when the hero lands
inline constexpr float kSwimSpeed = 5.0f;   // vertical speed while a swim button is held
}  // namespace motion

// One frame: drive, jump (pressed or buffered), swim keys, speed cap, drag and gravity while
// alive and not suspended (drag and gravity also while suspended), then the coyote countdown.
MotionStep stepMotion(const MotionState& state, const MotionInput& in, const MotionTuning& tuning, float dt);

// The jump button: a jump on the ground or within coyote time; in the air, with the assist, a
// press kept for landing. Refused in water and once the level is completed.
MotionStep jumpPressed(const MotionState& state, const MotionInput& in, const MotionTuning& tuning);

// Left or right released: stop driving and stop dead horizontally.
MotionStep stopDrive(const MotionState& state, const MotionInput& in);

}  // namespace bh
