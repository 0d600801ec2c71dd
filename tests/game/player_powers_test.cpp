// The hero's powers value on its own: which power a pickup or an empty gauge leaves the hero
// with, from every mix of powers it may hold, and what a hit decides.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "player/PlayerPowers.h"

namespace bh::testing {
namespace {

PlayerPowers powersOf(int bits) {
  PlayerPowers p;
  p.unlimitedPower = bits & 1;
  p.firePower = bits & 2;
  p.boombPower = bits & 4;
  p.magnetActive = bits & 8;
  return p;
}

struct Change {
  std::string name;
  std::function<void(PlayerPowers&)> apply;
  // What each flag becomes: 1 set, 0 cleared, -1 kept as it was.
  int powered, fire, bombs, magnet;
};

TEST(PlayerPowers, EachChangeSetsClearsOrKeepsEachFlagFromEveryStart) {
  const Change changes[] = {
      {"grantPower", [](PlayerPowers& p) { p.grantPower(); }, 1, -1, 0, -1},
      {"grantFire", [](PlayerPowers& p) { p.grantFire(); }, -1, 1, 0, -1},
      {"grantBombs", [](PlayerPowers& p) { p.grantBombs(); }, 0, 0, 1, -1},
      {"grantMagnet", [](PlayerPowers& p) { p.grantMagnet(); }, -1, -1, -1, 1},
      {"endFire", [](PlayerPowers& p) { p.endFire(); }, -1, 0, -1, -1},
      {"endBombs", [](PlayerPowers& p) { p.endBombs(); }, -1, -1, 0, -1},
      {"endPoweredForm", [](PlayerPowers& p) { p.endPoweredForm(); }, 0, -1, -1, -1},
  };
  auto expect = [](int rule, bool before) { return rule < 0 ? before : rule == 1; };
  for (const Change& c : changes) {
    for (int bits = 0; bits < 16; ++bits) {
      const PlayerPowers before = powersOf(bits);
      PlayerPowers after = before;
      c.apply(after);
      SCOPED_TRACE(c.name + " from start " + std::to_string(bits));
      EXPECT_EQ(after.unlimitedPower, expect(c.powered, before.unlimitedPower));
      EXPECT_EQ(after.firePower, expect(c.fire, before.firePower));
      EXPECT_EQ(after.boombPower, expect(c.bombs, before.boombPower));
      EXPECT_EQ(after.magnetActive, expect(c.magnet, before.magnetActive));
    }
  }
}

TEST(PlayerPowers, AHitKillsTheNormalFormBlinksThePoweredOneAndSparesABlinkingOne) {
  struct Case {
    bool powered, blinking;
    HitOutcome outcome;
  } cases[] = {
      {false, false, HitOutcome::gameOver},
      // Blinking does not save the normal form: the death itself then refuses (Player::gameOver).
      {false, true, HitOutcome::gameOver},
      {true, false, HitOutcome::damaged},
      {true, true, HitOutcome::ignored},
  };
  for (const Case& c : cases) {
    for (int others = 0; others < 8; ++others) {  // fire, bombs and the magnet play no part
      PlayerPowers p = powersOf(others << 1);
      p.unlimitedPower = c.powered;
      SCOPED_TRACE(std::to_string(c.powered) + std::to_string(c.blinking) + " others " + std::to_string(others));
      EXPECT_EQ(p.hit(c.blinking), c.outcome);
    }
  }
}

}  // namespace
}  // namespace bh::testing
