// Scenario tests of the hero: headless scenes with a ground box, the hero's body and its
// partners, driven by scripted keys and buttons at the fixed frame rate.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "level/LevelManager.h"
#include "menus/Ads.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"
#include "presentation/SoundManager.h"
#include "support/GameTest.h"
#include "support/HeroWatch.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {

constexpr float kG = 9.81f;

// The recommended tuning of the 1x1 hero on 1-unit tiles. Every scenario below runs with it,
// and HeroTuning.* measures what it feels like.
struct HeroTuning {
  float moveSpeed = 12.0f;   // drive 6 x 12 = 72 units/s^2 on a mass of 1: top speed in 0.1 s
  float maxSpeed = 7.0f;
  float jumpForce = 20.5f;   // about four tiles of jump height
  float gravity = 2.5f;
  float fallM = 3.0f;        // rising at 2.5 x 3 x 0.5 = 3.75 g, falling at 7.5 g
  float linearDrag = 8.0f;   // ground stop; 1.2 in the air
  float coyoteTime = 0.1f;
  Vec2 groundOffset{0, -0.4f};
  Vec2 ceilingOffset{0, 0.3f};
  float collisionRadius = 0.2f;  // reaches 0.1 below the feet and 0.1 above the head
  Vec2 wallOffsetOne{0.4f, -0.05f};
  Vec2 wallOffsetTwo{-0.4f, -0.05f};
  float wallRadius = 0.1f;
  float mass = 1.0f;
  Vec2 colliderSize{0.8f, 0.9f};
  Vec2 colliderOffset{0, -0.05f};  // feet at the object's position - 0.5, like the sprite
};
const HeroTuning kTuning;

constexpr int kGround = 8, kHero = 9, kEnemy = 11, kPowerUps = 13, kDeadly = 14, kHazard = 15, kShell = 16,
              kDead = 20, kWater = 22;

struct HeroTest : GameTest {
  Player* hero = nullptr;
  PlayerSkins* skins = nullptr;
  Rigidbody2D* body = nullptr;
  SpriteRenderer* sprite = nullptr;
  ParticleSystem* walkDust = nullptr;
  ParticleSystem* jumpDust = nullptr;
  GameObject *panel1 = nullptr, *panel2 = nullptr, *fireButton = nullptr, *boombButton = nullptr,
             *waterButtons = nullptr, *jumpButton = nullptr, *bubbles = nullptr;
  AudioClipAsset jumpClip{"jump", "", 0.3f, nullptr};  // id, path, seconds
  static SpriteAsset named(const char* id) {
    SpriteAsset asset;
    asset.id = id;
    return asset;
  }
  SpriteAsset idleAsset = named("idle"), run0 = named("run0"), run1 = named("run1"), run2 = named("run2"),
              jumpAsset = named("jumpPose");

  Scene& s() { return scene(); }

  // Ground with its top at `top` over [x0, x1].
  GameObject* ground(float x0, float x1, float top = 0) {
    return box("Ground", {(x0 + x1) / 2, top - 0.5f}, {x1 - x0, 1}, kGround);
  }
  GameObject* plain(const std::string& name, bool active) {
    GameObject* o = s().createObject(name);
    o->setActive(active);
    return o;
  }

  // The hero's partners (camera, sound, interface objects, ad controller), then the hero with
  // its feet at `feet`.
  void buildHero(Vec2 feet, const HeroTuning& t = kTuning) {
    GameObject* cam = s().createObject("Main Camera");
    cam->transform().setPosition({0, 2, -10});
    cam->addComponent<Camera>().orthographicSize = 5;

    GameObject* sound = s().createObject("Sound", nullptr, false);
    auto& jumpSource = sound->addComponent<AudioSource>();
    jumpSource.clip = AudioClip{&jumpClip};
    sound->addComponent<SoundManager>().jump_AudioS = &jumpSource;
    s().finishConstruction(sound);

    panel1 = plain("Panel1", false);
    panel1->addComponent<Animator>();
    panel2 = plain("Panel2", false);
    fireButton = plain("FireButton", false);
    boombButton = plain("BombButton", false);
    waterButtons = plain("SwimButtons", false);
    jumpButton = plain("JumpButton", true);
    bubbles = plain("Bubbles", false);
    s().createObject("Ads")->addComponent<a>();

    GameObject* o = s().createObject("Hero", nullptr, false);
    o->setLayer(kHero);
    o->transform().setPosition({feet.x, feet.y + 0.5f, 0});
    auto& col = o->addComponent<CapsuleCollider2D>();
    col.size = t.colliderSize;
    col.offset = t.colliderOffset;
    auto& rb = o->addComponent<Rigidbody2D>();
    rb.mass = t.mass;
    rb.gravityScale = t.gravity;
    rb.linearDrag = t.linearDrag;
    sprite = &o->addComponent<SpriteRenderer>();
    GameObject* walk = s().createObject("WalkDust", o);
    walkDust = &walk->addComponent<ParticleSystem>();
    GameObject* jump = s().createObject("JumpDust", o);
    jumpDust = &jump->addComponent<ParticleSystem>();

    auto& p = o->addComponent<Player>();
    p.ground = LayerMask::of(kGround);
    p.collisionRadius = t.collisionRadius;
    p.wallRadius = t.wallRadius;
    p.tuning.coyoteTime = t.coyoteTime;
    p.tuning.moveSpeed = t.moveSpeed;
    p.tuning.maxSpeed = t.maxSpeed;
    p.tuning.jumpForce = t.jumpForce;
    p.tuning.gravity = t.gravity;
    p.tuning.linearDrag = t.linearDrag;
    p.tuning.fallM = t.fallM;
    p.groundOffset = t.groundOffset;
    p.ceilingOffset = t.ceilingOffset;
    p.wallOffsetOne = t.wallOffsetOne;
    p.wallOffsetTwo = t.wallOffsetTwo;
    p.powerUps = kPowerUps;
    p.enemy = kEnemy;
    p.shell = kShell;
    p.player = kHero;
    p.playerGameOver = kDead;
    p.walking = walkDust;
    p.jumping = jumpDust;
    p.panel1 = panel1;
    p.panel2 = panel2;
    p.fireButton = fireButton;
    p.boombButton = boombButton;
    p.waterCntrlBtn = waterButtons;
    p.jumpBtn = jumpButton;
    p.bubbleSpwn = bubbles;

    auto& sk = o->addComponent<PlayerSkins>();
    sk.playerSprite = sprite;
    sk.idleTime = 0.2f;
    sk.runTime = 0.1f;
    sk.swimmingTime = 0.2f;
    skin look;
    look.idle = look.idlePowered = look.idleBoomb = {Sprite{&idleAsset}};
    look.run = look.runPowered = look.runBoomb = {Sprite{&run0}, Sprite{&run1}, Sprite{&run2}};
    look.jump = look.jumpPowered = look.jumpBoomb = Sprite{&jumpAsset};
    sk.playerCharacetrs = {look};
    s().finishConstruction(o);

    hero = &p;
    skins = &sk;
    body = &rb;
  }

