// The hazards in the power arena (flat ground from x -30 to 30, top at y 0, the level
// templates): spikes, falling spikes, the spike wall, fire walls, magma balls and bubbles, all
// from their real templates.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "support/PowerSupport.h"
#include "hazards/Bubble.h"
#include "hazards/BubbleSpawner.h"
#include "hazards/FallingSpike.h"
#include "hazards/Magmaball.h"
#include "hazards/MagmaballSpawner.h"
#include "hazards/Spike.h"
#include "hazards/Spikewall.h"
#include "level/Flag.h"
#include "level/LevelManager.h"

namespace bh::testing {
namespace {

constexpr int kBlinkFrames = 672;  // 2.8 s

// ---- the hit rule, through every hazard's probe ----

TEST_F(Arena, EveryHazardHurtsByTheHitRuleInEveryFrameOfOverlap) {
  // Each hazard is held over the hero: a falling spike that shakes in place for a long while,
  // a magma ball that floats. So the hero overlaps it until the test moves the hero away.
  struct Case {
    const char* templ;
    Vec3 offset;  // from the hero's centre
  };
  const Case hazards[] = {
      {"spike", {0.3f, 0, 0}},
      {"firewall", {0.3f, 0.5f, 0}},
      {"falling_spike", {0, 0.9f, 0}},
      {"magmaball", {0, 0.3f, 0}},
  };
  auto hold = [&](GameObject* o) {
    if (auto* fs = o->getComponent<FallingSpike>()) {
      fs->duration = 100;
      fs->power = 0;
    }
    if (o->getComponent<Magmaball>()) o->getComponent<Rigidbody2D>()->setGravityScale(0);
  };
  for (const auto& h : hazards) {
    SCOPED_TRACE(h.templ);
    // The normal hero dies the frame the probe first finds it.
    SetUp();
    hold(spawn(h.templ, heroAt() + h.offset));
    frames(2);
    EXPECT_TRUE(hero->deadlyDamage);

    // A powered hero blinks; its blink shrugs off every later frame of overlap; one still in it
    // when the blink has ended is hit again, in its normal form, and dies.
    SetUp();
    hero->powers.unlimitedPower = true;
    hold(spawn(h.templ, heroAt() + h.offset));
    frames(2);
    EXPECT_TRUE(hero->unkillable);
    EXPECT_FALSE(hero->deadlyDamage);
    frames(kBlinkFrames - 20);
    EXPECT_TRUE(hero->unkillable);
    EXPECT_FALSE(hero->deadlyDamage);
    frames(40);
    EXPECT_FALSE(hero->powers.unlimitedPower);
    EXPECT_TRUE(hero->deadlyDamage) << "hit again in the normal form after the blink";
    EXPECT_EQ(engine->log().count("dead "), 0) << "the probe, not the damaging layer, hurt it";
  }
}

// ---- spikes ----

TEST_F(Arena, AFireballBurstsOnASpikeInEveryStateWhereTheFireballIs) {
  enum class State { trap, hanging, shaking, falling };
  struct Case {
    const char* what;
    const char* templ;
    State state;
  };
  const Case cases[] = {
      {"spike trap", "spike", State::trap},
      {"hanging spike", "falling_spike", State::hanging},
      {"shaking spike", "falling_spike", State::shaking},
      {"falling spike", "falling_spike", State::falling},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    place(-10);
    // The spike stands (or hangs) at x 5, far from the hero unless the state needs it close.
    const float y = c.state == State::trap ? 0.5f : 3.0f;
    GameObject* spike = spawn(c.templ, {5, y, 0});
    frames(1);
    if (auto* fs = spike->getComponent<FallingSpike>()) {
      fs->power = 0;
      fs->duration = c.state == State::falling ? 0 : 100;
      if (c.state != State::hanging) place(4);  // within 1.5: it starts
      frames(2);
      if (c.state == State::falling) {
        ASSERT_TRUE(field(*fs, "isFalling").get<bool>());
        spike->getComponent<Rigidbody2D>()->setGravityScale(0);  // held where the ball meets it
        spike->getComponent<Rigidbody2D>()->setVelocity({0, 0});
      }
      ASSERT_EQ(field(*fs, "isShaking").get<bool>(), c.state == State::shaking);
    }
    // A fireball made inside the spike's trigger, off its centre: the contact begins next step.
    GameObject* ball = spawn("fireball", spike->transform().position() + Vec3(-0.35f, -0.25f, 0));
    Vec3 last = ball->transform().position();
    ASSERT_TRUE(runUntil([&] {
      if (!ball->isDestroyed()) last = ball->transform().position();
      return ball->isDestroyed();
    }, 10));
    GameObject* spark = spawned("SpikeSpark");
    ASSERT_NE(spark, nullptr) << "the hit effect appears";
    // Where the fireball was as it met the spike (a step from where the test last saw it), not
    // at the spike's centre (0.35 and 0.25 away).
    EXPECT_NEAR(spark->transform().position().x, last.x, 0.1f);
    EXPECT_NEAR(spark->transform().position().y, last.y, 0.1f);
    EXPECT_FALSE(spike->isDestroyed()) << "the spike is unharmed";
  }
}

TEST_F(Arena, ASpikeLoopsItsFramesFromTheSecondAndASingleFrameIsKeptAndRescheduled) {
  GameObject* o = spawn("spike", {10, 0.5f, 0});
  frames(1);
  auto* spike = o->getComponent<Spike>();
  auto* sprite = o->getComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->sprite, spike->sprites[1]) << "the first step shows element 1";
  seconds(spike->time);
  EXPECT_EQ(sprite->sprite, spike->sprites[2]);
  seconds(spike->time);
  EXPECT_EQ(sprite->sprite, spike->sprites[0]) << "and loops";

