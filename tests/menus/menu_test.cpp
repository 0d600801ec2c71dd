// The main menu and the level buttons, in scenes built in code and in the shipped menu scene.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "menus/Ads.h"
#include "engine/UiFocus.h"
#include "game/LevelTitles.h"
#include "menus/MenuBtn.h"
#include "menus/MenuManager.h"
#include "menus/MenuWalker.h"
#include "menus/TrophiesSc.h"
#include "support/MenuSupport.h"
#include "support/LevelScenes.h"

namespace bh {
namespace menutest {
// The probe describes no members, so the body stays empty.
void MenuKeyProbe::describe(ClassBuilder<MenuKeyProbe>&) {}
BH_REGISTER_COMPONENT(MenuKeyProbe)
}  // namespace menutest

namespace {

using menutest::MenuSceneTest;
using testing::GameTest;

// Four different colours, so a check on a button's images tells both the state and the image. The
// locked pair is painted by addLevelButton beforehand; the other pair is given to MenuBtn as
// btnColor and lColor. An image that still has its locked colour was therefore never repainted.
const Color kLockedSp{0.4f, 0.4f, 0.4f, 1};
const Color kLockedL{0.3f, 0.3f, 0.3f, 1};
const Color kBtnColor{1.0f, 0.8f, 0.2f, 1};
const Color kLColor{0.9f, 1.0f, 0.9f, 1};

// A level button as the menu scene authors it: main image, inner image, caption, and the lock
// and check marks (hidden).
MenuBtn& addLevelButton(Scene& s, const std::string& name, int levelInGame, int level = 0, int sceneIndex = 1) {
  GameObject* o = s.createObject(name);
  auto& sp = o->addComponent<Image>();
  sp.color = kLockedSp;
  // The press is bound by text: object name, component, method. The prefix must match the name the
  // object was created with above.
  o->addComponent<Button>().onPress = {name + "/MenuBtn.play"};
  auto& inner = s.createObject(name + "Inner", o)->addComponent<Image>();
  inner.color = kLockedL;
  auto& caption = s.createObject(name + "Caption", o)->addComponent<Text>();
  // The placeholder is no number, so a caption that reads as one was written by the button itself.
  caption.text = "?";
  GameObject* lock = s.createObject(name + "Lock", o);
  // Both marks start hidden, so a mark found active later was switched on by the button.
  lock->setActive(false);
  GameObject* done = s.createObject(name + "Done", o);
  done->setActive(false);
  // The fields are filled in after the component is added, so callers run at least one frame
  // before they look at the button.
  auto& b = o->addComponent<MenuBtn>();
  b.lockMark = lock;
  b.doneMark = done;
  b.level = level;
  b.levelInGame = levelInGame;
  b.scene = sceneIndex;
  b.sp = &sp;
  b.l = &inner;
  b.text = &caption;
  b.btnColor = kBtnColor;
  b.lColor = kLColor;
  return b;
}

// ---------------------------------------------------------------- level buttons

struct MenuBtnTest : GameTest {
  // Buttons of levels in scene 1: the build holds a menu and one level scene.
  MenuBtnTest() { engine->setBuildScenes({"scenes/menu.json", "scenes/level1.json"}); }
};

// Level n is open once completedLevels is at least n - 1 and done once it is at least n. With 4
// stored, level 4 is done, level 5 is open and level 6 is locked. A missing key counts as 0, which
// opens level 1 only.
TEST_F(MenuBtnTest, OpensWhenThePreviousLevelIsCompletedAndAlwaysShowsItsNumber) {
  struct Case {
    int completed;  // -1: nothing stored
    int levelInGame;
    bool unlocked;
    bool done;
  };
  const Case cases[] = {
      {-1, 1, true, false}, {-1, 2, false, false}, {0, 1, true, false},  {0, 2, false, false},
      {4, 4, true, true},   {4, 5, true, false},   {4, 6, false, false}, {5, 6, true, false},
      {40, 41, true, false}, {40, 40, true, true},  {40, 42, false, false},
  };
  for (const auto& c : cases) {
    // Clears the previous row's value, so that the -1 rows really run without the key.
    prefs().deleteAll();
    if (c.completed >= 0) prefs().setInt("completedLevels", c.completed);
    // Each row gets a new scene, since a button decides its look once per visit and would not
    // follow a later change of the store.
    MenuBtn& b = addLevelButton(newScene(0), "Level", c.levelInGame);
    frames(1);
    SCOPED_TRACE("completedLevels " + std::to_string(c.completed) + ", level " + std::to_string(c.levelInGame));
    EXPECT_EQ(b.text->text, std::to_string(c.levelInGame));
    EXPECT_EQ(b.sp->color, c.unlocked ? kBtnColor : kLockedSp);
    EXPECT_EQ(b.l->color, c.unlocked ? kLColor : kLockedL);
    // The lock mark is the exact opposite of open, while the done mark has its own condition:
    // level 5 with 4 completed shows neither.
    EXPECT_EQ(b.lockMark->activeSelf(), !c.unlocked);
    EXPECT_EQ(b.doneMark->activeSelf(), c.done);
  }
}

TEST_F(MenuSceneTest, UnlockedButtonWritesTheAddressingThenLoadsItsScene) {
  Scene& menu = newScene(0);
  menu.createObject("Ads")->addComponent<a>();
  MenuBtn& b = addLevelButton(menu, "Level8", 8, /*level=*/2, /*scene=*/2);
  // Level 8 needs seven completed levels, so this is the lowest value that opens it.
  prefs().setInt("completedLevels", 7);
  frames(3);  // the ad has loaded
  ASSERT_EQ(b.text->text, "8");
  // Both records are emptied after the setup and the first frames, so they hold only what the
  // press writes.
  writes.clear();
  transactions.clear();

  // Only the press is sent, without a release, so the checks below show what happens on the press
  // itself.
  ASSERT_TRUE(pressButton(menu, "Level8", true));
  EXPECT_EQ(ads->totalShows(), 1) << "the interstitial shows at the press";
  EXPECT_TRUE(logged("loading"));
  // The exact order is compared, not just the set: the position and checkpoint keys come first,
  // then the three addressing keys, all seven in a single transaction.
  const std::vector<std::string> order{"xPosition",  "yPosition",          "checkpointCoins", "checkpointLevel",
                                       "sceneLvl",   "currentLevelInGame", "currentLevel"};
  EXPECT_EQ(writes, order);
  EXPECT_EQ(transactions, std::vector<std::vector<std::string>>{order}) << "the addressing lands whole or not at all";
  EXPECT_EQ(prefs().getInt("sceneLvl"), 2);
  EXPECT_EQ(prefs().getInt("currentLevelInGame"), 8);
  EXPECT_EQ(prefs().getInt("currentLevel"), 2);
  // These two are checked for presence only; their values are not part of this test.
  EXPECT_TRUE(prefs().hasKey("xPosition") && prefs().hasKey("yPosition"));

  // The two waits add up to 0.21 s and so bracket the 0.2 s delay: still the menu after the first,
  // the level scene after the second.
  seconds(0.19f);
  EXPECT_EQ(sceneIndex(), 0) << "the level loads 0.2 s after the press";
  seconds(0.02f);
  EXPECT_EQ(sceneIndex(), 2);
  EXPECT_TRUE(logged("keys sceneLvl=2 currentLevel=2 currentLevelInGame=8"));
  // The record was not cleared after the press, so an unchanged size of seven also covers the time
  // of the scene change.
  EXPECT_EQ(writes.size(), order.size()) << "nothing else was written";
}

// Nothing is stored, so the completed count is 0 and level 2 would need 1. The button accepts the
// press, but play must stop before the ad, the log line, the writes and the load.
TEST_F(MenuSceneTest, LockedButtonDoesNothingAtAll) {
  Scene& menu = newScene(0);
  menu.createObject("Ads")->addComponent<a>();
  addLevelButton(menu, "Level2", 2);
  frames(3);
  writes.clear();
  ASSERT_TRUE(pressButton(menu, "Level2", true));
  // Five times the delay of an accepted press, so a load that was wrongly scheduled would show up
  // here.
  seconds(1);
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(ads->totalShows(), 0);
  EXPECT_FALSE(logged("loading"));
  EXPECT_EQ(sceneIndex(), 0);
}

// The look and the permission to play are decided at different times: the look on the button's
// first frame, the permission when play is called. The R key, handled by MenuManager, raises the
// stored count between the two.
TEST_F(MenuSceneTest, RKeyUnlocksForPlayAtOnceButShownButtonsKeepTheirLook) {
  Scene& menu = newScene(0);
  menu.createObject("Manager")->addComponent<MenuManager>();
  MenuBtn& b = addLevelButton(menu, "Level12", 12, 1, 1);
  frames(1);
  ASSERT_TRUE(b.lockMark->activeSelf());
  keyDown(Key::R);
  frames(1);
  EXPECT_EQ(prefs().getInt("completedLevels"), 40);
  EXPECT_TRUE(b.lockMark->activeSelf()) << "the look is decided once per visit";
  EXPECT_EQ(b.sp->color, kLockedSp);
  // play reads the store again and ignores the look: 40 completed is more than the 11 that level
  // 12 needs, so it goes ahead although the lock is still shown.
  call(b, "play");
  EXPECT_EQ(prefs().getInt("currentLevelInGame"), 12);
  seconds(0.25f);
  EXPECT_EQ(sceneIndex(), 1);
}

// With 40 levels completed, level 16 has far more than the 15 it needs, so the missing scene is
// the only thing left that can keep it locked.
TEST_F(MenuSceneTest, LevelWhoseSceneIsNotInTheBuildStaysLocked) {
  Scene& menu = newScene(0);
  menu.createObject("Marker");
  MenuBtn& b = addLevelButton(menu, "Level16", 16, 0, /*scene=*/4);
  prefs().setInt("completedLevels", 40);
  // A known value is stored beforehand, so an unwanted write of scene 4 would be noticed.
  prefs().setInt("sceneLvl", 1);
  frames(1);
  EXPECT_TRUE(b.lockMark->activeSelf()) << "a level that cannot be played yet looks locked";
  EXPECT_EQ(b.sp->color, kLockedSp);
  call(b, "play");
  seconds(0.5f);
  // Comparing the scene's address also rules out a reload of the menu, which a check of the index
  // alone would miss.
  EXPECT_EQ(engine->scene(), &menu);
  EXPECT_TRUE(engine->sceneError().empty());
  EXPECT_EQ(prefs().getInt("sceneLvl"), 1) << "the level addressing is left alone";
  EXPECT_FALSE(engine->log().contains("loading"));
}

// ---------------------------------------------------------------- menu decorations

TEST_F(MenuBtnTest, AMenuWalkerStrollsToAndFroTurningAtTheEndsAndSteppingThroughItsFrames) {
  Scene& s = newScene(0);
  // The walker's frames point at these assets, so they are kept as locals that last through all
  // the frames run below.
  SpriteAsset f0, f1, f2;
  f0.id = "f0";
  f1.id = "f1";
  f2.id = "f2";
  // The object is created unfinished and completed by finishConstruction below, once its position,
  // renderer and walker fields are set.
  GameObject* o = s.createObject("Walker", nullptr, false);
  o->transform().setPosition({0, -3, 0});
  auto& sprite = o->addComponent<SpriteRenderer>();
  auto& w = o->addComponent<MenuWalker>();
  w.frames = {Sprite{&f0}, Sprite{&f1}, Sprite{&f2}};
  // The numbers are chosen to be easy to trace: at 2 units/s the range from -1 to 1 takes one
  // second to cross, and the three frames repeat every 0.75 s. From x = 0 the right end is reached
  // after 0.5 s.
  w.frameTime = 0.25f;
  w.speed = 2;
  w.minX = -1;
  w.maxX = 1;
  s.finishConstruction(o);
  frames(1);
  EXPECT_EQ(sprite.sprite.id(), "f0");
  EXPECT_FALSE(o->transform().isMirrored()) << "art that faces right walks right unmirrored";
  seconds(0.25f);
  EXPECT_EQ(sprite.sprite.id(), "f1");
  seconds(0.25f);
  EXPECT_NEAR(o->transform().position().x, 1.0f, 0.02f) << "2 units/s for half a second, to the right end";
  seconds(0.25f);
  EXPECT_FALSE(w.walkingRight);
  EXPECT_TRUE(o->transform().isMirrored());
  // A quarter second after the turn at x = 1 the walker is 0.5 units back to the left.
  EXPECT_NEAR(o->transform().position().x, 0.5f, 0.02f);
  EXPECT_EQ(sprite.sprite.id(), "f0") << "after the last frame, the first";
  // From x = 0.5 the left end is 1.5 units away, or 0.75 s. A full second therefore includes the
  // turn and leaves the walker about a quarter second into its way right.
  seconds(1.0f);
  EXPECT_TRUE(w.walkingRight) << "turned again at the left end";
  EXPECT_GE(o->transform().position().x, -1.0f);
  EXPECT_FLOAT_EQ(o->transform().position().y, -3.0f);
}

// ---------------------------------------------------------------- menu manager

struct MenuManagerTest : GameTest {
  // These pointers refer to the scene of the latest build() call. A test that builds again must
  // read them afresh and not keep copies from before.
  MenuManager* m = nullptr;
  Text* coins = nullptr;
  Text* coins2 = nullptr;
  Image* trophy = nullptr;
  // Three different sprites: normal and fresh are the two looks the manager can set, authored is
  // neither, so it proves that the manager left the image alone.
  Sprite normal, fresh, authored;