  // A new empty scene; keys still held from an earlier case are let go first, and the sound
  // count starts again.
  void freshScene() {
    if (engine->scene()) {
      engine->input().releaseAll();
      frames(1);
    }
    newScene();
    jumpSoundsBefore = audio().playCount("jump");
  }
  int jumpSoundsBefore = 0;

  // A flat level: ground over [-30, 30] with the hero standing at `x`, settled.
  void flatLevel(float x = 0) {
    freshScene();
    ground(-30, 30);
    buildHero({x, 0.02f});
    frames(20);
    ASSERT_TRUE(hero->isGrounded);
  }

  Vec2 v() const { return body->velocity(); }
  float y() const { return hero->transform().position().y; }
  bool runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  int jumpSounds() { return audio().playCount("jump") - jumpSoundsBefore; }
  std::string state(const Component& c, const char* field) { return c.classInfo().field(field)->write(&c).dump(); }
};

// ---- tuning ----

TEST_F(HeroTest, RecommendedTuningGivesFourTileJumpsAndQuickStarts) {
  flatLevel();
  const float y0 = y();

  keyDown(Key::W);
  frames(1);
  keyUp(Key::W);
  float apex = y0;
  int rise = 0, fall = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        apex = std::max(apex, y());
        (v().y > 0 ? rise : fall)++;
        return fall > 0 && hero->isGrounded;
      },
      2000));
  const float height = apex - y0;
  std::printf("jump apex %.3f units, rise %.3f s, fall %.3f s\n", height, rise * kDt, fall * kDt);
  EXPECT_GE(height, 3.8f);
  EXPECT_LE(height, 4.3f);
  EXPECT_LT(fall, rise * 0.9f) << "the fall should be clearly quicker than the rise";

  frames(30);
  keyDown(Key::D);
  int toTop = 0;
  ASSERT_TRUE(runUntil([&] { return v().x >= kTuning.maxSpeed - 1e-3f || (++toTop, false); }, 480));
  std::printf("time to max speed %.3f s\n", toTop * kDt);
  EXPECT_LE(toTop * kDt, 0.15f);
}

// ---- driving ----

TEST_F(HeroTest, DriveAcceleratesFromTheNextFrameUpToTheSpeedCap) {
  flatLevel();
  keyDown(Key::D);
  frames(1);
  EXPECT_EQ(hero->motion.drive, 6.0f);
  EXPECT_EQ(hero->motion.dir, 1.0f);
  frames(1);
  EXPECT_EQ(v().x, 0.0f) << "the force of a frame uses the drive read before its keys";
  frames(1);
  EXPECT_NEAR(v().x, 6 * kTuning.moveSpeed / kTuning.mass * kDt, 1e-4f);
  EXPECT_EQ(walkDust->emissionRate, 15.0f);

  frames(120);
  EXPECT_FLOAT_EQ(v().x, kTuning.maxSpeed);
  EXPECT_TRUE(hero->motion.facingRight);

  keyUp(Key::D);
  keyDown(Key::A);
  frames(3);
  EXPECT_FALSE(hero->motion.facingRight);
  EXPECT_EQ(hero->transform().eulerAngles().y, 180.0f);
  frames(120);
  EXPECT_FLOAT_EQ(v().x, -kTuning.maxSpeed);
}