  GameObject* single = spawn("spike", {14, 0.5f, 0});
  single->getComponent<Spike>()->sprites.resize(1);
  frames(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(single->getComponent<SpriteRenderer>()->sprite, spike->sprites[0]);
    EXPECT_TRUE(single->getComponent<Spike>()->isInvoking("nextFrame")) << "rescheduled every `time`";
    seconds(spike->time);
  }
}

// ---- falling spikes ----

TEST_F(Arena, AFallingSpikeStartsOnlyOnceTheHeroIsLessThanOneAndAHalfToItsLeft) {
  struct Case {
    float heroX;  // the spike hangs at x 10, high above the hero
    bool starts;
  };
  const Case cases[] = {{5, false}, {8.5f, false}, {8.52f, true}, {10, true}, {29, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heroX);
    SetUp();
    place(c.heroX);
    ASSERT_FLOAT_EQ(heroAt().x, c.heroX);
    GameObject* o = spawn("falling_spike", {10, 6, 0});
    frames(30);
    EXPECT_EQ(field(*o->getComponent<FallingSpike>(), "isShaking").get<bool>(), c.starts);
  }
}

TEST_F(Arena, AShakeLastsDurationOverSlowDownAndTheSpikeDropsFromWhereItHung) {
  struct Case {
    float slowDownAmount;
    bool defaultGravity;
    int shakeFrames;  // 0.5 s of `duration` at that rate, plus the frame that lets go
    float gravity;
  };
  const Case cases[] = {{1, true, 121, 0.8f}, {2, false, 61, 0.3f}, {0.5f, true, 241, 0.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slowDownAmount);
    SetUp();
    place(-10);
    GameObject* o = spawn("falling_spike", {0, 4, 0});
    auto* fs = o->getComponent<FallingSpike>();
    fs->duration = 0.5f;
    fs->power = 0.1f;
    fs->slowDownAmount = c.slowDownAmount;
    fs->defaultGravity = c.defaultGravity;
    frames(2);
    const Vec3 hung = o->transform().position();
    place(0);
    int shaking = 0;
    bool moved = false;
    float farthest = 0;
    while (!field(*fs, "isFalling").get<bool>() && shaking < 1000) {
      frames(1);
      if (field(*fs, "isShaking").get<bool>()) ++shaking;
      const float d = (o->transform().position() - hung).length();
      moved = moved || d > 0.001f;
      if (field(*fs, "isShaking").get<bool>()) farthest = std::max(farthest, d);
    }
    EXPECT_NEAR(shaking, c.shakeFrames - 1, 2);
    EXPECT_TRUE(moved) << "it shook";
    EXPECT_LE(farthest, 0.1f + 1e-4f) << "within `power`";
    EXPECT_EQ(o->transform().position(), hung) << "back exactly where it hung as it is let go";
    EXPECT_FLOAT_EQ(fs->duration, 0.5f) << "the authored duration again";
    auto* body = o->getComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->getGravityScale(), c.gravity);
    EXPECT_FALSE(body->isKinematic());
    frames(60);
    EXPECT_LT(o->transform().position().y, hung.y - 0.05f) << "it drops";
  }
}

