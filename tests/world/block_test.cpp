// Question blocks and the power-up pickups in the power arena, from the real templates: the
// bump (drop, bounce, shake, layer 12, the hero's rise cut), multicoin runs, the drop never
// depending on the hero's power, the pickups' rise, walk, turn and collection, the deadly zone,
// and bad block data refused at load.
#include <cmath>
#include <string>

#include "engine/Loader.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "support/PowerSupport.h"
#include "level/ScoreSign.h"
#include "presentation/CameraShake.h"
#include "world/Block.h"
#include "world/Coin.h"
#include "world/PowerUp.h"
#include "world/PowerUpBoomb.h"
#include "world/PowerUpFire.h"
#include "support/BrokenAssets.h"
#include "support/FixedStep.h"

namespace bh::testing {
namespace {

constexpr float kBlockY = 3.5f;  // three free rows under it

// Adds to the arena a block with a chosen drop and ways to bump it without steering the hero.
// Flags such as isBumped are read by name through field().
struct BlockArena : Arena {
  // The drop and the look replace the template's before the frame runs, so the block is set up by
  // the time a test gets it.
  Block& block(Vec3 at, BlockDrop drop, BlockDropType look = BlockDropType::box) {
    GameObject* o = spawn("question_block", at);
    auto* b = o->getComponent<Block>();
    b->blockDrop = drop;
    b->blockDropType = look;
    frames(1);
    return *b;
  }
  // Something on the hero's layer inside the block's probe, as a head held under it would be.
  GameObject* head(const Block& b) {
    // The head is placed from the block's own probe offset, so it still meets the probe if the
    // template moves it.
    Vec2 at = b.transform().position().xy() + b.blockOffset;
    return box("Head", {at.x, at.y - 0.3f}, {0.3f, 0.2f}, layer::hero, true);
  }
  // The first frame lets the probe meet the head. The second runs with the head gone, so that the
  // end of the bounce does not find it there and bump again.
  void bumpOnce(Block& b) {
    GameObject* h = head(b);
    frames(1);
    scene().destroy(h);
    frames(1);
  }
  std::string spriteOf(const Component& c) const {
    return c.gameObject().getComponent<SpriteRenderer>()->sprite.id();
  }
  CameraShake& shake() { return *scene().findObjectOfType<CameraShake>(); }
  bool bumped(const Block& b) { return field(b, "isBumped").get<bool>(); }
  int coinSounds() { return audio().playCount("coin"); }
};

TEST_F(BlockArena, HeadBumpReleasesACountedCoinShakesBouncesAndEmptiesInTheSameFrame) {
  Block& b = block({0, kBlockY, 0}, BlockDrop::coin);
  place(-6);
  keyDown(Key::D);
  ASSERT_TRUE(runUntil([&] { return heroAt().x >= -1.3f; }, 480));
  keyDown(Key::W);
  frames(1);
  keyUp(Key::W);
  // The frame the probe first meets the head is the frame of the bump.
  float vxBefore = 0;
  // The condition is checked before each frame runs, and it returns before storing once isHit is
  // set. vxBefore is therefore the run speed one frame before the bump.
  ASSERT_TRUE(runUntil(
      [&] {
        if (field(b, "isHit").get<bool>()) return true;
        vxBefore = body->velocity().x;
        return false;
      },
      240));
  // No frame runs between the bump and these checks, so all of them look at the very frame in
  // which it happened.
  keyUp(Key::D);
  EXPECT_TRUE(bumped(b));
  EXPECT_EQ(b.gameObject().layer(), layer::bumpedBlock);
  EXPECT_TRUE(shake().shake);
  EXPECT_EQ(body->velocity().y, 0.0f) << "the rise is cut";
  EXPECT_GT(vxBefore, 5.0f);
  EXPECT_NEAR(body->velocity().x, vxBefore, 0.5f) << "only the rise is cut, not the run";
  EXPECT_EQ(counter->coin, 1);
  EXPECT_EQ(counter->score, 10);
  EXPECT_EQ(coinSounds(), 1);
  GameObject* coin = spawned("BlockCoin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->getComponent<Coin>()->iB);
  EXPECT_EQ(spriteOf(b), "block/empty");

  // Layer 12 for 0.05 s, then back on the solid layer; the bounce rises about 0.33 and grows to
  // 1.2 before it settles exactly where it was.
  seconds(0.04f);
  // 0.04 s lies inside the 0.05 s on the bumped layer, and 0.06 s in total lies past it.
  EXPECT_EQ(b.gameObject().layer(), layer::bumpedBlock);
  seconds(0.02f);
  EXPECT_EQ(b.gameObject().layer(), layer::solid);
  float top = 0, biggest = 0;
  // The peaks have to be gathered frame by frame, since position and scale are both back at their
  // start when isBumped clears.
  ASSERT_TRUE(runUntil(
      [&] {
        top = std::max(top, b.transform().position().y - kBlockY);
        biggest = std::max(biggest, b.transform().localScale().x);
        return !bumped(b);
      },
      240));
  EXPECT_NEAR(top, 0.33f, 0.03f);
  EXPECT_NEAR(biggest, 1.2f, 0.01f);
  // Compared exactly: a bounce that left even a small offset would move the block a little further
  // with each bump.
  EXPECT_EQ(b.transform().position(), Vec3(0, kBlockY, 0));
  EXPECT_EQ(b.transform().localScale(), Vec3(1, 1, 1));

  // Empty: another bump gives nothing and moves nothing.
  frames(240);
  // The flag is lowered by hand, so if it is up after the second bump, that bump raised it.
  shake().shake = false;
  bumpOnce(b);
  EXPECT_FALSE(bumped(b));
  EXPECT_FALSE(shake().shake);
  EXPECT_EQ(b.gameObject().layer(), layer::solid);
  EXPECT_EQ(counter->coin, 1);
  seconds(1);
  EXPECT_EQ(spriteOf(b), "block/empty") << "the animation loop keeps showing the empty look";
}

// One head stays under the block, so the block's own bounce sets the pace of the bumps. The test
// counts them, times the gaps and checks the look along the way.
TEST_F(BlockArena, MulticoinGivesFourCoinsOneABounceAndKeepsItsLookUntilTheLast) {
  for (BlockDropType look : {BlockDropType::box, BlockDropType::block}) {
    SCOPED_TRACE(enumName(look));
    // Loads the arena again, so each look starts with a zero counter. The block and the head
    // belong to the scene and must be made after this call.
    SetUp();
    Block& b = block({6, kBlockY, 0}, BlockDrop::multicoin, look);
    head(b);  // held in the probe: every bounce's end lets the next frame bump again
    std::vector<uint64_t> bumpFrames;
    bool was = false;
    // Four bounces of about 0.27 s take little more than a second. The 1000 frames run on well
    // past that, so a fifth coin would show.
    for (int f = 0; f < 1000; ++f) {
      frames(1);
      bool now = bumped(b);
      // A bump is counted when isBumped goes from false to true, so a bounce lasting many frames
      // counts once.
      if (now && !was) {
        bumpFrames.push_back(engine->time().frameCount);
        // Only the first three bumps keep the brick look; the fourth empties the block in its own
        // frame.
        if (look == BlockDropType::block && bumpFrames.size() < 4) {
          EXPECT_EQ(spriteOf(b), "block/brick");
        }
        EXPECT_EQ(counter->coin, static_cast<int>(bumpFrames.size()));
      }
      was = now;
    }
    ASSERT_EQ(bumpFrames.size(), 4u);
    EXPECT_EQ(counter->coin, 4);
    // Four sounds for each look: the remainder is zero at 4 and also at 8, should the count run on
    // through the second SetUp.
    EXPECT_EQ(coinSounds() % 4, 0);
    EXPECT_EQ(spriteOf(b), "block/empty");
    for (size_t i = 1; i < bumpFrames.size(); ++i)
      EXPECT_NEAR((bumpFrames[i] - bumpFrames[i - 1]) * kDt, 0.27f, 0.03f) << "ignored while it bounces";
  }
}

TEST_F(BlockArena, TheDropNeverDependsOnTheHerosPower) {
  struct Drop {
    BlockDrop drop;
    const char* name;
  };
  const Drop drops[] = {{BlockDrop::powerUp, "PowerBerry"}, {BlockDrop::powerUpFire, "FireFlower"},
                        {BlockDrop::powerUpBoomb, "BombPickup"}};
  struct Power {
    const char* what;
    bool powered, fire, bomb;
  };
  const Power powers[] = {{"normal", false, false, false}, {"powered", true, false, false},
                          {"fire", true, true, false}, {"bomb", false, false, true}};
  for (const auto& d : drops) {
    for (const auto& p : powers) {
      SCOPED_TRACE(std::string(d.name) + " for a " + p.what + " hero");
      SetUp();
      hero->powers.unlimitedPower = p.powered;
      hero->powers.firePower = p.fire;
      hero->powers.boombPower = p.bomb;
      const Vec3 at{8, kBlockY, 0};
      Block& b = block(at, d.drop);
      bumpOnce(b);
      GameObject* made = spawned(d.name);
      ASSERT_NE(made, nullptr);
      // Counting all three kinds together also catches a second pickup of another kind beside the
      // right one.
      EXPECT_EQ(live("PowerBerry") + live("FireFlower") + live("BombPickup"), 1);
      // Each kind keeps pos in its own component type, so the drop decides which one is read. The
      // coordinates 8, 3.5 and 0 are exact in binary, which lets the comparison be exact.
      Json pos = d.drop == BlockDrop::powerUp        ? field(*made->getComponent<PowerUp>(), "pos")
                 : d.drop == BlockDrop::powerUpFire ? field(*made->getComponent<PowerUpFire>(), "pos")
                                                    : field(*made->getComponent<PowerUpBoomb>(), "pos");
      EXPECT_EQ(pos, Json::array({at.x, at.y, at.z})) << "created at the block, which is told to it";
      auto* look = made->getComponent<SpriteRenderer>();
      EXPECT_TRUE(static_cast<bool>(look->sprite));
      EXPECT_GT(look->sortingOrder, b.gameObject().getComponent<SpriteRenderer>()->sortingOrder)
          << "drawn over its block: seen the moment it appears";
      EXPECT_TRUE(field(b, "isEmpty").get<bool>());
    }
  }
}

// Follows one pickup through its whole life. The hero waits at x -6, left of the block, and the
// wall's near face is at x 5, so the pickup walks right, turns and comes back to be taken.
TEST_F(BlockArena, PowerUpRisesWalksTurnsAtAWallAndIsTakenWithPointsASignAndTheSound) {
  place(-6);
  box("Wall", {5.5f, 1.5f}, {1, 3}, layer::solid);
  Block& b = block({2, 1.5f, 0}, BlockDrop::powerUp);  // low: the pickup walks off its top
  bumpOnce(b);
  GameObject* o = spawned("PowerBerry");
  auto* pu = o->getComponent<PowerUp>();
  auto* rb = o->getComponent<Rigidbody2D>();
  frames(1);
  EXPECT_TRUE(rb->isKinematic()) << "rising";
  // Emerging ends the kinematic rise 0.9 above the block's centre, at y 2.4; from then on the body
  // falls and walks by itself.
  ASSERT_TRUE(runUntil([&] { return pu->walk.hasEmerged; }, 480));
  EXPECT_NEAR(o->transform().position().y, 1.5f + 0.9f, 1e-3f);
  EXPECT_FALSE(rb->isKinematic());
  frames(2);
  EXPECT_FLOAT_EQ(rb->velocity().x, 2.5f);

  // To the wall and back, turning once.
  ASSERT_TRUE(runUntil([&] { return !pu->walk.facingDefault; }, 960));
  // A turn changes three things together: the rotation, the side on which the wall is looked for,
  // and the sign of the speed. If the check offset stayed behind, the pickup would go on finding
  // the wall it had just left.
  EXPECT_EQ(o->transform().eulerAngles(), Vec3(0, 180, 0));
  EXPECT_LT(pu->walk.checkOffset.x, 0.0f);
  EXPECT_LT(pu->walk.speedMove, 0.0f);
  frames(120);
  EXPECT_FALSE(pu->walk.facingDefault) << "no second turn without a second wall";
  EXPECT_LT(rb->velocity().x, 0.0f);

  // Taken just before the collection, so that only the sound of the taking is counted.
  const int sounds = audio().playCount("powerup");
  // The way back is about 11 units at 2.5 a second, some 4.4 s, and the limit is 10 s.
  ASSERT_TRUE(runUntil([&] { return o->isDestroyed(); }, 2400));
  EXPECT_TRUE(hero->powers.unlimitedPower);
  EXPECT_EQ(counter->score, 100);
  EXPECT_EQ(audio().playCount("powerup"), sounds + 1);
  ASSERT_EQ(live("ScoreSign"), 1);
  GameObject* sign = spawned("ScoreSign");
  EXPECT_EQ(sign->getComponent<ScoreSign>()->i, 1);
  EXPECT_NEAR(sign->transform().position().y, o->transform().position().y + 2.0f, 0.05f);
}

// The hero starts with all three powers, so a false in the table means the pickup took that power
// away. The plain power-up leaves fire alone and removes the bomb, while the bomb pickup removes
// both of the others.
TEST_F(BlockArena, EachPickupWritesItsPowersAndGivesAHundredPoints) {
  struct Case {
    const char* templ;
    bool powered, fire, bomb;  // afterwards, from a hero that had all three
  };
  const Case cases[] = {
      {"power_up", true, true, false},
      {"power_up_fire", true, true, false},
      {"power_up_bomb", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    SetUp();
    hero->powers.unlimitedPower = hero->powers.firePower = hero->powers.boombPower = true;
    // A quarter is neither empty nor full, so a refill to 1 and a gauge left alone can be told
    // apart.
    fireBtn->getComponent<Image>()->setFillAmount(0.25f);
    bombBtn->getComponent<Image>()->setFillAmount(0.25f);
    spawn(c.templ, heroAt());
    frames(2);
    EXPECT_EQ(hero->powers.unlimitedPower, c.powered);
    EXPECT_EQ(hero->powers.firePower, c.fire);
    EXPECT_EQ(hero->powers.boombPower, c.bomb);
    // Only the fire flower refills the fire gauge. The plain power-up leaves it at 0.25 although
    // the hero keeps the fire power.
    EXPECT_FLOAT_EQ(gauge(fireBtn), std::string(c.templ) == "power_up_fire" ? 1.0f : 0.25f);
    EXPECT_FLOAT_EQ(gauge(bombBtn), c.bomb ? 1.0f : 0.25f);
    EXPECT_EQ(counter->score, 100);
    EXPECT_EQ(live("ScoreSign"), 1);
  }
}

// The hero is hurt first, which costs it the power and starts the blink, and the pickup is put on
// top of it only then. It has to wait there until unkillable clears.
TEST_F(BlockArena, APlainPowerUpWaitsForTheBlinkToEnd) {
  // The inner faces of the two walls are 0.7 from the hero's centre, which keeps the walking
  // pickup within reach for the whole blink.
  box("WallL", {heroAt().x - 1.2f, 0.5f}, {1, 1}, layer::solid);
  box("WallR", {heroAt().x + 1.2f, 0.5f}, {1, 1}, layer::solid);
  hero->powers.unlimitedPower = true;
  skins->damaged = true;
  frames(2);
  ASSERT_TRUE(hero->unkillable);
  GameObject* o = spawn("power_up", heroAt());
  // Stops at the first frame that ends with the blink over. The pickup must still be there at that
  // point and be gone after one more frame.
  ASSERT_TRUE(runUntil([&] { return !hero->unkillable; }, 960));
  EXPECT_FALSE(o->isDestroyed()) << "it stays in the level during the blink";
  EXPECT_FALSE(hero->powers.unlimitedPower);
  frames(1);
  EXPECT_TRUE(o->isDestroyed()) << "taken the first frame after";
  EXPECT_TRUE(hero->powers.unlimitedPower);
}

// Two seconds leave time for the rise and for any drift after it. The exact comparison covers x as
// well, so a flower that walked like the plain power-up would fail.
TEST_F(BlockArena, FireFlowerRisesOneUnitAndStays) {
  Block& b = block({-8, kBlockY, 0}, BlockDrop::powerUpFire);
  bumpOnce(b);
  GameObject* o = spawned("FireFlower");
  frames(480);
  EXPECT_EQ(o->transform().position(), Vec3(-8, kBlockY + 1.0f, 0));
  EXPECT_FALSE(o->isDestroyed());
}

// The zone hangs in the air at y 5 and the pickup is created in its middle, so it is inside from
// the start and needs no fall to get there.
TEST_F(BlockArena, PickupsInTheDeadlyZoneGoHalfASecondLater) {
  for (const char* t : {"power_up", "power_up_fire", "power_up_bomb"}) {
    SCOPED_TRACE(t);
    SetUp();
    box("Pit", {10, 5}, {2, 1}, layer::deadlyZone, true);
    GameObject* o = spawn(t, {10, 5, 0});
    frames(1);
    // Counting starts after the frame in which the zone is first met. The three frames of
    // tolerance take up the difference between that frame and the start of the delay.
    const uint64_t from = engine->time().frameCount;
    ASSERT_TRUE(runUntil([&] { return o->isDestroyed(); }, 480));
    EXPECT_NEAR((engine->time().frameCount - from) * kDt, 0.5f, 3 * kDt);
  }
}

// The coin should only move straight up and down. Its x is checked in every frame, since a short
// pull could be missed by looking at the end alone.
TEST_F(BlockArena, TheMagnetNeverPullsABlocksCoin) {
  hero->powers.magnetActive = true;
  Block& b = block({2, kBlockY, 0}, BlockDrop::coin);
  bumpOnce(b);
  GameObject* coin = spawned("BlockCoin");
  ASSERT_NE(coin, nullptr);
  auto* c = coin->getComponent<Coin>();
  // Ends early when the coin is gone, as a block's coin does not last.
  for (int f = 0; f < 240 && !coin->isDestroyed(); ++f) {
    frames(1);
    EXPECT_FLOAT_EQ(coin->transform().position().x, 2.0f);
  }
  EXPECT_FALSE(field(*c, "isAttracted").get<bool>());
  EXPECT_EQ(counter->coin, 1) << "counted by the block, once";
}

// The block is put together by hand with no sprite, no drop template and none of the objects a
// template would bring. The bump must still empty it, and the bounce must still come to an end.
TEST_F(BlockArena, ABlockBuiltWithoutItsTemplatesOrPartnersIsBumpedSafely) {
  GameObject* o = scene().createObject("Bare", nullptr, false);
  o->transform().setPosition({-4, kBlockY, 0});
  auto& b = o->addComponent<Block>();
  b.blockDrop = BlockDrop::powerUpBoomb;
  // There is no template to supply the mask, and without the hero's layer in it the probe would
  // not notice the head.
  b.layer = LayerMask::of(layer::hero);
  // Construction is finished only after the position, drop and mask are set, so the block starts
  // with them in place.
  scene().finishConstruction(o);
  frames(1);
  bumpOnce(b);
  EXPECT_TRUE(field(b, "isEmpty").get<bool>());
  frames(240);
  EXPECT_FALSE(bumped(b));
}

// ---- bad data, refused at load with the file, the object and the field ----

struct BadBlockData : BrokenAssets {
  BadBlockData() : BrokenAssets("bad_blocks") {}
};

// Each case writes one template and one scene that places it, loads the scene and looks through
// the error text. The message has to lead to the faulty field, so the file, object and field names
// are looked for as well as the bad value.
TEST_F(BadBlockData, ABlockOrPickupNamingAMissingDropSpriteOrSoundIsRefused) {
  struct Case {
    const char* what;
    const char* templ;      // templates/bad.json
    const char* placement;  // the scene's object placing it
    // Every one of these pieces must occur in the message, in whatever order.
    std::vector<const char*> said;
  };
  // Two cases break in less direct ways. In one the template is valid and the scene's overrides
  // spoil it, so the message must name both files. In the last the scene places only a button, and
  // the faulty bomb is reached through the button's boombBtn field.
  const Case cases[] = {
      {"a fire drop without its template",
       R"({"name": "B", "layer": 8, "components": [{"type": "SpriteRenderer"}, {"type": "Block", "blockDrop": "powerUpFire",
           "sprites": ["block/question_0"], "emptyBlock": "block/empty", "coin": "coin_block"}]})",
       R"({"template": "bad", "name": "Block7"})",
       {"templates/bad.json", "object \"B\"", "component Block", "field \"powerUpFire\"", "blockDrop is powerUpFire"}},
      {"a drop kind set by the scene whose template the block lacks",
       R"({"name": "B", "layer": 8, "components": [{"type": "Block", "sprites": ["block/question_0"],
           "emptyBlock": "block/empty", "coin": "coin_block"}]})",
       R"({"template": "bad", "name": "Block7", "overrides": {"Block.blockDrop": "multicoin", "Block.coin": null}})",
       {"templates/bad.json", "field \"coin\"", "placed by", "scenes/s.json", "object \"Block7\""}},
      {"a box without frames",
       R"({"name": "B", "components": [{"type": "Block", "sprites": [], "emptyBlock": "block/empty", "coin": "coin_block"}]})",
       R"({"template": "bad"})", {"templates/bad.json", "field \"sprites\""}},
      {"a pickup with a missing sprite",
       R"({"name": "P", "components": [{"type": "SpriteRenderer", "sprite": "item/nothing_here"}, {"type": "PowerUp"}]})",
       R"({"template": "bad"})", {"templates/bad.json", "object \"P\"", "field \"sprite\"", "item/nothing_here"}},
      {"an explosion with a missing sound",
       R"({"name": "E", "components": [{"type": "ExplosionTrigger", "boomb": "no_such_boom"}]})",
       R"({"template": "bad"})", {"templates/bad.json", "field \"boomb\"", "no_such_boom"}},
      {"a bomb without its blast",
       R"({"name": "Bomb", "components": [{"type": "Boomb"}]})",
       R"({"template": "bad"})", {"templates/bad.json", "field \"projectile\""}},
      {"a button throwing a bomb without its blast, named only by the button's field",
       R"({"name": "Bomb", "components": [{"type": "Boomb"}]})",
       R"({"name": "Btn", "components": [{"type": "BoombBtn", "boombBtn": "bad"}]})",
       {"templates/bad.json", "object \"Bomb\"", "field \"projectile\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are written again for every case, so nothing of the case before remains in them.
    write("templates/bad.json", c.templ);
    write("scenes/s.json", std::string(R"({"objects": [)") + c.placement + "]}");
    std::string err = load("scenes/s.json");
    // The pieces are checked one at a time and the whole message is printed with each failure,
    // which shows what was said instead.
    for (const char* s : c.said) EXPECT_NE(err.find(s), std::string::npos) << "missing \"" << s << "\" in: " << err;
  }
}

}  // namespace
}  // namespace bh::testing