TEST_F(HeroTest, LeftAndRightTogetherDriveRight) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool left, right;  // buttons
    float direction, dir;
  };
  const Case cases[] = {
      {"A", {Key::A}, false, false, -6, -1},
      {"Left arrow", {Key::Left}, false, false, -6, -1},
      {"Right arrow", {Key::Right}, false, false, 6, 1},
      {"A and D", {Key::A, Key::D}, false, false, 6, 1},
      {"Left and Right arrows", {Key::Left, Key::Right}, false, false, 6, 1},
      {"left and right buttons", {}, true, true, 6, 1},
      {"left button and D", {Key::D}, true, false, 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    flatLevel();
    for (Key k : c.keys) keyDown(k);
    if (c.left) call(*hero, "ML");
    if (c.right) call(*hero, "MR");
    frames(60);
    EXPECT_EQ(hero->motion.drive, c.direction);
    EXPECT_EQ(hero->motion.dir, c.dir);
    EXPECT_EQ(v().x > 0, c.direction > 0);
  }
}

TEST_F(HeroTest, ReleasingADriveKeyStopsDeadThenTheHeldKeyDrivesAgain) {
  flatLevel();
  keyDown(Key::A);
  keyDown(Key::D);
  frames(60);
  ASSERT_FLOAT_EQ(v().x, kTuning.maxSpeed);

  keyUp(Key::A);
  frames(1);
  EXPECT_EQ(v().x, 0.0f);
  EXPECT_EQ(hero->motion.drive, 0.0f);
  frames(1);
  EXPECT_EQ(hero->motion.drive, 6.0f) << "D is still held";
  frames(60);
  EXPECT_FLOAT_EQ(v().x, kTuning.maxSpeed);

  // Releasing one key of a pair while its partner is held is no release.
  keyUp(Key::D);
  frames(1);
  keyDown(Key::Left);
  keyDown(Key::A);
  frames(60);
  keyUp(Key::A);
  frames(1);
  EXPECT_EQ(hero->motion.drive, -6.0f);
  EXPECT_FLOAT_EQ(v().x, -kTuning.maxSpeed);
  keyUp(Key::Left);
  frames(1);
  EXPECT_EQ(v().x, 0.0f);

  // The stop button behaves the same way and ends the button drive.
  call(*hero, "MR");
  frames(60);
  call(*hero, "MStop");
  EXPECT_EQ(v().x, 0.0f);
  frames(30);
  EXPECT_EQ(hero->motion.drive, 0.0f);
  EXPECT_EQ(walkDust->emissionRate, 0.0f);
}

TEST_F(HeroTest, SuspendedMovementSkipsDrivingButKeepsProbingAndPhases) {
  flatLevel();
  hero->pM = true;
  keyDown(Key::D);
  frames(30);
  EXPECT_EQ(hero->motion.drive, 0.0f);
  EXPECT_EQ(v().x, 0.0f);
  keyDown(Key::W);
  frames(5);
  EXPECT_FALSE(hero->motion.isJumping);
  EXPECT_TRUE(hero->isGrounded);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::idle);
}

TEST_F(HeroTest, IntroWalkAndFinishedLevel) {
  newScene();
  ground(-30, 30);
  auto& lm = s().createObject("LevelManager")->addComponent<LevelManager>();
  buildHero({0, 0.02f});
  frames(20);
  // The level manager's intro walk shows the run phase and walking dust without any input.
  ASSERT_TRUE(lm.move);
  EXPECT_EQ(hero->motion.drive, 0.0f);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::run);
  EXPECT_EQ(walkDust->emissionRate, 15.0f);

  lm.move = false;
  body->setVelocity({0, 0});
  frames(10);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::idle);

  // Once the level is finished, no left, right or jump input is taken.
  lm.completedLevel = true;
  call(*hero, "ML");
  call(*hero, "MR");
  EXPECT_FALSE(hero->motion.mL);
  EXPECT_FALSE(hero->motion.mR);
  keyDown(Key::W);
  frames(5);
  EXPECT_FALSE(hero->motion.isJumping);
  EXPECT_EQ(jumpSounds(), 0);
}

// ---- jumping ----

TEST_F(HeroTest, JumpGivesTheSameImpulseWithSoundAndDust) {
  flatLevel();
  call(*hero, "MJ");
  EXPECT_FLOAT_EQ(v().y, kTuning.jumpForce / kTuning.mass);
  EXPECT_TRUE(hero->motion.isJumping);
  EXPECT_EQ(body->getLinearDrag(), 0.0f);
  EXPECT_EQ(jumpDust->emissionRate, 20.0f);
  EXPECT_EQ(jumpSounds(), 1);
  seconds(0.2f);
  EXPECT_EQ(jumpDust->emissionRate, 0.0f);

  // A press in the air without grace does nothing and is not remembered.
  ASSERT_TRUE(runUntil([&] { return v().y < 0 && !hero->isGrounded; }, 500));
  keyDown(Key::W);
  frames(1);
  keyUp(Key::W);
  EXPECT_LT(v().y, 0.0f);
  ASSERT_TRUE(runUntil([&] { return hero->isGrounded && !hero->motion.isJumping; }, 500));
  frames(30);
  EXPECT_FALSE(hero->motion.isJumping);
  EXPECT_NEAR(v().y, 0.0f, 0.05f);
  EXPECT_EQ(jumpSounds(), 1);

  // While rising, gravity is halved against the fall.
  call(*hero, "MJ");
  frames(10);
  ASSERT_FALSE(hero->isGrounded);
  EXPECT_FLOAT_EQ(body->getGravityScale(), kTuning.gravity * kTuning.fallM * 0.5f);
  EXPECT_FLOAT_EQ(body->getLinearDrag(), kTuning.linearDrag * 0.15f);
  ASSERT_TRUE(runUntil([&] { return v().y < 0; }, 500));
  frames(1);
  EXPECT_FLOAT_EQ(body->getGravityScale(), kTuning.gravity * kTuning.fallM);
}

