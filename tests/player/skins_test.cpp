// Drawing the hero: looks, frame sequences and their timers, skin selection and the blink.
// The phase is set by hand here; the hero without a body leaves it alone.
#include <cctype>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "player/Player.h"
#include "player/PlayerSkins.h"
#include "support/GameTest.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {


struct SkinsTest : GameTest {
  std::map<std::string, SpriteAsset> assets;
  Player* hero = nullptr;
  PlayerSkins* skins = nullptr;
  SpriteRenderer* sprite = nullptr;

  Sprite spr(const std::string& id) {
    auto& a = assets[id];
    a.id = id;
    return Sprite{&a};
  }
  std::vector<Sprite> seq(const std::string& prefix, int n) {
    std::vector<Sprite> out;
    for (int i = 0; i < n; ++i) out.push_back(spr(prefix + std::to_string(i)));
    return out;
  }
  // Skin `k`: its sprite ids start with "k." ("0.idle1", "0.idleP2", "0.jumpB"...). The normal
  // sequences are shorter than the powered and bomb ones.
  skin makeSkin(int k) {
    const std::string p = std::to_string(k) + ".";
    skin s;
    s.idle = seq(p + "idle", 3);
    s.idlePowered = seq(p + "idleP", 4);
    s.idleBoomb = seq(p + "idleB", 4);
    s.run = seq(p + "run", 2);
    s.runPowered = seq(p + "runP", 3);
    s.runBoomb = seq(p + "runB", 3);
    s.swimming = seq(p + "swim", 2);
    s.swimmingPowered = seq(p + "swimP", 2);
    s.swimmingBoomb = seq(p + "swimB", 2);
    s.jump = spr(p + "jump");
    s.jumpPowered = spr(p + "jumpP");
    s.jumpBoomb = spr(p + "jumpB");
    s.fall = spr(p + "fall");
    s.fallPowered = spr(p + "fallP");
    s.fallBoomb = spr(p + "fallB");
    s.swimmingIdle = spr(p + "swimIdle");
    s.swimmingIdlePowered = spr(p + "swimIdleP");
    s.swimmingIdleBoomb = spr(p + "swimIdleB");
    return s;
  }

  void build() {
    newScene();
    GameObject* o = scene().createObject("Hero", nullptr, false);
    sprite = &o->addComponent<SpriteRenderer>();
    hero = &o->addComponent<Player>();
    skins = &o->addComponent<PlayerSkins>();
    skins->playerSprite = sprite;
    skins->idleTime = 0.05f;
    skins->runTime = 0.05f;
    skins->swimmingTime = 0.05f;
    skins->playerCharacetrs = {makeSkin(0), makeSkin(1)};
    scene().finishConstruction(o);
    frames(1);
  }
  SkinsTest() { build(); }

  std::string shown() const { return sprite->sprite.id(); }
  // Runs frames until the shown sprite changes; returns the frames it took (-1 if never).
  int untilChange(int maxFrames = 200) {
    const std::string before = shown();
    for (int i = 1; i <= maxFrames; ++i) {
      frames(1);
      if (shown() != before) return i;
    }
    return -1;
  }
  std::string state(const char* field) { return skins->classInfo().field(field)->write(skins).dump(); }
};

TEST_F(SkinsTest, BombLookWinsOverPoweredLookInEveryPhase) {
  struct Look {
    bool powered, bomb;
    const char* suffix;
  };
  const Look looks[] = {{false, false, ""}, {true, false, "P"}, {false, true, "B"}, {true, true, "B"}};
  const std::pair<PlayerPhase, const char*> phases[] = {{PlayerPhase::jump, "jump"},
                                                        {PlayerPhase::fall, "fall"},
                                                        {PlayerPhase::swimmingIdle, "swimIdle"},
                                                        {PlayerPhase::idle, "idle"},
                                                        {PlayerPhase::run, "run"},
                                                        {PlayerPhase::swimming, "swim"}};
  for (const auto& look : looks) {
    for (const auto& [phase, name] : phases) {
      SCOPED_TRACE(std::string(name) + (look.powered ? " powered" : "") + (look.bomb ? " bomb" : ""));
      hero->powers.unlimitedPower = look.powered;
      hero->powers.boombPower = look.bomb;
      skins->playerPhase = phase;
      frames(30);  // the look is mirrored after drawing, and sequences need their frame time
      const std::string id = shown();
      const std::string stem = "0." + std::string(name) + look.suffix;
      ASSERT_EQ(id.substr(0, stem.size()), stem);
      // Pose ids end there; sequence ids go on with the frame number only.
      EXPECT_TRUE(id.size() == stem.size() || std::isdigit(static_cast<unsigned char>(id[stem.size()]))) << id;
    }
  }
}

TEST_F(SkinsTest, SequencesStepAfterTheirFrameTimeAndWrapAtTheNormalLength) {
  hero->powers.unlimitedPower = true;  // the powered idle has 4 frames, the normal one 3
  skins->playerPhase = PlayerPhase::idle;
  std::vector<std::string> order;
  std::vector<int> gaps;
  untilChange();
  for (int i = 0; i < 7; ++i) {
    gaps.push_back(untilChange());
    order.push_back(shown());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"0.idleP1", "0.idleP2", "0.idleP0", "0.idleP1", "0.idleP2", "0.idleP0",
                                             "0.idleP1"}));
  for (int gap : gaps) {
    EXPECT_GT(gap * kDt, skins->idleTime) << "a frame shows for longer than the frame time";
    EXPECT_LE(gap * kDt, skins->idleTime + 3 * kDt);
  }
}