TEST_F(Arena, ASpikeWithNoShakeTimeDropsInTheFrameItStarts) {
  place(-10);
  GameObject* o = spawn("falling_spike", {0, 4, 0});
  o->getComponent<FallingSpike>()->duration = 0;
  frames(2);
  place(0);
  auto* fs = o->getComponent<FallingSpike>();
  ASSERT_TRUE(runUntil([&] { return field(*fs, "isFalling").get<bool>(); }, 5));
  EXPECT_FALSE(field(*fs, "isShaking").get<bool>());
  EXPECT_FLOAT_EQ(o->transform().position().x, 0);
}

TEST_F(Arena, ALandedSpikeStaysSharpInViewAndOneThatFallsOutOfViewGoes) {
  hero->powers.unlimitedPower = true;
  place(-4);
  // One lands on the ground at x 0; one hangs beyond the arena's left end (the hero is to its
  // right, so it starts at once) and falls past the bottom of the view.
  GameObject* landing = spawn("falling_spike", {0, 4, 0});
  GameObject* beyond = spawn("falling_spike", {-40, 4, 0});
  for (GameObject* o : {landing, beyond}) o->getComponent<FallingSpike>()->duration = 0;
  frames(2);
  place(-1.4f);  // close enough to start the first, not under it
  ASSERT_TRUE(runUntil([&] { return beyond->isDestroyed(); }, 4 * 240));
  const float below = mainCamera(scene())->worldToViewportPoint(beyond->transform().position()).y;
  EXPECT_LT(below, 0) << "gone once below the view ...";
  EXPECT_GT(below, -0.05f) << "... and as soon as it is";
  frames(240);
  ASSERT_FALSE(landing->isDestroyed());
  EXPECT_NEAR(landing->transform().position().y, 0.75f, 0.02f) << "on its point, on the ground";
  EXPECT_FALSE(hero->unkillable);
  place(-0.4f);  // walk into it
  frames(2);
  EXPECT_TRUE(hero->unkillable) << "a landed spike still hurts";
}

// ---- the spike wall ----