TEST_F(HeroTest, CoyoteTimeAllowsAJumpJustAfterWalkingOffALedge) {
  struct Case {
    int framesAfterEdge;
    bool jumps;
  };
  // The countdown starts in the frame after the probe loses the ground: 24 frames = 0.1 s.
  for (const auto c : {Case{10, true}, Case{22, true}, Case{26, false}, Case{40, false}}) {
    SCOPED_TRACE(c.framesAfterEdge);
    freshScene();
    ground(-20, 0);
    ground(-20, 40, -30);
    buildHero({-2, 0.02f});
    frames(20);
    keyDown(Key::D);
    ASSERT_TRUE(runUntil([&] { return !hero->isGrounded; }, 500));
    frames(c.framesAfterEdge);
    keyDown(Key::W);
    frames(1);
    EXPECT_EQ(hero->motion.isJumping, c.jumps);
    EXPECT_EQ(v().y > 0, c.jumps);
    EXPECT_EQ(jumpSounds(), c.jumps ? 1 : 0);
  }
}

TEST_F(HeroTest, TheJumpBufferAssistTakesAPressUpToATenthOfASecondBeforeLanding) {
  // A fall onto flat ground; `early` counts the frames from the press in the air to the first
  // frame the hero may jump again (the one after its probe finds the ground). 24 frames are
  // 0.1 s. Without the assist a press in the air is lost however late it comes.
  auto drop = [&] {
    freshScene();
    ground(-30, 30);
    buildHero({0, 3.0f});
  };
  drop();
  int canJump = 0;
  for (int f = 1; f < 2000 && !canJump; ++f) {
    frames(1);
    if (hero->isGrounded) canJump = f + 1;
  }
  ASSERT_GT(canJump, 40);
  struct Case {
    bool assist;
    int early;
    bool jumps;
  };
  for (const auto c : {Case{true, 1, true}, Case{true, 12, true}, Case{true, 24, true}, Case{true, 25, false},
                       Case{true, 40, false}, Case{false, 1, false}, Case{false, 24, false}}) {
    SCOPED_TRACE(std::to_string(c.early) + (c.assist ? " frames early, assist on" : " frames early, assist off"));
    prefs().setInt("assistJumpBuffer", c.assist ? 1 : 0);
    drop();
    frames(canJump - c.early - 1);
    ASSERT_FALSE(hero->isGrounded);
    keyDown(Key::W);
    frames(1);
    keyUp(Key::W);
    frames(c.early - 1);
    EXPECT_FALSE(hero->motion.isJumping);  // nothing happens in the air
    frames(1);
    EXPECT_EQ(hero->motion.isJumping, c.jumps);
    EXPECT_EQ(jumpSounds(), c.jumps ? 1 : 0);
    frames(30);
    EXPECT_EQ(hero->isGrounded, !c.jumps);  // a buffered jump is a whole jump
  }
}

TEST_F(HeroTest, ALevelsFirstWalkOffGetsTheGraceHoweverHighTheHeroStarted) {
  // A level puts the hero half a tile above the ground; the countdown waits until it has stood
  // on the ground, so the fall at the start does not spend the first ledge's grace.
  for (float drop : {0.02f, 0.5f, 3.0f}) {
    SCOPED_TRACE(drop);
    freshScene();
    ground(-20, 0);
    ground(-20, 40, -30);
    buildHero({-2, drop});
    ASSERT_TRUE(runUntil([&] { return hero->isGrounded; }, 500));
    frames(30);
    keyDown(Key::D);
    ASSERT_TRUE(runUntil([&] { return !hero->isGrounded; }, 500));
    frames(20);
    keyDown(Key::W);
    frames(1);
    EXPECT_TRUE(hero->motion.isJumping);
    EXPECT_GT(v().y, 0);
  }
}