TEST_F(SkinsTest, PhaseChangesKeepOrRestartTheSequences) {
  skins->playerPhase = PlayerPhase::idle;
  untilChange();
  ASSERT_EQ(shown(), "0.idle0");
  frames(6);  // part-way through the frame time

  // A pose in between neither resets the idle timer nor the idle frame index.
  skins->playerPhase = PlayerPhase::jump;
  frames(40);
  ASSERT_EQ(shown(), "0.jump");
  skins->playerPhase = PlayerPhase::idle;
  const int gap = untilChange();
  EXPECT_EQ(shown(), "0.idle1");
  EXPECT_LT(gap, 11) << "the idle timer carried on (a fresh one takes 13 frames)";

  // Running restarts the idle sequence; idling restarts the run sequence.
  skins->playerPhase = PlayerPhase::run;
  call(*skins, "setTime");
  EXPECT_EQ(untilChange(), 2) << "setTime makes the run sequence advance at once (a fresh timer takes 13 frames)";
  EXPECT_EQ(shown(), "0.run0");
  skins->playerPhase = PlayerPhase::idle;  // leaves the run sequence part-way
  untilChange();
  EXPECT_EQ(shown(), "0.idle0");
  skins->playerPhase = PlayerPhase::run;
  call(*skins, "setTime");
  untilChange();
  EXPECT_EQ(shown(), "0.run0");

  // A dead hero keeps the last sprite shown.
  skins->playerPhase = PlayerPhase::gameOver;
  EXPECT_EQ(untilChange(100), -1);
  EXPECT_EQ(shown(), "0.run0");
}

TEST_F(SkinsTest, SkinComesFromTheSavedSelection) {
  prefs().setInt("selectedS", 1);
  build();
  EXPECT_EQ(skins->characterNumber, 1);
  skins->playerPhase = PlayerPhase::jump;
  frames(1);
  EXPECT_EQ(shown(), "1.jump");

}

TEST_F(SkinsTest, ASavedSelectionThatNamesNoSkinPlaysTheFirstAndSaysSo) {
  // The hero has skins 0 and 1.
  for (int saved : {2, 3, -1, 7, INT_MIN, INT_MAX}) {
    SCOPED_TRACE("selectedS " + std::to_string(saved));
    prefs().setInt("selectedS", saved);
    ::testing::internal::CaptureStderr();
    build();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(skins->characterNumber, 0);
    EXPECT_NE(said.find("saved skin \"selectedS\" " + std::to_string(saved) + " names no skin (the hero has 2); skin 0 plays"),
              std::string::npos)
        << said;
    // The hero animates in the first skin.
    skins->playerPhase = PlayerPhase::idle;
    untilChange();
    ASSERT_EQ(shown(), "0.idle0");
    untilChange();
    EXPECT_EQ(shown(), "0.idle1");
    skins->playerPhase = PlayerPhase::jump;
    frames(1);
    EXPECT_EQ(shown(), "0.jump");
    EXPECT_EQ(prefs().getInt("selectedS"), saved) << "the saved choice is left for the player to make again";
  }
  // A sound selection says nothing.
  prefs().setInt("selectedS", 1);
  ::testing::internal::CaptureStderr();
  build();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("names no skin"), std::string::npos);
}

TEST_F(SkinsTest, BlinkFlickersKeepsThePowerUntilTheEndAndCanRunAgain) {
  hero->powers.unlimitedPower = true;
  skins->playerPhase = PlayerPhase::jump;
  frames(2);
  ASSERT_EQ(shown(), "0.jumpP");
  for (int hit = 0; hit < 2; ++hit) {
    SCOPED_TRACE(hit == 0 ? "first hit" : "second hit");
    hero->powers.unlimitedPower = true;
    frames(1);
    skins->damaged = true;
    frames(1);
    EXPECT_TRUE(hero->unkillable);
    EXPECT_EQ(state("blinking"), "true");
    int toggles = 0, ticks = 0;
    std::string last = shown();
    while (hero->unkillable && ticks < 1000) {
      EXPECT_TRUE(hero->powers.unlimitedPower);
      frames(1);
      ++ticks;
      if (shown() != last) ++toggles, last = shown();
    }
    // The steps run every 0.4 s from the hit; the seventh leaves the normal look and the eighth
    // ends the blink 2.8 s after the hit.
    EXPECT_NEAR(ticks * kDt, 2.8f, 2 * kDt);
    EXPECT_EQ(toggles, 7);
    EXPECT_EQ(shown(), "0.jump");
    EXPECT_FALSE(hero->powers.unlimitedPower);
    EXPECT_FALSE(skins->damaged);
    EXPECT_EQ(state("blinksLeft"), "8");
  }
}

TEST_F(SkinsTest, OperationsSetThePhaseAndClearThePowers) {
  const std::pair<const char*, PlayerPhase> ops[] = {{"run", PlayerPhase::run},
                                                     {"jump", PlayerPhase::jump},
                                                     {"fall", PlayerPhase::fall},
                                                     {"swim", PlayerPhase::swimming},
                                                     {"swimIdle", PlayerPhase::swimmingIdle},
                                                     {"idle", PlayerPhase::idle}};
  for (const auto& [op, phase] : ops) {
    call(*skins, op);
    EXPECT_EQ(skins->playerPhase, phase) << op;
  }
  hero->powers.firePower = hero->powers.boombPower = true;
  call(*skins, "fireFalse");
  EXPECT_FALSE(hero->powers.firePower);
  EXPECT_TRUE(hero->powers.boombPower);
  call(*skins, "boombFalse");
  EXPECT_FALSE(hero->powers.boombPower);
}

}  // namespace
}  // namespace bh::testing