  // The sprite comes from the engine's own assets, and an unknown id fails the test with the
  // loader's message.
  Sprite sprite(const std::string& id) {
    std::string err;
    const SpriteAsset* s = engine->assets().sprite(id, &err);
    EXPECT_NE(s, nullptr) << err;
    return Sprite{s};
  }
  // Builds a menu with `pages` pages that starts on index y. The two are not checked against each
  // other, because some tests start with y out of range; then no page is active at first.
  MenuManager& build(int pages = 2, int y = 0) {
    Scene& s = newScene(0);
    normal = sprite("ui/btn_trophy");
    fresh = sprite("ui/btn_trophy_new");
    authored = sprite("ui/btn_shop");
    m = &s.createObject("Manager")->addComponent<MenuManager>();
    coins = m->coins = &s.createObject("Coins")->addComponent<Text>();
    coins2 = m->coins2 = &s.createObject("Coins2")->addComponent<Text>();
    trophy = m->trophySr = &s.createObject("Trophy")->addComponent<Image>();
    trophy->sprite = authored;
    // The order matters: index 0 is the normal look, index 1 the one for a new trophy.
    m->trophySp = {normal, fresh};
    for (int i = 0; i < pages; ++i) {
      GameObject* p = s.createObject("Page" + std::to_string(i));
      p->setActive(i == y);
      // The position in lvlPanels is the page index that y counts, so the panels are added in page
      // order.
      m->lvlPanels.push_back(p);
    }
    m->leftA = s.createObject("Left");
    m->rightA = s.createObject("Right");
    m->y = y;
    m->audioS = &s.createObject("PageSound")->addComponent<AudioSource>();
    std::string err;
    m->sound = AudioClip{engine->assets().audioClip("page", &err)};
    EXPECT_TRUE(m->sound) << err;
    return *m;
  }
  // One digit per page in page order, 1 for shown: "010" means that only the second of three pages
  // is up.
  std::string visiblePages() {
    std::string v;
    for (auto* p : m->lvlPanels) v += p->activeSelf() ? '1' : '0';
    return v;
  }
};

TEST_F(MenuManagerTest, StartCapsTheCoinsAndRestoresNormalSpeed) {
  struct Case {
    int stored;  // -1: nothing stored
    int after;
  };
  for (const auto& c : {Case{100000, 99999}, Case{99999, 99999}, Case{99998, 99998}, Case{-1, 0}, Case{12, 12}}) {
    prefs().deleteAll();
    if (c.stored >= 0) prefs().setInt("coins", c.stored);
    // Set before the scene is built, so that the 1 expected below can only come from the menu's
    // start.
    engine->time().timeScale = 0;  // left from a paused level
    build();
    frames(1);
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(prefs().getInt("coins"), c.after);
    // A missing key reads as 0 and stays missing: showing or capping the coins must not create it.
    EXPECT_EQ(prefs().hasKey("coins"), c.stored >= 0);
    EXPECT_EQ(coins->text, std::to_string(c.after));
    EXPECT_EQ(coins2->text, std::to_string(c.after));
    EXPECT_EQ(engine->time().timeScale, 1.0f);
  }
}

TEST_F(MenuManagerTest, CoinLabelsFollowTheStoreEveryFrame) {
  build();
  frames(1);
  // The store is changed behind the manager's back; the labels still follow because they are read
  // again each frame, not only at start.
  prefs().setInt("coins", 1234);
  frames(1);
  EXPECT_EQ(coins->text, "1234");
  EXPECT_EQ(coins2->text, "1234");
}

TEST_F(MenuManagerTest, NewTrophyLookOnlyForTrM1AndBackToMenuClearsIt) {
  // The empty row stores no key at all, while "trM" is a stored value that must not count as a
  // mark.
  for (const char* mark : {"trM1", "trM0", "trM", ""}) {
    prefs().deleteAll();
    if (*mark) prefs().setString("trM", mark);
    SCOPED_TRACE(mark);
    build();
    frames(1);
    // Without the exact mark the image keeps its authored sprite; the normal one is not set at
    // start.
    EXPECT_EQ(trophy->sprite, std::string(mark) == "trM1" ? fresh : authored);
    // backToMenu writes trM0 and sets the normal look whatever was stored before, even with no
    // key.
    call(*m, "backToMenu");
    EXPECT_EQ(prefs().getString("trM"), "trM0");
    EXPECT_EQ(trophy->sprite, normal);
  }
}

TEST_F(MenuManagerTest, ArrowsTurnPagesAndHideAtTheEnds) {
  build(2, 0);
  frames(1);
  call(*m, "rightArrow");
  EXPECT_EQ(visiblePages(), "01");
  EXPECT_EQ(m->y, 1);
  EXPECT_TRUE(m->leftA->activeSelf());
  EXPECT_FALSE(m->rightA->activeSelf());
  call(*m, "leftArrow");
  EXPECT_EQ(visiblePages(), "10");
  EXPECT_EQ(m->y, 0);
  EXPECT_FALSE(m->leftA->activeSelf());
  EXPECT_TRUE(m->rightA->activeSelf());
  EXPECT_EQ(audio().playCount("page"), 2) << "every turn plays the page sound";
}

// A turn changes y, shows the page whose index equals y, then clamps y, and the arrows follow the
// clamped value. With three pages and y = 5, the right arrow gives 6, so no page matches, and y
// ends at 2. The next left turn gives 1, and "010" appears.
TEST_F(MenuManagerTest, RefreshUsesYBeforeClampingIt) {
  // y out of range: every page is hidden by the refresh, then y is brought back into range.
  build(3, 5);
  frames(1);
  call(*m, "rightArrow");
  EXPECT_EQ(visiblePages(), "000");
  EXPECT_EQ(m->y, 2);
  EXPECT_TRUE(m->leftA->activeSelf());
  EXPECT_FALSE(m->rightA->activeSelf());
  call(*m, "leftArrow");
  EXPECT_EQ(visiblePages(), "010");
  EXPECT_TRUE(m->leftA->activeSelf() && m->rightA->activeSelf());
  call(*m, "leftArrow");
  // The turn before reached page 0. This one makes y -1, which hides every page before y is
  // clamped back to 0.
  call(*m, "leftArrow");  // a press that cannot happen on screen: the arrow is hidden on page 0
  EXPECT_EQ(visiblePages(), "000");
  EXPECT_EQ(m->y, 0);
  EXPECT_EQ(audio().playCount("page"), 4) << "a turn plays the sound also when nothing changes";
}

// With one page and y = 1 the page starts hidden. The left turn brings y to 0, which is both the
// first and the last page, so both arrows go.
TEST_F(MenuManagerTest, SinglePageShowsThatPageAndNoArrow) {
  build(1, 1);
  frames(1);
  call(*m, "leftArrow");
  EXPECT_EQ(visiblePages(), "1");
  EXPECT_EQ(m->y, 0);
  EXPECT_FALSE(m->leftA->activeSelf());
  EXPECT_FALSE(m->rightA->activeSelf());
}

// Calling exit directly quits with no question; in the shipped scene the ExitButton asks first, as
// TheExitAsksBeforeQuitting shows.
TEST_F(MenuManagerTest, ExitQuits) {
  build();
  frames(1);
  call(*m, "exit");
  EXPECT_TRUE(engine->quitRequested());
}

// ---------------------------------------------------------------- the shipped menu scene

struct ShippedMenuTest : GameTest {
  // Only the build list is loaded here. Each test loads scene 0 itself, after storing its keys, so
  // that the menu's start sees them. EXPECT is used because ASSERT cannot return from a
  // constructor.
  ShippedMenuTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
  // Looks at the whole hierarchy, so an object on a hidden page counts as inactive. A name that is
  // not found fails the test even where the caller expects false.
  bool active(const std::string& name) {
    GameObject* o = scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return o && o->activeInHierarchy();
  }
  // A full press and release, then a frame for the result. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  void tap(const std::string& name) {
    ASSERT_TRUE(pressButton(scene(), name, true)) << name << " is not a live button";
    ASSERT_TRUE(pressButton(scene(), name, false));
    frames(1);
  }
  // A mark of a level button ("Lock", "Done") is showing.
  bool shows(const std::string& button, const std::string& mark) {
    // The marks have the same names under each button, so they are looked up as children of the
    // button and not in the whole scene.
    GameObject* b = scene().find(button);
    Transform* m = b ? b->transform().find(mark) : nullptr;
    EXPECT_NE(m, nullptr) << button << "/" << mark;
    return m && m->gameObject().activeInHierarchy();
  }
  std::string caption(const std::string& button) {
    auto* b = scene().find(button)->getComponent<MenuBtn>();
    return b && b->text ? b->text->text : "(none)";
  }
};

TEST_F(ShippedMenuTest, FrontPageLevelGridAndBack) {
  // Far above the 99999 that the label must show, so the cap is also tested in the shipped scene.
  prefs().setInt("coins", 250000);
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  EXPECT_TRUE(active("MenuBtns") && active("CoinText") && active("PlayButton"));
  EXPECT_FALSE(active("LvlMenu") || active("TrophyMenu") || active("ShopMenu"));
  EXPECT_EQ(scene().find("CoinCount")->getComponent<Text>()->text, "99999");
  EXPECT_EQ(audio().playCount("music/menu"), 1) << "the menu music starts with the scene";

  // The grid holds every level of the build, ten to a page.
  const int levels = static_cast<int>(testing::levelsInBuild(bh::shippedAssetRoot()).size());
  ASSERT_GT(levels, 10) << "the shipped levels fill more than one page";
  // Rounds up: 11 levels give 21 / 10 = 2 pages, and 20 levels also give 2.
  const int pages = (levels + 9) / 10;
  tap("PlayButton");
  EXPECT_TRUE(active("LvlMenu") && active("Back1") && active("Page1"));
  EXPECT_FALSE(active("MenuBtns") || active("CoinText") || active("LeftArrow"));
  EXPECT_TRUE(active("RightArrow")) << "the first page leads on to the next";
  frames(1);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) {
      tap("RightArrow");
      frames(1);
    }
    // Page index 1 covers levels 11 to 20; the min ends the loop early on a last page that is not
    // full.
    for (int n = page * 10 + 1; n <= std::min(levels, page * 10 + 10); ++n)
      EXPECT_EQ(caption("Level" + std::to_string(n)), std::to_string(n));
  }
  EXPECT_FALSE(active("RightArrow")) << "the last page leads nowhere";
  EXPECT_EQ(scene().find("Level" + std::to_string(levels + 1)), nullptr)
      << "no button for a level the build does not ship";
  // Goes back to the first page, because shows() needs the mark's page to be up as well.
  for (int page = pages - 1; page > 0; --page) {
    tap("LeftArrow");
    frames(1);
  }
  EXPECT_FALSE(shows("Level1", "Lock"));
  EXPECT_TRUE(shows("Level2", "Lock"));

  tap("Back1");
  EXPECT_TRUE(active("MenuBtns") && active("CoinText"));
  EXPECT_FALSE(active("LvlMenu") || active("Back1"));
}