TEST_F(HeroTest, OnlyAJumpReArmsTheCoyoteGrace) {
  // Two steps down. The first walk-off spends the grace; without a jump in between, the
  // second walk-off gets none.
  for (bool jumpBetween : {false, true}) {
    SCOPED_TRACE(jumpBetween ? "jumped on the middle step" : "walked on");
    freshScene();
    ground(-20, 0, 0);
    ground(0, 10, -2);
    ground(10, 40, -4);
    buildHero({-3, 0.02f});
    frames(20);
    keyDown(Key::D);
    ASSERT_TRUE(runUntil([&] { return !hero->isGrounded; }, 500));
    ASSERT_TRUE(runUntil([&] { return hero->isGrounded; }, 500));
    if (jumpBetween) {
      keyUp(Key::D);
      frames(20);
      keyDown(Key::W);
      frames(1);
      keyUp(Key::W);
      ASSERT_TRUE(hero->motion.isJumping);
      ASSERT_TRUE(runUntil([&] { return hero->isGrounded && !hero->motion.isJumping; }, 1000));
      frames(10);
      keyDown(Key::D);
    }
    ASSERT_TRUE(runUntil([&] { return hero->transform().position().x > 9 && !hero->isGrounded; }, 1000));
    const int sounds = jumpSounds();
    frames(10);
    keyDown(Key::W);
    frames(1);
    EXPECT_EQ(hero->motion.isJumping, jumpBetween);
    EXPECT_EQ(jumpSounds() - sounds, jumpBetween ? 1 : 0);
  }
}

TEST_F(HeroTest, NoWallCornerHoldsTheHeroInTheAir) {
  // Dropped beside a 3-tall block while driving into it, at every height around the block's
  // top corner, the hero either climbs onto the block or slides down its face to the floor:
  // it never hangs in the air. (The capsule's middle box once caught the corner under a square
  // shoulder, level with the top, and held the hero there for as long as the drive lasted.)
  for (bool right : {true, false}) {
    for (int i = 0; i <= 40; ++i) {
      const float above = -0.2f + 0.01f * i;  // hero's feet relative to the block's top
      SCOPED_TRACE(std::string(right ? "driving right" : "driving left") + ", feet " + std::to_string(above));
      freshScene();
      ground(-10, 10);
      const float face = right ? 2.0f : -2.0f;
      box("Block", {face + (right ? 0.5f : -0.5f), 1.5f}, {1, 3}, kGround);
      buildHero({face + (right ? -0.4f : 0.4f), 3 + above});
      keyDown(right ? Key::D : Key::A);
      HeroWatch watch;
      for (int f = 1; f <= 240; ++f) {
        frames(1);
        ASSERT_TRUE(watch.check(*engine, f)) << watch.failure();
      }
      EXPECT_TRUE(hero->isGrounded);
    }
  }
}

TEST_F(HeroTest, LandingDampsAndClampsTheDownwardSpeed) {
  struct Case {
    bool jumping;
    float fallSpeed;
    bool clamped;  // else divided by 6 (jumping) or kept (not jumping)
  };
  const Case cases[] = {
      {true, -6.0f, false},    // a jump lands softly: vy / 6
      {false, -6.0f, true},    // a drop faster than -2 stops at once
      {false, -1.5f, false},   // a slow drop is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fallSpeed) + (c.jumping ? " jumping" : " dropping"));
    freshScene();
    ground(-10, 10);
    buildHero({0, 1.5f});
    // Hold a steady fall until the ground probe finds the ground.
    ASSERT_TRUE(runUntil(
        [&] {
          if (hero->isGrounded) return true;
          hero->motion.isJumping = c.jumping;
          body->setVelocity({0, c.fallSpeed});
          return false;
        },
        500));
    body->setVelocity({0, c.fallSpeed});
    // What the next physics step makes of it (Box2D: gravity, then damping).
    const float stepped = (c.fallSpeed - kDt * kG * body->getGravityScale()) / (1 + kDt * body->getLinearDrag());
    const float expected = c.clamped ? 0.0f : (c.jumping ? stepped / 6 : stepped);
    frames(1);
    EXPECT_NEAR(v().y, expected, 1e-3f);
    EXPECT_FALSE(hero->motion.isJumping);
  }
}

// ---- water ----

TEST_F(HeroTest, NoJumpInWater) {
  newScene();
  ground(-30, 30);
  box("Water", {0, 1.5f}, {10, 3}, kWater, true);
  buildHero({0, 0.02f});
  frames(20);
  ASSERT_TRUE(hero->inWater);
  EXPECT_EQ(body->getLinearDrag(), 6.0f);
  EXPECT_EQ(body->getGravityScale(), 2.0f);
  EXPECT_TRUE(hero->motion.destroyedBlock);
  EXPECT_TRUE(waterButtons->activeSelf());
  EXPECT_TRUE(bubbles->activeSelf());
  EXPECT_FALSE(jumpButton->activeSelf());

  keyDown(Key::W);
  frames(1);
  call(*hero, "MJ");
  frames(20);
  EXPECT_FALSE(hero->motion.isJumping);
  EXPECT_NEAR(v().y, 0.0f, 0.05f);
  EXPECT_EQ(jumpSounds(), 0);
}