TEST_F(Arena, TheSpikeWallTravelsAlongItsOwnAxisAtItsSpeedWhateverItsScale) {
  struct Case {
    const char* what;
    float speed;
    Vec3 rotation, scale;
    float perSecond;
  };
  const Case cases[] = {
      {"right", 2, {0, 0, 0}, {1, 1, 1}, 2},
      {"mirrored: left", 2, {0, 180, 0}, {1, 1, 1}, -2},
      {"negative speed: left", -2, {0, 0, 0}, {1, 1, 1}, -2},
      {"scaled up: the same speed", 2, {0, 0, 0}, {3, 1, 1}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    GameObject* wall = spawn("spike_wall", {-20, 4, 0});
    wall->getComponent<Spikewall>()->speed = c.speed;
    wall->transform().setLocalEulerAngles(c.rotation);
    wall->transform().setLocalScale(c.scale);
    frames(1);
    const float x0 = wall->transform().position().x;
    frames(240);
    EXPECT_NEAR(wall->transform().position().x - x0, c.perSecond, 0.02f);
    EXPECT_FLOAT_EQ(wall->transform().position().y, 4);
  }
}

TEST_F(Arena, TheSpikeWallStopsForGoodWhenTheLevelIsCompletedOrItsFlagReached) {
  // Marked by the level manager: the wall stands still from that frame and stays so.
  GameObject* managers = scene().createObject("Managers");
  auto& manager = managers->addComponent<LevelManager>();
  place(20);
  GameObject* wall = spawn("spike_wall", {-20, 4, 0});
  frames(60);
  manager.completedLevel = true;
  frames(1);
  const float stopped = wall->transform().position().x;
  frames(60);
  manager.completedLevel = false;
  frames(60);
  EXPECT_FLOAT_EQ(wall->transform().position().x, stopped) << "and does not resume";

  // Marked by the flag (nothing else marks a level completed).
  SetUp();
  GameObject* flag = spawn("flag", {5, 0.5f, 0});
  wall = spawn("spike_wall", {-20, 4, 0});
  frames(60);
  const float before = wall->transform().position().x;
  EXPECT_GT(before, -20);
  place(8);  // past the flag
  frames(3);
  ASSERT_TRUE(flag->transform().find("Flag")->gameObject().getComponent<Flag>()->reached());
  const float atFlag = wall->transform().position().x;
  frames(120);
  EXPECT_FLOAT_EQ(wall->transform().position().x, atFlag);
}

TEST_F(Arena, TheSpikeWallKillsByTheDeadlyLayerEvenABlinkingHero) {
  hero->powers.unlimitedPower = true;
  skins->damaged = true;  // blinking
  frames(2);
  ASSERT_TRUE(hero->unkillable);
  GameObject* wall = spawn("spike_wall", heroAt() + Vec3(-3, 3.5f, 0));
  ASSERT_EQ(wall->layer(), layer::deadlyZone);
  ASSERT_TRUE(runUntil([&] { return hero->deadlyDamage; }, 2 * 240));
  EXPECT_TRUE(hero->gameover);
  EXPECT_EQ(engine->log().count("deadly damage"), 1);
}

// ---- magma balls ----

TEST_F(Arena, MagmaSpawnerLaunchesAfterItsDelaysOneBallAtATimeCountingFromTheLastOnesEnd) {
  // The ball rises out of view above: only its 3 s lifetime removes it.
  GameObject* o = spawn("magmaball_spawner", {0, 3, 0});
  auto* s = o->getComponent<MagmaballSpawner>();
  s->delayBeforeStart = 1;
  s->delay = 2;
  s->speed = 30;
  struct Ball {
    GameObject* object;
    int made, gone = -1;
  };
  std::vector<Ball> balls;
  int mostAtOnce = 0;
  for (int f = 0; f < 14 * 240; ++f) {  // f: frames since the spawner's first
    frames(1);
    for (Ball& b : balls)
      if (b.gone < 0 && b.object->isDestroyed()) b.gone = f;
    for (GameObject* x : scene().objects())
      if (x->name() == "MagmaBall" && !x->isDestroyed() &&
          std::none_of(balls.begin(), balls.end(), [&](const Ball& b) { return b.object == x; }))
        balls.push_back({x, f});
    mostAtOnce = std::max(mostAtOnce, live("MagmaBall"));
  }
  ASSERT_GE(balls.size(), 3u);
  EXPECT_EQ(mostAtOnce, 1);
  // The first just over 3 s after the spawner's first frame.
  EXPECT_GT(balls[0].made / 240.0, 3.0);
  EXPECT_LT(balls[0].made / 240.0, 3.0 + 3 / 240.0);
  for (size_t i = 0; i + 1 < balls.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(balls[i].gone, 0);
    // 3 s from its own first frame (the one after it was made) ...
    EXPECT_EQ(balls[i].gone - balls[i].made, 3 * 240 + 1);
    // ... and the next only once more than `delay` has passed since it went.
    EXPECT_GT(balls[i + 1].made - balls[i].gone, 2 * 240);
    EXPECT_LE(balls[i + 1].made - balls[i].gone, 2 * 240 + 2);
  }
}

TEST_F(Arena, AMagmaBallGoesBelowTheViewOnlyOnceUpsideDown) {
  // Far below the view, thrown up too weakly to reach it: below the view all the time.
  GameObject* o = spawn("magmaball_spawner", {0, -30, 0});
  auto* s = o->getComponent<MagmaballSpawner>();
  s->delay = 0;
  s->speed = 10;  // 1 s up
  GameObject* ball = nullptr;
  ASSERT_TRUE(runUntil([&] { return (ball = spawned("MagmaBall")) != nullptr; }, 10));
  auto* renderer = ball->getComponent<SpriteRenderer>();
  auto* magma = ball->getComponent<Magmaball>();
  frames(1);
  EXPECT_EQ(renderer->sprite, magma->sprites1[1]) << "its first step shows element 1 of the fast frames";
  seconds(0.95f);
  EXPECT_FALSE(ball->isDestroyed()) << "rising below the view: kept";
  EXPECT_FALSE(renderer->flipY);
  ASSERT_TRUE(runUntil([&] { return ball->isDestroyed(); }, 240));
  EXPECT_TRUE(renderer->flipY) << "removed once it was drawn upside down, not at its 3 s";
}

// ---- bubbles ----

TEST_F(Arena, AVentsBubblesAreParticlesThatRiseInTheWaterAndPopAtItsSurface) {
  // A pool from y 0 up to its surface at y 4, over x 5..15, with a vent on its floor.
  box("Pool", {10, 2}, {10, 4}, layer::water, true);
  place(-20);
  const int bodies = scene().physics().activeBodyCount();
  auto* vent = spawn("bubble_vent", {8, 0.5f, 0})->getComponent<BubbleSpawner>();
  const float v = 1.2f;  // the bubble template's Bubble.v
  frames(1);
  ASSERT_NE(scene().find("BubbleVent bubbles"), nullptr) << "its stream, a root of its own";
  const auto& stream = *scene().find("BubbleVent bubbles")->getComponent<ParticleSystem>();
  EXPECT_EQ(stream.sortingOrder, 11) << "drawn where the template draws its bubble";
  ASSERT_EQ(stream.frames.size(), 2u);
  EXPECT_EQ(stream.frames[0].id(), "fx/bubble");
  EXPECT_FLOAT_EQ(stream.startSize, stream.frames[0].size().x);

  // A bubble every 0.7 s (one step more), none with a body; the oldest rises at its speed.
  ASSERT_TRUE(runUntil([&] { return state<int>(*vent, "made") == 1; }, 240));
  EXPECT_EQ(state<int>(*vent, "bubbles"), 1);
  EXPECT_FLOAT_EQ(state<float>(*vent, "oldestY"), 0.5f) << "shown first where it was made";
  EXPECT_EQ(stream.spriteOf(stream.particles().front()).id(), "fx/bubble");
  frames(60);
  EXPECT_EQ(stream.spriteOf(stream.particles().front()).id(), "fx/bubble_1") << "it flickers as the template's does";
  frames(180);
  EXPECT_NEAR(state<float>(*vent, "oldestY"), 0.5f + v, 0.02f);
  EXPECT_EQ(state<int>(*vent, "made"), 2);
  EXPECT_EQ(state<int>(*vent, "bubbles"), 2);
  EXPECT_EQ(scene().physics().activeBodyCount(), bodies) << "bubbles have no bodies";

  // The oldest goes in the frame after the one that shows it with its circle (0.15 and the
  // box's skin) past the surface.
  float last = 0;
  ASSERT_TRUE(runUntil(
      [&] {
        const float y = state<float>(*vent, "oldestY");
        if (y < last) return true;
        last = y;
        return false;
      },
      5 * 240));
  EXPECT_GT(last, 4.0f + 0.16f);
  EXPECT_LT(last, 4.0f + 0.16f + v / 240 + 1e-4f) << "at the surface, not above it";
  const int made = state<int>(*vent, "made");
  EXPECT_EQ(state<int>(*vent, "bubbles"), made - 1) << "one has popped";

  // Hidden, the vent makes no more, and those it made rise on and pop.
  vent->gameObject().setActive(false);
  frames(6 * 240);
  EXPECT_EQ(state<int>(*vent, "made"), made);
  EXPECT_EQ(state<int>(*vent, "bubbles"), 0);
}

TEST_F(Arena, AVentShowsARisingCurrentAboveItThatMovesNothing) {
  box("Pool", {10, 2}, {10, 4}, layer::water, true);
  place(-20);
  const int bodies = scene().physics().activeBodyCount();
  GameObject* vent = spawn("bubble_vent", {8, 0.5f, 0});
  const auto* current = vent->getComponent<ParticleSystem>();
  ASSERT_NE(current, nullptr) << "the vent draws its current itself";
  EXPECT_GT(current->sortingOrder, 3) << "in front of the water layer";
  EXPECT_EQ(current->endColor.a, 0.0f) << "it fades as it rises";
  frames(2 * 240);
  ASSERT_GE(current->particles().size(), 8u) << "a steady stream, not a bubble now and then";
  const float bubbleSpeed = 1.2f;  // the bubble template's Bubble.v
  for (const auto& p : current->particles()) {
    const float height = p.position.y - 0.5f;
    EXPECT_GE(height, 0.0f);
    EXPECT_LE(std::fabs(p.position.x - 8.0f), 0.15f * height + 0.01f) << "a narrow column over the vent";
    EXPECT_GT(p.velocity.y, bubbleSpeed) << "faster than the bubbles it carries";
  }
  EXPECT_EQ(scene().physics().activeBodyCount(), bodies) << "a look, without bodies";
}

TEST_F(Arena, BubblesMadeOutOfTheWaterShowInTheirFirstFrameOnly) {
  box("Pool", {10, 2}, {10, 4}, layer::water, true);
  place(-20);
  auto* vent = spawn("bubble_vent", {-5, 0.5f, 0})->getComponent<BubbleSpawner>();
  int shown = 0;
  for (int f = 0; f < 3 * 240; ++f) {
    const int made = state<int>(*vent, "made");
    frames(1);
    const int now = state<int>(*vent, "bubbles");
    EXPECT_EQ(now, state<int>(*vent, "made") - made) << "frame " << f << ": only one made this frame shows";
    shown += now;
  }
  EXPECT_GE(shown, 4) << "a bubble every 0.7 s";
  EXPECT_EQ(shown, state<int>(*vent, "made"));
}

TEST_F(Arena, ABubbleMadeFromItsTemplateAloneLivesOnlyInWaterAndGoesAtItsSurface) {
  // A pool from y 0 up to its surface at y 4, over x 5..15. (Spawners draw theirs as particles;
  // the template still makes a bubble of its own, with its body.)
  box("Pool", {10, 2}, {10, 4}, layer::water, true);
  place(-20);

  // One made in the water rises at its speed and goes in the frame its contact with the zone
  // ends, its circle past the surface.
  GameObject* b = spawn("bubble", {8, 1, 0});
  const float v = b->getComponent<Bubble>()->v;
  frames(240);
  ASSERT_FALSE(b->isDestroyed());
  EXPECT_NEAR(b->transform().position().y, 1 + v, 0.02f);
  ASSERT_TRUE(runUntil([&] { return b->isDestroyed(); }, 5 * 240));
  EXPECT_GT(b->transform().position().y, 4.0f);
  EXPECT_LT(b->transform().position().y, 4.0f + 0.2f) << "at the surface, not above it";

  // One that does not move lives as long as the water holds it.
  GameObject* still = spawn("bubble", {12, 2, 0});
  still->getComponent<Bubble>()->v = 0;
  frames(5 * 240);
  EXPECT_FALSE(still->isDestroyed());
  EXPECT_FLOAT_EQ(still->transform().position().y, 2);
}

TEST_F(Arena, TheHerosBubblesCountOnlyInWaterOneEveryIntervalAndStopWhereTheyWere) {
  GameObject* bubbles = hero->bubbleSpwn;
  ASSERT_NE(bubbles, nullptr);
  auto* spawner = bubbles->getComponent<BubbleSpawner>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_FALSE(spawner->enemy);
  box("Pool", {10, 3}, {10, 6}, layer::water, true);
  place(10);
  frames(2);
  ASSERT_TRUE(hero->inWater);
  ASSERT_TRUE(bubbles->activeInHierarchy());
  // Bubbles come `time` apart (in whole physics steps, one more for the step that makes it).
  std::vector<int> made;
  float last = spawner->timePointer;
  for (int f = 0; f < 3 * 240; ++f) {
    frames(1);
    if (spawner->timePointer < last) made.push_back(f);
    last = spawner->timePointer;
  }
  ASSERT_GE(made.size(), 5u);
  for (size_t i = 1; i < made.size(); ++i) EXPECT_NEAR(made[i] - made[i - 1], spawner->time * 240, 2);

  // Out of the water the count stands still; back in, it goes on from there. (The object is
  // hidden with the hero's water controls, and its component keeps counting on the hero's
  // inWater too: a spawner left shown on land makes nothing.)
  place(-10);
  ASSERT_FALSE(hero->inWater);
  ASSERT_FALSE(bubbles->activeSelf());
  bubbles->setActive(true);
  const float held = spawner->timePointer;
  frames(240);
  EXPECT_FLOAT_EQ(spawner->timePointer, held);
  place(10);
  ASSERT_TRUE(hero->inWater);
  EXPECT_GT(spawner->timePointer, held);
  EXPECT_LT(spawner->timePointer, held + 3.0f / 240);
}

// ---- bad data, refused at load with the file, the object, the component and the field ----

TEST(HazardData, HazardsThatCannotWorkAreRefusedAtLoad) {
  struct Case {
    const char* templ;
    const char* overrides;
    const char* says;  // "component X: field "y"" and its reason; null: loads
  };
  const Case cases[] = {
      {"spike", "", nullptr},
      {"spike", R"("Spike.sprites": [])", R"(component Spike: field "sprites": is empty)"},
      // A derived look is reported in its base's file, naming the template placed.
      {"spike_cave", R"("Spike.checkRadius": 0)", R"(spike.json: object "SpikeTrap": component Spike: field "checkRadius": must be above 0)"},
      {"firewall", R"("Firewall.layer": [])", R"(component Firewall: field "layer": holds no layer)"},
      {"falling_spike", R"("Rigidbody2D.bodyType": "static")", R"(component FallingSpike: field "rb": needs a dynamic)"},
      {"falling_spike", R"("FallingSpike.slowDownAmount": 0)",
       R"(component FallingSpike: field "slowDownAmount": must be above 0 while `duration` is above 0)"},
      {"falling_spike", R"("FallingSpike.slowDownAmount": 0, "FallingSpike.duration": 0)", nullptr},
      {"magmaball", R"("Magmaball.sprites1": [])", R"(component Magmaball: field "sprites1": is empty)"},
      {"magmaball", R"("Rigidbody2D.bodyType": "kinematic")", R"(component Magmaball: field "rb": needs a dynamic)"},
      {"magmaball_spawner", R"("MagmaballSpawner.magmaball": null)",
       R"(component MagmaballSpawner: field "magmaball": names no template)"},
      {"magmaball_spawner", R"("MagmaballSpawner.magmaball": "coin")",
       R"(component MagmaballSpawner: field "magmaball": names a template without a Magmaball)"},
      {"bubble_vent", R"("BubbleSpawner.bubble": "coin")",
       R"(component BubbleSpawner: field "bubble": names a template without a Bubble)"},
      {"bubble", R"("Rigidbody2D.bodyType": "static")", R"(component Bubble: field "inWaterZone")"},
  };
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("hazard_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.templ) + " " + c.overrides);
    const std::string file = (dir / "scene.json").string();
    std::ofstream(file) << R"({"objects": [{"template": ")" << c.templ << R"(", "name": "Placed", "overrides": {)"
                        << c.overrides << "}}]}";
    EngineConfig cfg;
    cfg.quietLog = true;
    Engine engine(std::move(cfg));
    std::string err;
    const bool loaded = engine.loadSceneFile(file, &err);
    if (!c.says) {
      EXPECT_TRUE(loaded) << err;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("template \"") + c.templ + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("placed by " + file + ": object \"Placed\""), std::string::npos) << err;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bh::testing