TEST_F(ShippedMenuTest, TrophyAndShopPagesComeBack) {
  prefs().setString("trM", "trM1");
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  EXPECT_EQ(scene().find("TrophyButton")->getComponent<Image>()->sprite.id(), "ui/btn_trophy_new");

  tap("TrophyButton");
  EXPECT_TRUE(active("TrophyMenu") && active("Back2"));
  EXPECT_FALSE(active("CoinText")) << "the back control stands where the coin box was";
  tap("Back2");
  EXPECT_FALSE(active("TrophyMenu") || active("Back2"));
  EXPECT_TRUE(active("CoinText"));
  EXPECT_EQ(prefs().getString("trM"), "trM0") << "the trophy page's back control clears the mark";
  EXPECT_EQ(scene().find("TrophyButton")->getComponent<Image>()->sprite.id(), "ui/btn_trophy");

  tap("ShopButton");  // the shop comes behind its cover (shop_test.cpp)
  // Waits until the covered move is over; the pages are checked only after it, here and on the way
  // back.
  seconds(0.9f);
  EXPECT_TRUE(active("ShopMenu") && active("Back3"));
  EXPECT_FALSE(active("MenuBtns") || active("CoinText"));
  tap("Back3");
  seconds(0.9f);
  EXPECT_TRUE(active("MenuBtns") && active("CoinText"));
  EXPECT_FALSE(active("ShopMenu") || active("Back3"));
}