TEST_F(HeroTest, ArrowKeysSwimLikeTheSwimButtons) {
  newScene();
  ground(-30, 30);
  box("Water", {0, 3}, {10, 6}, kWater, true);
  buildHero({0, 1.5f});
  frames(20);
  ASSERT_TRUE(hero->inWater);
  keyDown(Key::Up);
  frames(2);
  EXPECT_TRUE(hero->motion.mV);
  EXPECT_FLOAT_EQ(hero->motion.moveVertical, 5.0f);
  EXPECT_NEAR(v().y, 5.0f, 1e-4);
  keyUp(Key::Up);
  keyDown(Key::S);
  frames(2);
  EXPECT_FLOAT_EQ(hero->motion.moveVertical, -5.0f);
  EXPECT_NEAR(v().y, -5.0f, 1e-4);
  keyUp(Key::S);
  frames(1);
  EXPECT_FALSE(hero->motion.mV) << "releasing the key stops swimming";

  call(*hero, "WMU");  // a swim button held: the keys leave it alone
  frames(5);
  EXPECT_TRUE(hero->motion.mV);
}

TEST_F(HeroTest, LeavingTheWaterInTheAirHopsOut) {
  for (bool swimUp : {true, false}) {
    SCOPED_TRACE(swimUp ? "swims up and out" : "walks out on the ground");
    freshScene();
    ground(-30, 30);
    box("Water", {-3, 1.5f}, {6, 3}, kWater, true);  // x in [-6, 0], y in [0, 3]
    buildHero({-3, 0.02f});
    frames(20);
    ASSERT_TRUE(hero->inWater);
    if (swimUp) {
      call(*hero, "WMU");
      frames(10);
      EXPECT_FLOAT_EQ(v().y, 5.0f);
      EXPECT_EQ(skins->playerPhase, PlayerPhase::swimming);
    } else {
      keyDown(Key::D);
    }
    float before = 0;
    ASSERT_TRUE(runUntil(
        [&] {
          if (!hero->inWater) return true;
          before = v().y;
          return false;
        },
        1000));
    EXPECT_FALSE(hero->motion.mV);
    EXPECT_FALSE(waterButtons->activeSelf());
    EXPECT_FALSE(bubbles->activeSelf());
    EXPECT_TRUE(jumpButton->activeSelf());
    if (swimUp) {
      EXPECT_GT(v().y, before + 0.9f * kTuning.jumpForce * 0.5f / kTuning.mass);
      EXPECT_EQ(jumpSounds(), 1);
      EXPECT_FALSE(hero->motion.destroyedBlock);
    } else {
      EXPECT_NEAR(v().y, 0.0f, 0.05f);
      EXPECT_EQ(jumpSounds(), 0);
    }
  }
}

// ---- phases handed to the skin ----

TEST_F(HeroTest, PhasesFollowTheMotion) {
  flatLevel();
  EXPECT_EQ(skins->playerPhase, PlayerPhase::idle);

  // Run a little, so the run timer is part-way through a frame, then stand.
  keyDown(Key::D);
  frames(40);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::run);
  keyUp(Key::D);
  frames(60);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::idle);
  ASSERT_EQ(sprite->sprite, Sprite{&idleAsset});

  // Entering the run phase shows the first run frame on the next frame.
  keyDown(Key::D);
  ASSERT_TRUE(runUntil([&] { return skins->playerPhase == PlayerPhase::run; }, 10));
  frames(1);
  EXPECT_EQ(sprite->sprite, Sprite{&run0});

  // Rising is the jump phase; the fall keeps it (the fall phase is never chosen here).
  keyUp(Key::D);
  keyDown(Key::W);
  frames(10);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::jump);
  EXPECT_EQ(sprite->sprite, Sprite{&jumpAsset});
  ASSERT_TRUE(runUntil([&] { return v().y < -1; }, 500));
  EXPECT_EQ(skins->playerPhase, PlayerPhase::jump);
  ASSERT_TRUE(runUntil([&] { return hero->isGrounded; }, 500));
  frames(5);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::idle);

  call(*hero, "gameOver");
  frames(1);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::gameOver);
}

TEST_F(HeroTest, SwimmingPhases) {
  newScene();
  ground(-30, 30);
  box("Water", {0, 3}, {20, 6}, kWater, true);
  buildHero({0, 3});
  frames(5);
  ASSERT_TRUE(hero->inWater);
  ASSERT_FALSE(hero->isGrounded);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::swimmingIdle);
  EXPECT_EQ(body->getGravityScale(), 0.5f);
  call(*hero, "WMD");
  frames(2);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::swimming);
  EXPECT_FLOAT_EQ(v().y, -5.0f);
  call(*hero, "VStop");
  frames(2);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::swimmingIdle);
  keyDown(Key::A);
  frames(2);
  EXPECT_EQ(skins->playerPhase, PlayerPhase::swimming);
}

// ---- damage and the blink ----

