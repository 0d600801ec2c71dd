// The hero's motion step on its own, without a scene: each case is a state, the frame's keys
// and situation, and what the body must end up with (as a body given the step's commands in
// order would) and what the step carries on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "player/PlayerMotion.h"

namespace bh::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

MotionTuning tuning() {
  MotionTuning t;
  t.moveSpeed = 12;
  t.maxSpeed = 7;
  t.jumpForce = 20.5f;
  t.gravity = 2.5f;
  t.fallM = 3;
  t.linearDrag = 8;
  t.coyoteTime = 0.1f;
  return t;
}

// A body that takes the commands the way Rigidbody2D does: what the component would leave it with.
struct ModelBody {
  Vec2 velocity;
  float mass = 1;
  Vec2 force;
  float gravityScale = -1, linearDrag = -1;  // -1: never set this frame
  int turns = 0;
  bool facesRight = true;

  void take(const MotionStep& step) {
    for (const BodyCommand& c : step.body) {
      switch (c.kind) {
        case BodyCommand::force: force += c.vector; break;
        case BodyCommand::impulse: velocity += c.vector / mass; break;
        case BodyCommand::setVelocityX: velocity.x = c.value; break;
        case BodyCommand::setVelocityY: velocity.y = c.value; break;
        case BodyCommand::divideVelocityY: velocity.y /= c.value; break;
        case BodyCommand::gravityScale: gravityScale = c.value; break;
        case BodyCommand::linearDrag: linearDrag = c.value; break;
        case BodyCommand::turn:
          ++turns;
          facesRight = c.value != 0;
          break;
      }
    }
  }
};

struct Frame {
  MotionStep step;
  ModelBody body;
};

Frame run(const MotionState& s, MotionInput in, float dt = kDt) {
  Frame f;
  f.body.velocity = in.velocity;
  f.body.mass = in.mass;
  f.step = stepMotion(s, in, tuning(), dt);
  f.body.take(f.step);
  return f;
}

MotionState standing() {
  MotionState s;
  s.hasStood = true;
  return s;
}
MotionInput onGround() {
  MotionInput in;
  in.grounded = true;
  return in;
}