TEST_F(ShippedMenuTest, EscapeLeavesEachPageForTheFrontPage) {
  prefs().setString("trM", "trM1");
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  // Press and release fall in separate frames, so each call counts as one new key press.
  auto escape = [&] {
    keyDown(Key::Escape);
    frames(1);
    keyUp(Key::Escape);
    frames(1);
  };
  // Each round starts from the front page, so it depends on the Escape of the round before having
  // worked.
  for (const char* page : {"PlayButton", "TrophyButton", "ShopButton"}) {
    SCOPED_TRACE(page);
    tap(page);
    seconds(0.9f);  // the shop's covered move
    escape();
    seconds(0.9f);
    EXPECT_TRUE(active("MenuBtns") && active("CoinText"));
    EXPECT_FALSE(active("LvlMenu") || active("TrophyMenu") || active("ShopMenu"));
  }
  EXPECT_EQ(prefs().getString("trM"), "trM0") << "leaving the trophy page clears the mark, as its back control does";
  escape();  // on the front page nothing happens
  EXPECT_TRUE(active("MenuBtns"));
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(ShippedMenuTest, TheGridOpensOnThePageOfTheNextLevelToPlay) {
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  auto& menu = the<MenuManager>();
  const int pages = static_cast<int>(menu.lvlPanels.size());
  // The row with 25 completed levels expects page index 2, so there must be at least three pages.
  ASSERT_GE(pages, 3);
  struct Case {
    int completed, page;
  };
  // Ten levels to a page; all done holds on the last page.
  for (const Case c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{25, 2}, Case{pages * 10, pages - 1}}) {
    SCOPED_TRACE(c.completed);
    // Stored while the menu is already running: the grid picks its page when PlayButton is
    // pressed, not when the scene loads. The page is completed / 10, held at the last one: 9 leads
    // to level 10 on page 0, 10 to level 11 on page 1.
    prefs().setInt("completedLevels", c.completed);
    tap("PlayButton");
    EXPECT_EQ(menu.y, c.page);
    for (int p = 0; p < pages; ++p) EXPECT_EQ(menu.lvlPanels[p]->activeSelf(), p == c.page) << "page " << p + 1;
    EXPECT_EQ(active("LeftArrow"), c.page > 0);
    EXPECT_EQ(active("RightArrow"), c.page < pages - 1);
    // A page looked at is not where the grid opens next time.
    tap(c.page < pages - 1 ? "RightArrow" : "LeftArrow");
    tap("Back1");
    tap("PlayButton");
    EXPECT_EQ(menu.y, c.page);
    tap("Back1");
  }
}

