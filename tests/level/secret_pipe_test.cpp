// Scenario tests of the secret pipe: down into a coin room and back up out of it, the hero safe
// only while it slides, each pipe once per scene, the camera's bounds and the backdrops.
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "level/SecLocT.h"
#include "presentation/CameraFollow.h"
#include "presentation/Parallax.h"
#include "support/MoverScene.h"

namespace bh::testing {
namespace {

struct PipeTest : MoverTest {
  CameraFollow* follow = nullptr;
  GameObject* cam = nullptr;
  GameObject* button = nullptr;
  GameObject *backdrop = nullptr, *hillsGroup = nullptr, *hills = nullptr;
  SecLocT* down = nullptr;  // at x 5 in the level, to the room
  SecLocT* back = nullptr;  // at x 115 in the room, up to the first pipe's lip

  PipeTest() {
    cam = scene().createObject("Main Camera", nullptr, false);
    cam->transform().setPosition({5, 0, -10});
    cam->addComponent<Camera>().orthographicSize = 5.625f;
    follow = &cam->addComponent<CameraFollow>();
    follow->minX = 0;
    follow->maxX = 100;
    follow->offset = {0, 0, -10};
    follow->newCoord = {5, 0, -10};
    scene().finishConstruction(cam);
    backdrop = scene().createObject("Backdrop");
    backdrop->addComponent<Parallax>().cam = cam;
    hillsGroup = scene().createObject("HillsGroup");
    hills = scene().createObject("Hills", hillsGroup);
    hills->addComponent<Parallax>().cam = cam;
    follow->parallax = {backdrop, hills};
    button = scene().createObject("PipeBtn");
    button->setActive(false);

    ground(-5, 30);
    ground(100, 130);
    GameObject* roomExit = scene().createObject("RoomExit");
    roomExit->transform().setPosition({105, 1, 0});
    down = &placed<SecLocT>("secret_pipe", {5, 1.5f, 0});
    down->point2 = roomExit;
    down->minX = down->maxX = 110;
    back = &placed<SecLocT>("secret_pipe", {115, 1.5f, 0});
    back->up = true;
    back->point2 = &down->transform().find("Entrance")->gameObject();
    back->minX = 0;
    back->maxX = 100;
  }
  bool moving(const SecLocT& p) { return state<bool>(p, "startMove"); }
  Collider2D* heroCollider() { return hero->gameObject().getComponent<Collider2D>(); }
  int heroOrder() { return hero->gameObject().getComponent<SpriteRenderer>()->sortingOrder; }
  // Slides to the end, checking that the hero cannot die on the way; the frames it took.
  int slide(SecLocT& p) {
    int n = 0;
    for (; n < 2400 && moving(p); ++n) {
      frames(1);
      if (moving(p)) {
        EXPECT_TRUE(hero->immortal);
      }
      EXPECT_FALSE(hero->deadlyDamage);
    }
    return n;
  }
};

TEST_F(PipeTest, DownIntoTheRoomAndBackUpOncePerPipe) {
  box("Trap", {5, 1.8f}, {0.6f, 0.4f}, 14, true);  // a deadly zone inside the pipe, on the way down
  box("Pit", {20, 1}, {2, 2}, 14, true);
  spawnHero({5, 3.0f});
  frames(30);
  ASSERT_TRUE(button->activeSelf()) << "standing on the pipe shows the arrow";
  EXPECT_FLOAT_EQ(button->transform().eulerAngles().z, 90) << "pointing down";

  call(*hero, "secLocBtn");
  frames(1);
  ASSERT_TRUE(moving(*down));
  EXPECT_EQ(engine->log().count("start"), 1);
  EXPECT_EQ(engine->log().count("startMove"), 1);
  EXPECT_TRUE(hero->pM);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(heroCollider()->isTrigger);
  EXPECT_EQ(heroOrder(), 1) << "behind the pipe";
  EXPECT_GT(slide(*down), 0);
  EXPECT_GT(engine->log().count("deadly damage"), 0) << "the slide went through the trap, which could not kill";

  EXPECT_EQ(heroAt(), Vec3(105, 1, 0));
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(heroCollider()->isTrigger);
  EXPECT_EQ(heroOrder(), 10);
  EXPECT_FALSE(hero->immortal);
  EXPECT_FALSE(hero->pM);
  EXPECT_EQ(follow->minX, 110);
  EXPECT_EQ(follow->maxX, 110);
  frames(1);
  EXPECT_EQ(cam->transform().position().x, 110) << "the camera moved to the room";
  EXPECT_FALSE(backdrop->getComponent<Parallax>()->enabled()) << "backdrops stay behind in the level";
  EXPECT_EQ(hills->transform().parent(), nullptr);

  hero->transform().setPosition({115, 3.5f, 0});  // onto the room's pipe
  frames(30);
  ASSERT_TRUE(button->activeSelf());
  EXPECT_FLOAT_EQ(button->transform().eulerAngles().z, -90) << "pointing up";
  keyDown(Key::Up);  // the keyboard presses the arrow too
  frames(1);
  keyUp(Key::Up);
  frames(1);
  ASSERT_TRUE(moving(*back));
  EXPECT_GT(slide(*back), 0);
  const Vec3 entrance = down->transform().find("Entrance")->position();
  EXPECT_EQ(heroAt().x, entrance.x);
  EXPECT_GE(heroAt().y, entrance.y + 0.2f);
  EXPECT_LT(heroAt().y, entrance.y + 0.25f) << "out of the first pipe, just above its lip";
  EXPECT_EQ(follow->minX, 0);
  EXPECT_EQ(follow->maxX, 100);
  EXPECT_EQ(follow->newCoord.x, entrance.x);
  EXPECT_TRUE(backdrop->getComponent<Parallax>()->enabled());
  EXPECT_EQ(hills->transform().parent(), &hillsGroup->transform()) << "back in its group";

  frames(60);  // standing on the used pipe again
  EXPECT_TRUE(state<bool>(*down, "ready"));
  EXPECT_FALSE(button->activeSelf()) << "a used pipe never shows its arrow again";
  call(*hero, "secLocBtn");
  frames(120);
  EXPECT_EQ(engine->log().count("startMove"), 2) << "nor carries the hero again";

  hero->transform().setPosition({20, 1, 0});
  frames(2);
  EXPECT_TRUE(hero->deadlyDamage) << "safe no longer once the slide is over";
}

TEST_F(PipeTest, LeavingThePipeClearsAPendingPress) {
  spawnHero({5, 3.0f});
  frames(30);
  hero->transform().setPosition({12, 0.5f, 0});  // off the pipe in the same frame as the press
  call(*hero, "secLocBtn");
  frames(10);
  EXPECT_FALSE(hero->secLocTp);
  hero->transform().setPosition({5, 3.5f, 0});
  frames(120);
  EXPECT_FALSE(moving(*down));
  EXPECT_EQ(engine->log().count("startMove"), 0) << "a later visit needs a new press";
}

TEST_F(PipeTest, PressedInTheMiddleOfAJumpTheHeroStillSlidesDown) {
  spawnHero({5, 3.0f});
  frames(30);
  call(*hero, "MJ");
  call(*hero, "secLocBtn");
  frames(1);
  ASSERT_TRUE(moving(*down));
  EXPECT_LT(slide(*down), 240) << "the jump's speed does not carry the kinematic hero away";
  EXPECT_EQ(heroAt(), Vec3(105, 1, 0));
}

}  // namespace
}  // namespace bh::testing
