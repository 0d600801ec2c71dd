// Rotate, MiniIntro and DestroyObject: the spinning, looping and self-removing decorations.
#include <gtest/gtest.h>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "presentation/DestroyObject.h"
#include "presentation/MiniIntro.h"
#include "presentation/Rotate.h"
#include "support/GameTest.h"

namespace bh {
namespace {

// Runs real engine frames over small scenes to check a component that turns its object, one that
// steps through a list of sprites and one that removes its object after a delay. Every test makes
// its own scene and sets the component's fields before running a frame, because the first frame
// already advances the sprite index or removes an object with no delay. The results are then read
// from the transform, the renderer or a search of the scene.
struct DecorationsTest : testing::GameTest {
  // A failed lookup is recorded with the loader's message and the test goes on with an empty
  // sprite; ASSERT_NE cannot be used in a function that returns a value.
  Sprite sprite(const std::string& id) {
    std::string err;
    const SpriteAsset* a = engine->assets().sprite(id, &err);
    EXPECT_NE(a, nullptr) << err;
    return Sprite{a};
  }
};

TEST_F(DecorationsTest, RotateTurnsAQuarterPerSecondAtSpeed90WhateverTheTimeScale) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Saw");
  o->transform().setLocalEulerAngles({0, 180, 10});  // turns about its own z, the mirror stays
  o->addComponent<Rotate>().speed = 90;
  GameObject* back = s.createObject("Back");
  back->addComponent<Rotate>().speed = -45;
  seconds(1);
  EXPECT_NEAR(o->transform().localEulerAngles().z, 100, 1e-2);
  EXPECT_NEAR(o->transform().localEulerAngles().y, 180, 1e-6);
  // The angle is expected as -45, not wrapped round to 315.
  EXPECT_NEAR(back->transform().localEulerAngles().z, -45, 1e-2);
  engine->time().timeScale = 0.5f;  // per second of game time, not per frame
  seconds(1);
  // Half scale still runs a full second of frames but adds only 90 * 0.5 = 45 degrees, so 100
  // becomes 145.
  EXPECT_NEAR(o->transform().localEulerAngles().z, 145, 1e-2);
  engine->time().timeScale = 0;
  seconds(1);
  EXPECT_NEAR(o->transform().localEulerAngles().z, 145, 1e-2);
}

TEST_F(DecorationsTest, MiniIntroShowsElementOneFirstThenLoopsEveryFifthOfASecond) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Intro");
  auto& sr = o->addComponent<SpriteRenderer>();
  auto& mi = o->addComponent<MiniIntro>();
  mi.sprites = {sprite("coin/coin_0"), sprite("coin/coin_1"), sprite("coin/coin_2")};
  frames(1);
  EXPECT_EQ(mi.e, &sr);
  // The index has moved on before the first picture shows, so element 0 first appears after the
  // wrap: 1, then 2, 0, 1, 2.
  EXPECT_EQ(mi.eI, 1);
  EXPECT_EQ(sr.sprite, mi.sprites[1]);
  EXPECT_TRUE(mi.isInvoking("nextFrame"));
  std::vector<int> shown;
  for (int step = 0; step < 4; ++step) {
    seconds(MiniIntro::kFrameSeconds);
    shown.push_back(mi.eI);
    EXPECT_EQ(sr.sprite, mi.sprites[mi.eI]);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(DecorationsTest, MiniIntroWithOneSpriteStaysOnElementZero) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Intro");
  auto& sr = o->addComponent<SpriteRenderer>();
  auto& mi = o->addComponent<MiniIntro>();
  mi.sprites = {sprite("coin/coin_3")};
  frames(1);
  EXPECT_EQ(mi.eI, 0);
  EXPECT_EQ(sr.sprite, mi.sprites[0]);
  seconds(1);
  EXPECT_EQ(mi.eI, 0);
  // With one sprite each step wraps back to 0, yet the repeating call stays scheduled.
  EXPECT_TRUE(mi.isInvoking("nextFrame"));
}

TEST_F(DecorationsTest, DestroyObjectRemovesAfterItsTime) {
  Scene& s = newScene();
  GameObject* now = s.createObject("Now");
  now->addComponent<DestroyObject>().time = 0;
  GameObject* later = s.createObject("Later");
  later->addComponent<DestroyObject>().time = 0.5f;
  GameObject* child = s.createObject("Child", later);
  frames(1);  // time 0: gone at the end of its first frame
  EXPECT_EQ(s.find("Now"), nullptr);
  EXPECT_TRUE(now->isDestroyed());
  ASSERT_NE(s.find("Later"), nullptr);
  // At 240 frames per second the delay is 120 frames. This brings the total to 119, when the
  // object must still exist; three more make 122, when it must be gone.
  frames(static_cast<int>(0.5f * Time::kFrameRate) - 2);
  EXPECT_NE(s.find("Later"), nullptr);
  frames(3);
  EXPECT_EQ(s.find("Later"), nullptr);
  EXPECT_TRUE(child->isDestroyed()) << "its children go with it";
}

TEST_F(DecorationsTest, DestroyObjectWaitsForItsObjectToBecomeActive) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Effect");
  // Switched off before the component is added, so no frame ever sees it active with its zero
  // delay.
  o->setActive(false);
  o->addComponent<DestroyObject>().time = 0;
  frames(10);
  EXPECT_NE(s.find("Effect"), nullptr);
  o->setActive(true);
  frames(1);
  EXPECT_EQ(s.find("Effect"), nullptr);
}

}  // namespace
}  // namespace bh