// A button is too small for a name, so each page names one level: the focused one, else the
// next to play when it is on the page, else the page's first.
TEST_F(ShippedMenuTest, EachGridPageNamesTheFocusedLevelElseTheNextToPlay) {
  // With 12 completed the next level is 13, on the second page and not its first button, so the
  // three ways of choosing a name give different results.
  prefs().setInt("completedLevels", 12);
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  auto line = [&](int page) { return scene().find("LevelName" + std::to_string(page))->getComponent<Text>()->text; };
  // Five levels to a scene: level 13 gives 12 / 5 + 1 = scene 3 and 12 % 5 = index 2 within it.
  auto title = [&](int number) { return LevelTitles::ofScene(*engine, (number - 1) / 5 + 1)[(number - 1) % 5].name; };
  tap("PlayButton");
  ASSERT_TRUE(active("Page2"));
  // The keyboard's focus starts on the page's first button, and the line names what it is on.
  ASSERT_NE(engine->uiFocus().focused(), nullptr);
  EXPECT_EQ(line(2), "11 - " + title(11));
  // A finger on the screen hides the focus: the next level to play is named.
  engine->input().queuePointer(PointerEvent::Kind::Down, 1, {640, 710});
  engine->input().queuePointer(PointerEvent::Kind::Up, 1, {640, 710});
  frames(2);
  ASSERT_EQ(engine->uiFocus().focused(), nullptr);
  EXPECT_EQ(line(2), "13 - " + title(13));
  ASSERT_NE(title(13), "LEVEL 13") << "the shipped levels are named";

  engine->uiFocus().focus(*scene().find("Level17"));
  keyDown(Key::Right);  // the focus shows, one button on
  frames(1);
  keyUp(Key::Right);
  frames(1);
  ASSERT_NE(engine->uiFocus().focused(), nullptr);
  // The focused level is read back instead of assumed, so the test does not depend on how the
  // buttons are arranged.
  const int focused = engine->uiFocus().focused()->getComponent<MenuBtn>()->levelInGame;
  EXPECT_EQ(line(2), std::to_string(focused) + " - " + title(focused));

  tap("RightArrow");  // a page without the next level names its first
  EXPECT_EQ(line(3), "21 - " + title(21));

  // A level scene whose file names no levels shows them by number.
  engine->setBuildScenes({"scenes/menu.json", "scenes/level1.json", "scenes/examples/bombs.json"});
  // Five completed makes level 6 the next one, the first level of the second level scene, which is
  // the one without names.
  prefs().setInt("completedLevels", 5);
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(1);
  EXPECT_EQ(line(1), "6 - LEVEL 6");
}