TEST(PlayerMotion, JumpTakenOnlyWhereTheRulesAllowIt) {
  struct Case {
    std::string name;
    std::function<void(MotionState&, MotionInput&)> set;
    bool jumps;
  } cases[] = {
      {"on the ground", [](MotionState&, MotionInput&) {}, true},
      {"within coyote time", [](MotionState& s, MotionInput& in) { in.grounded = false, s.coyoteJump = true; }, true},
      {"in the air", [](MotionState&, MotionInput& in) { in.grounded = false; }, false},
      {"in water", [](MotionState&, MotionInput& in) { in.inWater = true; }, false},
      {"level completed", [](MotionState&, MotionInput& in) { in.levelCompleted = true; }, false},
      {"suspended", [](MotionState&, MotionInput& in) { in.suspended = true; }, false},
      {"dead", [](MotionState&, MotionInput& in) { in.alive = false; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionState s = standing();
    MotionInput in = onGround();
    in.jumpPressed = true;
    in.velocity = {3, -0.5f};
    in.mass = 2;
    c.set(s, in);
    Frame f = run(s, in);
    EXPECT_EQ(f.step.jumped, c.jumps);
    EXPECT_EQ(f.step.state.isJumping, c.jumps);
    if (c.jumps) {
      // The fall so far is dropped, the impulse acts on the mass; the run speed stays.
      EXPECT_FLOAT_EQ(f.body.velocity.y, 20.5f / 2);
      EXPECT_FLOAT_EQ(f.body.velocity.x, 3);
      EXPECT_FLOAT_EQ(f.step.state.coyoteLeft, 0.1f);
      EXPECT_FALSE(f.step.state.coyoteJump);
      EXPECT_FALSE(f.step.state.coyoteStarted);
      // On the ground the land scale; in the air already the rising one.
      EXPECT_FLOAT_EQ(f.body.gravityScale, in.grounded ? 2.5f : 2.5f * 3 * 0.5f);
    } else {
      EXPECT_LE(f.body.velocity.y, 0);
    }
  }
}

TEST(PlayerMotion, TheButtonJumpFollowsTheSameRuleAsTheKey) {
  MotionInput in = onGround();
  in.velocity = {-4, 0};
  MotionStep step = jumpPressed(standing(), in, tuning());
  ASSERT_TRUE(step.jumped);
  EXPECT_FLOAT_EQ(step.velocity.y, 20.5f);
  in.inWater = true;
  EXPECT_FALSE(jumpPressed(standing(), in, tuning()).jumped);
}

TEST(PlayerMotion, CoyoteWindowStartsOnceAtAWalkOffAndRunsOut) {
  MotionState s = standing();
  MotionInput air;  // walked off: neither grounded nor jumping
  Frame f = run(s, air);
  EXPECT_TRUE(f.step.state.coyoteStarted);
  EXPECT_TRUE(f.step.state.coyoteJump);
  EXPECT_NEAR(f.step.state.coyoteLeft, 0.1f - kDt, 1e-6);

  int framesWithGrace = 1;
  s = f.step.state;
  for (int i = 0; i < 20; ++i) {
    s = run(s, air).step.state;
    if (s.coyoteJump) ++framesWithGrace;
  }
  EXPECT_NEAR(framesWithGrace * kDt, 0.1f, kDt);  // the coyote time, to within a frame
  air.jumpPressed = true;
  EXPECT_FALSE(run(s, air).step.jumped);

  // Landing without a jump does not re-arm it: the next walk-off has no grace at all.
  s = run(s, onGround()).step.state;
  EXPECT_FALSE(run(s, MotionInput{}).step.state.coyoteJump);

  // Before the hero has first stood on the ground (the drop at the level's start) no window opens.
  EXPECT_FALSE(run(MotionState{}, MotionInput{}).step.state.coyoteStarted);
}

TEST(PlayerMotion, BufferedPressIsTakenOnLandingWhileFresh) {
  struct Case {
    bool assist;
    double landAfter;
    bool jumps;
  } cases[] = {{true, 0.05, true}, {true, 0.1, true}, {true, 0.15, false}, {false, 0.05, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.assist) + " " + std::to_string(c.landAfter));
    MotionInput air;
    air.jumpPressed = true;
    air.jumpBufferAssist = c.assist;
    air.now = 10;
    MotionStep press = run(MotionState{}, air).step;
    EXPECT_FALSE(press.jumped);
    EXPECT_EQ(press.state.jumpBuffered, c.assist);

    MotionInput land = onGround();
    land.now = 10 + c.landAfter;
    MotionStep landing = run(press.state, land).step;
    EXPECT_EQ(landing.jumped, c.jumps);
    EXPECT_FALSE(landing.state.jumpBuffered);  // taken or dropped, never kept past landing
  }
}

TEST(PlayerMotion, DriveCapsAndTurnsFromTheDriveBeforeThisFramesKeys) {
  MotionState s = standing();
  MotionInput in = onGround();
  in.leftHeld = true;
  Frame first = run(s, in);
  EXPECT_FLOAT_EQ(first.step.state.drive, -6);
  EXPECT_FLOAT_EQ(first.step.state.dir, -1);
  EXPECT_FLOAT_EQ(first.body.force.x, 0);  // the force follows last frame's drive
  EXPECT_EQ(first.body.turns, 0);

  Frame second = run(first.step.state, in);
  EXPECT_FLOAT_EQ(second.body.force.x, -6 * 12);
  EXPECT_EQ(second.body.turns, 1);
  EXPECT_FALSE(second.body.facesRight);
  EXPECT_FALSE(second.step.state.facingRight);
  EXPECT_EQ(run(second.step.state, in).body.turns, 0);  // turned once only

  struct Cap {
    float vx, expected;
  } caps[] = {{9, 7}, {-9, -7}, {6.5f, 6.5f}, {7, 7}};
  for (const Cap& c : caps) {
    MotionInput fast = onGround();
    fast.velocity = {c.vx, 0};
    EXPECT_FLOAT_EQ(run(s, fast).body.velocity.x, c.expected) << c.vx;
  }
}

TEST(PlayerMotion, ReleasingADirectionStopsTheHeroDead) {
  MotionState s = standing();
  s.drive = 6;
  s.mR = true;
  MotionInput in = onGround();
  in.rightReleased = true;
  in.velocity = {5, 1};
  Frame f = run(s, in);
  EXPECT_FLOAT_EQ(f.step.state.drive, 0);
  EXPECT_FALSE(f.step.state.mR);
  EXPECT_FLOAT_EQ(f.body.velocity.x, 0);
  EXPECT_FLOAT_EQ(f.body.force.x, 6 * 12);  // this frame still pushes with the old drive
  EXPECT_FLOAT_EQ(stopDrive(s, in).velocity.x, 0);
}

TEST(PlayerMotion, DragAndGravityFollowGroundAirAndWater) {
  struct Case {
    std::string name;
    bool grounded, inWater, jumping;
    float drive, vy;
    float gravityScale, linearDrag;  // -1: left as it was
    float vyAfter;
    bool stillJumping;
  } cases[] = {
      {"standing", true, false, false, 0, 0, 2.5f, 8, 0, false},
      {"running", true, false, false, 6, 0, 2.5f, 0, 0, false},
      {"rising", false, false, true, 0, 4, 2.5f * 3 * 0.5f, 8 * 0.15f, 4, true},
      {"falling", false, false, false, 0, -4, 3 * 2.5f, 8 * 0.15f, -4, false},
      {"landing a jump softly", true, false, true, 0, -6, 2.5f, -1, -1, false},
      {"landing a jump hard", true, false, true, 0, -18, 2.5f, -1, 0, false},
      {"landing a drop", true, false, false, 0, -6, 2.5f, 8, 0, false},
      {"swimming", false, true, false, 0, -1, 0.5f, -1, -1, false},
      {"on the sea floor", true, true, false, 0, 0, 2.0f, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionState s = standing();
    s.isJumping = c.jumping;
    s.drive = c.drive;
    MotionInput in;
    in.grounded = c.grounded;
    in.inWater = c.inWater;
    in.velocity = {0, c.vy};
    Frame f = run(s, in);
    EXPECT_FLOAT_EQ(f.body.gravityScale, c.gravityScale);
    EXPECT_FLOAT_EQ(f.body.linearDrag, c.linearDrag);
    EXPECT_FLOAT_EQ(f.body.velocity.y, c.vyAfter);
    EXPECT_EQ(f.step.state.isJumping, c.stillJumping);
  }
}

TEST(PlayerMotion, ArrowKeysSwimOnlyInWaterAndStopOnlyTheirOwnSwimming) {
  MotionState s = standing();
  MotionInput in;
  in.inWater = true;
  in.swimUpHeld = true;
  Frame up = run(s, in);
  EXPECT_TRUE(up.step.state.mV);
  EXPECT_FLOAT_EQ(up.body.velocity.y, 5);

  in.swimUpHeld = false;
  in.swimDownHeld = true;
  EXPECT_FLOAT_EQ(run(up.step.state, in).body.velocity.y, -5);

  in.swimDownHeld = false;
  EXPECT_FALSE(run(up.step.state, in).step.state.mV);  // released: the keys' swimming stops

  MotionState button = s;  // a swim button holds mV; the keys' release leaves it alone
  button.mV = true;
  button.moveVertical = 5;
  EXPECT_TRUE(run(button, in).step.state.mV);

  MotionInput land;
  land.swimUpHeld = true;
  EXPECT_FALSE(run(s, land).step.state.mV);  // out of water the arrows do not swim
}

TEST(PlayerMotion, ADeadOrSuspendedHeroIsNotDriven) {
  MotionState s = standing();
  s.drive = 6;
  MotionInput in = onGround();
  in.rightHeld = true;
  in.velocity = {9, 0};

  in.alive = false;
  Frame dead = run(s, in);
  EXPECT_TRUE(dead.step.body.empty());
  in.grounded = false;
  EXPECT_TRUE(run(s, in).step.state.coyoteStarted);  // the coyote clock runs regardless

  in.alive = true;
  in.grounded = true;
  in.suspended = true;
  Frame suspended = run(s, in);
  EXPECT_FLOAT_EQ(suspended.body.force.x, 0);
  EXPECT_FLOAT_EQ(suspended.body.velocity.x, 9);  // no cap either
  EXPECT_FLOAT_EQ(suspended.body.gravityScale, 2.5f);  // but drag and gravity still apply
}

TEST(PlayerMotion, LandingClearsTheBrickFlags) {
  MotionState s = standing();
  s.destroyedBlock = s.touchedBlock = true;
  MotionStep air = run(s, MotionInput{}).step;
  EXPECT_TRUE(air.state.destroyedBlock);
  EXPECT_TRUE(air.state.touchedBlock);
  MotionStep ground = run(s, onGround()).step;
  EXPECT_FALSE(ground.state.destroyedBlock);
  EXPECT_FALSE(ground.state.touchedBlock);
}

}  // namespace
}  // namespace bh::testing