TEST_F(HeroTest, PoweredHeroHitByAHazardBlinksFor2_8SecondsAndEndsNormal) {
  newScene();
  ground(-30, 60);
  box("Spikes", {2, 0.5f}, {0.5f, 1}, kHazard, true);
  box("MoreSpikes", {4, 0.5f}, {0.5f, 1}, kHazard, true);  // reached during the blink
  box("LateSpikes", {30, 0.5f}, {0.5f, 1}, kHazard, true);  // reached after it
  buildHero({-1, 0.02f});
  hero->powers.unlimitedPower = true;
  frames(20);
  ASSERT_TRUE(skins->powerUp);
  keyDown(Key::D);

  ASSERT_TRUE(runUntil([&] { return engine->log().contains("damage"); }, 500));
  const uint64_t hitFrame = engine->time().frameCount;
  EXPECT_TRUE(skins->damaged);
  EXPECT_TRUE(hero->unkillable);

  int toggles = 0;
  bool last = skins->powerUp;
  EXPECT_FALSE(last) << "the first blink step toggles at once";
  ++toggles;
  ASSERT_TRUE(runUntil(
      [&] {
        if (skins->powerUp != last) ++toggles, last = skins->powerUp;
        // The powered form holds until the blink ends, and the hero keeps running.
        if (hero->unkillable) {
          EXPECT_TRUE(hero->powers.unlimitedPower);
        }
        return !hero->unkillable;
      },
      1000));
  const float blinkSeconds = (engine->time().frameCount - hitFrame) * kDt;
  EXPECT_NEAR(blinkSeconds, 2.8f, 2 * kDt);
  EXPECT_EQ(toggles, 7);
  EXPECT_FALSE(hero->powers.unlimitedPower);
  EXPECT_FALSE(skins->powerUp);
  EXPECT_FALSE(skins->damaged);
  EXPECT_FLOAT_EQ(v().x, kTuning.maxSpeed);
  EXPECT_FALSE(hero->deadlyDamage);
  EXPECT_EQ(engine->log().count("damage"), 1) << "the second spikes came during the blink";

  // Back in the normal form, the next hazard kills.
  ASSERT_TRUE(runUntil([&] { return hero->deadlyDamage; }, 2000));
  EXPECT_TRUE(engine->log().contains("dead "));
}