TEST_F(ShippedMenuTest, TheExitAsksBeforeQuitting) {
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  tap("ExitButton");
  EXPECT_TRUE(active("ExitAsk"));
  EXPECT_FALSE(engine->quitRequested());
  tap("ExitNoBtn");
  EXPECT_FALSE(active("ExitAsk"));
  EXPECT_TRUE(active("MenuBtns"));
  tap("ExitButton");
  // The question is open again at this point, so this Escape goes to it.
  keyDown(Key::Escape);  // Escape answers no, and leaves the front page as it is
  frames(1);
  keyUp(Key::Escape);
  frames(1);
  EXPECT_FALSE(active("ExitAsk"));
  EXPECT_FALSE(engine->quitRequested());
  tap("ExitButton");
  tap("ExitYesBtn");
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(ShippedMenuTest, TheGridHasAsManyPagesAsTheBuildsLevelsFill) {
  struct Case {
    int levelScenes;
    std::vector<int> buttonsPerPage;
  };
  // Each level scene adds five levels: three scenes make 15, which fill one page of ten and half
  // of another.
  const Case cases[] = {{1, {5}}, {2, {10}}, {3, {10, 5}}, {5, {10, 10, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelScenes) + " level scenes");
    std::vector<std::string> build{"scenes/menu.json"};
    // The same file stands for each level scene; the grid goes by the entries in the build list.
    for (int i = 0; i < c.levelScenes; ++i) build.push_back("scenes/level1.json");
    engine->setBuildScenes(build);
    std::string err;
    ASSERT_TRUE(engine->loadScene(0, &err)) << err;
    frames(1);
    auto* menu = scene().findObjectOfType<MenuManager>();
    ASSERT_EQ(menu->lvlPanels.size(), c.buttonsPerPage.size());
    // Runs on across the pages, so the numbering must continue from one page to the next without
    // gaps.
    int level = 0;
    for (size_t p = 0; p < c.buttonsPerPage.size(); ++p) {
      GameObject* page = menu->lvlPanels[p];
      EXPECT_EQ(page->name(), "Page" + std::to_string(p + 1));
      EXPECT_EQ(page->activeSelf(), p == 0);
      int buttons = 0;
      // A page may have children that are not level buttons, so only those with a MenuBtn are
      // counted.
      for (Transform* child : page->transform().children())
        if (auto* b = child->gameObject().getComponent<MenuBtn>()) {
          ++buttons;
          ++level;
          EXPECT_EQ(b->levelInGame, level);
          EXPECT_EQ(b->scene, (level - 1) / 5 + 1);
          EXPECT_EQ(b->level, (level - 1) % 5);
        }
      EXPECT_EQ(buttons, c.buttonsPerPage[p]);
      // A page label exists only when there is more than one page to tell apart.
      EXPECT_EQ(scene().find("PageLabel" + std::to_string(p + 1)) != nullptr, c.buttonsPerPage.size() > 1);
    }
    tap("PlayButton");
    EXPECT_EQ(active("RightArrow"), c.buttonsPerPage.size() > 1);
    EXPECT_FALSE(active("LeftArrow"));
  }
}

TEST_F(ShippedMenuTest, CompletedLevelsShowTheirMarkAndTheNextOneOpens) {
  prefs().setInt("completedLevels", 2);
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(1);
  tap("PlayButton");
  frames(1);
  // With two levels completed, level 3 is in neither list: it is open but not done.
  const bool done[] = {true, true, false, false, false}, locked[] = {false, false, false, true, true};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const std::string b = "Level" + std::to_string(n);
    EXPECT_EQ(caption(b), std::to_string(n));
    EXPECT_EQ(shows(b, "Done"), done[n - 1]);
    EXPECT_EQ(shows(b, "Lock"), locked[n - 1]);
  }
}

TEST_F(ShippedMenuTest, EachLevelButtonCountsTheTrophiesFoundInItsLevelScene) {
  // Trophies 2 and 3 lie in the second level scene, 4 in the third; 0's value is not its own.
  for (int n : {2, 3, 4}) prefs().setString(TrophiesSc::key(n), TrophiesSc::wonValue(n));
  // This value does not count as won, so the buttons of the first scene must still show 0.
  prefs().setString(TrophiesSc::key(0), "tr1");
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(1);
  tap("PlayButton");
  auto count = [&](int level) {
    auto* b = scene().find("Level" + std::to_string(level))->getComponent<MenuBtn>();
    return b && b->trophies ? b->trophies->text : std::string("(none)");
  };
  struct Case {
    int level;
    const char* shown;
  };
  // Levels of the same scene show the same count: 1 and 5 belong to the first level scene, 6 and
  // 10 to the second.
  for (const Case c : {Case{1, "0/2"}, Case{5, "0/2"}, Case{6, "2/2"}, Case{10, "2/2"}}) EXPECT_EQ(count(c.level), c.shown) << c.level;
  tap("RightArrow");
  // Level 11 opens the third scene, where only trophy 4 is stored as won; level 16 opens the
  // fourth, where none is.
  EXPECT_EQ(count(11), "1/2");
  EXPECT_EQ(count(16), "0/2");
}