TEST_F(HeroTest, ContactsByLayerAgainstEachHeroState) {
  struct Case {
    const char* what;
    bool powered, blinking;
    int layer;
    bool dies;
    const char* logLine;
  };
  const Case cases[] = {
      {"pit kills a blinking hero", true, true, kDeadly, true, "deadly damage"},
      {"hazard spares a blinking hero", true, true, kHazard, false, nullptr},
      {"hazard kills a normal hero", false, false, kHazard, true, "dead "},
      {"hazard hurts a powered hero", true, false, kHazard, false, "damage"},
      {"pit kills a powered hero", true, false, kDeadly, true, "deadly damage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    flatLevel();
    hero->powers.unlimitedPower = c.powered;
    if (c.blinking) skins->damaged = true;
    frames(2);
    ASSERT_EQ(hero->unkillable, c.blinking);
    engine->log().beginCapture();
    box("Zone", hero->transform().position().xy(), {2, 2}, c.layer, true);
    frames(2);
    EXPECT_EQ(hero->deadlyDamage, c.dies);
    EXPECT_EQ(hero->gameObject().layer(), c.dies ? kDead : kHero);
    if (c.logLine) {
      EXPECT_TRUE(engine->log().contains(c.logLine));
    } else {
      EXPECT_TRUE(engine->log().captured().empty());
    }
    EXPECT_EQ(skins->damaged, c.blinking || (c.powered && !c.dies));
  }
}

TEST_F(HeroTest, GameOverPassesOnlyWhenTheHeroMayDie) {
  struct Case {
    const char* what;
    bool unkillable, immortal, gameover;
    bool dies;
  };
  const Case cases[] = {
      {"normal", false, false, false, true},
      {"blinking", true, false, false, false},
      {"blinking, deadly contact", true, false, true, true},
      {"immortal", false, true, false, false},
      {"immortal, deadly contact", false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    flatLevel();
    hero->unkillable = c.unkillable;
    hero->immortal = c.immortal;
    hero->gameover = c.gameover;
    hero->powers.firePower = true;
    frames(1);
    ASSERT_TRUE(fireButton->activeSelf());
    call(*hero, "gameOver");
    EXPECT_EQ(hero->deadlyDamage, c.dies);
    EXPECT_EQ(fireButton->activeSelf(), !c.dies);
    // The panel waits until the death has been seen.
    EXPECT_FALSE(panel1->activeSelf());
    seconds(1.1f);
    EXPECT_EQ(panel1->activeSelf(), c.dies);
  }
}

TEST_F(HeroTest, GameOverIsAppliedOnceThenTheHeroFallsOutOfView) {
  flatLevel();
  hero->powers.boombPower = true;
  frames(1);
  ASSERT_TRUE(boombButton->activeSelf());

  call(*hero, "gameOver");
  EXPECT_TRUE(hero->deadlyDamage);
  EXPECT_EQ(hero->gameObject().layer(), kDead);
  EXPECT_FLOAT_EQ(v().y, 10.0f / kTuning.mass);
  EXPECT_EQ(v().x, 0.0f);
  EXPECT_EQ(sprite->sortingOrder, 20);
  EXPECT_FALSE(panel1->activeSelf());  // not before the death has been seen
  EXPECT_FALSE(boombButton->activeSelf());

  // A second call only hides the power buttons again.
  boombButton->setActive(true);
  fireButton->setActive(true);
  body->setVelocity({1, -3});
  sprite->sortingOrder = 0;
  call(*hero, "gameOver");
  EXPECT_FALSE(panel1->activeSelf());
  EXPECT_FALSE(panel2->activeSelf());
  EXPECT_FALSE(boombButton->activeSelf());
  EXPECT_FALSE(fireButton->activeSelf());
  EXPECT_EQ(v().x, 1.0f);
  EXPECT_EQ(v().y, -3.0f);
  EXPECT_EQ(sprite->sortingOrder, 0);

  // The dead hero ignores input, falls through the ground with gravity 2 and freezes once it
  // has left the view (viewport y below -0.2).
  keyDown(Key::D);
  frames(5);
  EXPECT_EQ(hero->motion.drive, 0.0f);
  EXPECT_EQ(body->getGravityScale(), 2.0f);
  Camera* cam = mainCamera(s());
  ASSERT_TRUE(runUntil([&] { return state(*hero, "deathFallEnded") == "true"; }, 2000));
  EXPECT_LT(cam->worldToViewportPoint(hero->transform().position()).y, -0.2f);
  EXPECT_GT(cam->worldToViewportPoint(hero->transform().position()).y, -0.3f);
  // The panels come up once the death has been seen.
  seconds(1.0f);
  EXPECT_TRUE(panel1->activeSelf());
  EXPECT_TRUE(panel2->activeSelf());
  const float frozenAt = y();
  frames(60);
  EXPECT_EQ(y(), frozenAt);
  EXPECT_EQ(body->getGravityScale(), 0.0f);
}

// ---- retry and menu ----

struct HeroExitTest : HeroTest {
  std::string emptyScene;
  HeroExitTest() {
    // One file per process: CTest runs these tests side by side.
    emptyScene = ::testing::TempDir() + "hero_empty_scene_" + std::to_string(::getpid()) + ".json";
    std::ofstream(emptyScene) << R"({"name": "Empty", "objects": []})";
    engine->setBuildScenes({emptyScene, emptyScene, emptyScene, emptyScene});
  }
  ~HeroExitTest() override { std::remove(emptyScene.c_str()); }
};

TEST_F(HeroExitTest, RetryShowsAnAdOnTheFirstAndEveryThirdRetry) {
  prefs().setInt("sceneLvl", 3);
  ads->loadFrames = 1;
  const int shownAfter[] = {1, 1, 1, 2, 2};
  const int dAfter[] = {3, 2, 1, 3, 2};
  for (int retry = 0; retry < 5; ++retry) {
    SCOPED_TRACE("retry " + std::to_string(retry + 1));
    flatLevel();
    call(*hero, "gameOver");
    call(*hero, "sceneL");
    EXPECT_TRUE(panel1->getComponent<Animator>()->getBool("panel"));
    seconds(0.45f);
    EXPECT_EQ(ads->totalShows(), retry == 0 ? 0 : shownAfter[retry - 1]);
    seconds(0.1f);
    EXPECT_EQ(prefs().getInt("d"), dAfter[retry]);
    EXPECT_EQ(ads->totalShows(), shownAfter[retry]);
    EXPECT_EQ(engine->scene()->buildIndex(), 1) << "the reload waits 0.1 s";
    seconds(0.1f);
    EXPECT_EQ(engine->scene()->buildIndex(), 3);
    EXPECT_EQ(engine->sceneError(), "");
  }
}

TEST_F(HeroExitTest, MenuButtonLoadsTheMenuAfter0_6Seconds) {
  flatLevel();
  call(*hero, "gameOver");
  call(*hero, "sceneM");
  EXPECT_TRUE(panel1->getComponent<Animator>()->getBool("panel"));
  seconds(0.55f);
  EXPECT_EQ(engine->scene()->buildIndex(), 1);
  seconds(0.1f);
  EXPECT_EQ(engine->scene()->buildIndex(), 0);
  EXPECT_EQ(prefs().getInt("d"), 0) << "the menu is no retry";
}

TEST_F(HeroTest, SecretLocationAndFireButtons) {
  flatLevel();
  fireButton->addComponent<Image>().setFillAmount(0.25f);
  call(*hero, "setAmount");
  EXPECT_EQ(fireButton->getComponent<Image>()->fillAmount(), 1.0f);
  call(*hero, "secLocBtn");
  EXPECT_TRUE(hero->secLocTp);
  EXPECT_TRUE(engine->log().contains("start"));
}

TEST_F(HeroTest, SetUpSwitchesOffTheHeroLayerPairs) {
  newScene();
  buildHero({0, 0.02f});
  frames(1);
  PhysicsWorld& p = s().physics();
  for (auto [x, y] : {std::pair{kEnemy, kHero}, {kPowerUps, kHero}, {kEnemy, kPowerUps}, {kShell, kHero},
                      {kShell, kPowerUps}, {kEnemy, kDead}, {kShell, kDead}, {kPowerUps, kDead}, {8, kDead},
                      {10, kDead}, {17, kDead}})
    EXPECT_TRUE(p.getIgnoreLayerCollision(x, y)) << x << " with " << y;
  EXPECT_FALSE(p.getIgnoreLayerCollision(kGround, kHero));
  EXPECT_FALSE(p.getIgnoreLayerCollision(kHazard, kHero));
}

}  // namespace
}  // namespace bh::testing