TEST_F(ShippedMenuTest, LevelButtonsAddressTheirLevels) {
  // Scenes 2 to 4 stand in for level scenes later builds will ship.
  engine->setBuildScenes({"scenes/menu.json", "scenes/level1.json", "scenes/level1.json", "scenes/level1.json",
                          "scenes/level1.json"});
  // Forty is more than the 20 levels of this build, so each button is open.
  prefs().setInt("completedLevels", 40);
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(1);
  tap("PlayButton");
  tap("LeftArrow");  // every level is done: the grid opened on its last page
  // Several buttons can be tapped in one visit because a press writes its keys at once but loads
  // later. The taps must all fit into the delay of the first one.
  for (int n : {1, 5, 6, 10}) {
    tap("Level" + std::to_string(n));
    SCOPED_TRACE(n);
    EXPECT_EQ(prefs().getInt("currentLevelInGame"), n);
    EXPECT_EQ(prefs().getInt("currentLevel"), (n - 1) % 5);
    EXPECT_EQ(prefs().getInt("sceneLvl"), (n - 1) / 5 + 1);
  }
  tap("RightArrow");
  frames(1);
  EXPECT_EQ(caption("Level20"), "20");
  tap("Level20");
  EXPECT_EQ(prefs().getInt("sceneLvl"), 4);
  EXPECT_EQ(prefs().getInt("currentLevel"), 4);
  // The first press's load comes first and ends the menu, with the later presses' loads.
  seconds(0.5f);
  // Scene 1 belongs to the first tapped level, although the keys already hold the address of level
  // 20.
  EXPECT_EQ(scene().buildIndex(), 1);
  EXPECT_TRUE(engine->sceneError().empty());
}

TEST_F(ShippedMenuTest, TheHeroAndTheWalkerStrollAndTheCloudsDrift) {
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(1);
  auto x = [&](const char* name) { return scene().find(name)->transform().position().x; };
  auto shown = [&](const char* name) { return scene().find(name)->getComponent<SpriteRenderer>()->sprite.id(); };
  float hero = x("MenuHero"), walker = x("MenuWalker"), heroWalked = 0, walkerWalked = 0;
  const float cloud = x("MenuCloud1");
  std::set<std::string> heroLooks, walkerLooks;
  // The distance is summed step by step without its sign, because a walker that turns around could
  // end the second near its starting point.
  for (int i = 0; i < 20; ++i) {
    seconds(0.05f);
    heroWalked += std::fabs(x("MenuHero") - hero);
    walkerWalked += std::fabs(x("MenuWalker") - walker);
    hero = x("MenuHero");
    walker = x("MenuWalker");
    heroLooks.insert(shown("MenuHero"));
    walkerLooks.insert(shown("MenuWalker"));
  }
  EXPECT_GT(heroWalked, 1.5f) << "the hero walks";
  EXPECT_GT(walkerWalked, 0.5f) << "and so does the walker";
  // The clouds are compared only by start and end, since the direction of the drift matters here.
  EXPECT_LT(x("MenuCloud1"), cloud - 0.2f) << "the clouds drift left";
  EXPECT_GE(heroLooks.size(), 3u) << "the hero runs through its frames";
  EXPECT_EQ(walkerLooks.size(), 2u);
}

}  // namespace
}  // namespace bh
