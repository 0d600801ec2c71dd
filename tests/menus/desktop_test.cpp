// The desktop side of the game: the settings page and what each setting does, the keyboard
// and gamepad focus over every page, gamepads (hot-plugged, several at once, the stick's dead
// zone), the key map (two keys per action, the defaults, a saved map and a bad one), and the
// slower game speed. The jump buffer's timing is in player_test.cpp with the hero's other
// jumps; a whole level played with gamepads is assets/replays/level1_l0_gamepad.replay.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "app/Replay.h"
#include "engine/Gamepads.h"
#include "engine/InputActions.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/UiFocus.h"
#include "game/LevelAddress.h"
#include "game/Settings.h"
#include "menus/MenuInLevel.h"
#include "menus/MenuManager.h"
#include "menus/SettingsMenu.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "support/GameTest.h"
#include "support/LevelScenes.h"

namespace bh::testing {
namespace {

struct DesktopTest : GameTest {
  DesktopTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
  void menu() {
    std::string err;
    ASSERT_TRUE(engine->loadScene(0, &err)) << err;
    frames(2);
  }
  void level() {
    const auto scenes = levelScenesInBuild(std::string(bh::shippedAssetRoot()));
    ASSERT_FALSE(scenes.empty());
    LevelAddress::of(scenes.front().buildIndex, 0).save(prefs());
    std::string err;
    ASSERT_TRUE(engine->loadScene(scenes.front().buildIndex, &err)) << err;
    seconds(2.5f);  // the play controls are up
  }
  void tapKey(Key k) {
    keyDown(k);
    frames(1);
    keyUp(k);
    frames(1);
  }
  void press(const std::string& button) {
    ASSERT_TRUE(pressButton(scene(), button, true)) << button;
    frames(1);
    pressButton(scene(), button, false);
    frames(1);
  }
  std::string focusedName() {
    GameObject* f = engine->uiFocus().focused();
    return f ? f->name() : "";
  }
  Vec2 screen() const { return engine->screenSize(); }

  // Every button the focus can reach on the page showing now is reached from where the page
  // starts it, by the arrows alone; returns how many there are.
  size_t walkFocus(const std::string& page) {
    std::vector<Button*> reach = UiFocus::reachable(scene(), screen());
    EXPECT_FALSE(reach.empty()) << page;
    tapKey(Key::Down);  // shows the focus (if a pointer had hidden it) without moving it
    const std::string start = focusedName();
    EXPECT_FALSE(start.empty()) << page << ": no focus shows";
    // One arrow from each reachable button, then which buttons join up from the start.
    std::map<std::string, std::set<std::string>> next;
    for (Button* b : reach) {
      for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        engine->uiFocus().focus(b->gameObject());
        keyDown(k);
        frames(1);
        keyUp(k);
        next[b->gameObject().name()].insert(focusedName());
      }
    }
    frames(1);
    std::set<std::string> seen{start};
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
      std::string n = todo.back();
      todo.pop_back();
      for (const auto& m : next[n])
        if (seen.insert(m).second) todo.push_back(m);
    }
    for (Button* b : reach)
      EXPECT_TRUE(seen.count(b->gameObject().name())) << page << ": the arrows never reach " << b->gameObject().name();
    return reach.size();
  }
};

// ---- settings ----

TEST_F(DesktopTest, TheSettingsPageChangesAndSavesEachSettingAtOnce) {
  menu();
  // The menu music plays at its source's volume until the player turns it down.
  const int music = [&] {
    for (const auto& p : audio().plays())
      if (p.clip == "music/menu") return p.voice;
    return -1;
  }();
  ASSERT_GE(music, 0);
  const float sourceVolume = audio().voiceVolume(music);
  EXPECT_GT(sourceVolume, 0.0f);

  press("SettingsButton");
  ASSERT_TRUE(object("SettingsPanel").activeInHierarchy());
  press("MusicLess");
  press("MusicLess");
  EXPECT_FLOAT_EQ(prefs().getFloat(setting::musicVolume), 0.8f);
  EXPECT_NEAR(audio().voiceVolume(music), sourceVolume * 0.8f, 1e-5);  // heard at once
  EXPECT_EQ(object("MusicValue").getComponent<Text>()->text, "80%");
  for (int i = 0; i < 12; ++i) press("EffectsLess");  // held at its end
  EXPECT_FLOAT_EQ(prefs().getFloat(setting::effectsVolume), 0.0f);
  EXPECT_FLOAT_EQ(engine->audio().effectsVolume(), 0.0f);
  press("TouchSizeMore");
  EXPECT_FLOAT_EQ(prefs().getFloat(setting::touchButtonSize), 1.25f);

  struct Toggle {
    const char* button;
    const char* key;
    bool before;
  };
  for (const auto t : {Toggle{"FullscreenToggle", setting::fullscreen, false},
                       Toggle{"ShakeToggle", setting::screenShake, true},
                       Toggle{"JumpBufferToggle", setting::jumpBuffer, false},
                       Toggle{"SlowSpeedToggle", setting::slowSpeed, false},
                       Toggle{"HideTouchToggle", setting::hideTouch, false}}) {
    SCOPED_TRACE(t.button);
    // ON and OFF differ in look (a tick or a cross on green or red), not only in the word.
    auto look = [&] { return object(t.button).getComponent<Image>()->sprite.id(); };
    EXPECT_EQ(settingOn(prefs(), t.key), t.before);
    EXPECT_EQ(look(), t.before ? "ui/toggle_on" : "ui/toggle_off");
    press(t.button);
    EXPECT_EQ(settingOn(prefs(), t.key), !t.before);
    EXPECT_EQ(object(std::string(t.button) + "Label").getComponent<Text>()->text, t.before ? "OFF" : "ON");
    EXPECT_EQ(look(), t.before ? "ui/toggle_off" : "ui/toggle_on");
  }
  EXPECT_TRUE(engine->fullscreenWanted());
  EXPECT_FLOAT_EQ(engine->time().gameSpeed, kSlowGameSpeed);

  // Escape closes the settings page and only that: the front page is back, not left.
  tapKey(Key::Escape);
  EXPECT_FALSE(object("SettingsPanel").activeInHierarchy());
  EXPECT_TRUE(object("MenuBtns").activeInHierarchy());
}

TEST_F(DesktopTest, SettingsPersistAcrossARestartAndABadValueFallsBackWithAMessage) {
  const auto path = std::filesystem::temp_directory_path() / ("brickhop_settings_" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  Log log;
  log.setQuiet(true);
  {
    SqlitePrefs saved(path.string(), &log);
    saveSetting(saved, *findSetting(setting::musicVolume), 0.3f);
    saveSetting(saved, *findSetting(setting::slowSpeed), 1);
    KeyMap keys = KeyMap::defaults();
    keys.setKey(Action::Jump, 1, Key::J);
    saveKeyMap(saved, keys);
    saved.setFloat(setting::effectsVolume, 7.5f);      // out of range
    saved.setString(setting::screenShake, "yes");      // the wrong kind
    saved.setInt(setting::hideTouch, 2);               // neither on nor off
    ASSERT_TRUE(saved.flush(5));
  }
  EngineConfig cfg;
  cfg.quietLog = true;
  cfg.prefs = std::make_unique<SqlitePrefs>(path.string(), &log);
  Engine restarted(std::move(cfg));
  applySettings(restarted, true);
  EXPECT_FLOAT_EQ(restarted.audio().musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(restarted.time().gameSpeed, kSlowGameSpeed);
  EXPECT_EQ(restarted.input().keyMap().key(Action::Jump, 1), Key::J);
  // The three bad values read as their defaults, each saying what it holds; the player is told.
  std::string problem;
  EXPECT_FLOAT_EQ(settingValue(restarted.prefs(), *findSetting(setting::effectsVolume), &problem), 1.0f);
  EXPECT_EQ(problem, "\"effectsVolume\" holds 7.5 (from 0 to 1 expected); using the default 1");
  EXPECT_FLOAT_EQ(restarted.audio().effectsVolume(), 1.0f);
  EXPECT_TRUE(settingOn(restarted.prefs(), setting::screenShake));
  EXPECT_FALSE(assistOn(restarted.prefs(), Assist::hideTouch));
  EXPECT_EQ(restarted.notices(), std::vector<std::string>{"A saved setting could not be read; it is back to its default."});
  // Nothing saved is overwritten by the fallback.
  EXPECT_FLOAT_EQ(restarted.prefs().getFloat(setting::effectsVolume), 7.5f);
  std::filesystem::remove(path);
  for (const char* extra : {"-wal", "-shm"}) std::filesystem::remove(path.string() + extra);
}

TEST_F(DesktopTest, SettingsFromThePausePanelAndTheirEffectsInALevel) {
  level();
  auto& controls = object("Controls");
  ASSERT_TRUE(controls.activeInHierarchy());
  const ScreenRect jumpBefore = uiScreenRect(object("JumpBtn"), screen());

  tapKey(Key::Escape);  // pause
  ASSERT_TRUE(object("PausePanel").activeInHierarchy());
  press("PauseSettingsBtn");
  ASSERT_TRUE(object("SettingsPanel").activeInHierarchy());
  press("TouchSizeMore");
  press("TouchSizeMore");
  press("TouchOpacityLess");
  press("ShakeToggle");
  // Escape closes the settings page; the game stays paused under it until the next Escape.
  tapKey(Key::Escape);
  EXPECT_FALSE(object("SettingsPanel").activeInHierarchy());
  EXPECT_TRUE(object("PausePanel").activeInHierarchy());
  EXPECT_EQ(engine->time().timeScale, 0.0f);
  tapKey(Key::Escape);
  EXPECT_FALSE(object("PausePanel").activeInHierarchy());

  // The buttons grow about their corners and fade; the jump button keeps its corner.
  const ScreenRect jumpAfter = uiScreenRect(object("JumpBtn"), screen());
  EXPECT_NEAR(jumpAfter.w, jumpBefore.w * 1.5f, 0.5f);
  EXPECT_NEAR(screen().x - (jumpAfter.x + jumpAfter.w), (screen().x - (jumpBefore.x + jumpBefore.w)) * 1.5f, 1.0f);
  EXPECT_NEAR(object("JumpBtn").getComponent<Image>()->color.a, 0.75f, 1e-5);

  // With shake off a bumped block's jolt is not shown, and the shake still runs its course.
  auto& shake = the<CameraShake>();
  GameObject& cam = *shake.gameObject().scene().find("Main Camera");
  const Vec3 at = cam.transform().position();
  shake.shake = true;
  frames(1);
  EXPECT_TRUE(shake.shake);
  EXPECT_EQ(cam.transform().position().x, at.x);
  EXPECT_EQ(cam.transform().position().y, at.y);

  // Hidden touch buttons are neither drawn nor pressed.
  saveSetting(prefs(), *findSetting(setting::hideTouch), 1);
  frames(1);
  EXPECT_EQ(object("LeftBtn").getComponent<Image>()->displayColor().a, 0.0f);
  const Vec2 left = uiScreenRect(object("LeftBtn"), screen()).center();
  engine->input().queuePointer(PointerEvent::Kind::Down, 1, left);
  frames(1);
  EXPECT_FALSE(the<Player>().motion.mL);
  EXPECT_EQ(the<Player>().motion.drive, 0.0f);
}

// Off a touch screen the touch buttons show until a key or a gamepad is used and come back at
// the next finger; on a touch screen they stay; the assist hides them everywhere. Only the
// picture changes: the faded buttons keep their fields and still take a finger.
TEST_F(DesktopTest, TheTouchButtonsShowWhileThePlayerPlaysByTouch) {
  level();
  const Image& left = *object("LeftBtn").getComponent<Image>();
  const float authored = left.color.a;
  auto drawn = [&] { return left.displayColor().a > 0; };
  auto finger = [&](int id, Vec2 at) {
    engine->input().queuePointer(PointerEvent::Kind::Down, id, at);
    frames(1);
    engine->input().queuePointer(PointerEvent::Kind::Up, id, at);
    frames(1);
  };
  const Vec2 empty{screen().x * 0.5f, screen().y * 0.5f};  // no control there
  auto pad = [&](PadEvent e) {
    engine->input().queuePad(e);
    frames(1);
  };
  pad({PadEvent::Kind::Added, 3});
  struct Case {
    const char* what;
    std::function<void()> use;
    bool touchScreen, hides;
  };
  const std::vector<Case> cases{
      {"a key", [&] { tapKey(Key::D); }, false, true},
      {"a pad button", [&] { pad({PadEvent::Kind::ButtonDown, 3, PadButton::A}); pad({PadEvent::Kind::ButtonUp, 3, PadButton::A}); }, false, true},
      {"a stick pushed over", [&] { pad({PadEvent::Kind::Axis, 3, PadButton::Count, PadAxis::LeftX, -0.9f}); pad({PadEvent::Kind::Axis, 3, PadButton::Count, PadAxis::LeftX, 0}); }, false, true},
      {"a stick resting off centre", [&] { pad({PadEvent::Kind::Axis, 3, PadButton::Count, PadAxis::LeftX, 0.2f}); }, false, false},
      {"a mouse click", [&] { finger(0, empty); }, false, false},
      {"a key on a touch screen", [&] { tapKey(Key::D); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->input().setTouchScreen(c.touchScreen);
    finger(1, empty);
    ASSERT_TRUE(drawn());
    c.use();
    EXPECT_EQ(drawn(), !c.hides);
    EXPECT_EQ(left.color.a, authored);
    finger(2, empty);
    EXPECT_TRUE(drawn()) << "a touch brings them back";
  }

  // Faded, a button still takes a finger: a run plays the same whatever the screen shows.
  engine->input().setTouchScreen(false);
  tapKey(Key::D);
  ASSERT_FALSE(drawn());
  engine->input().queuePointer(PointerEvent::Kind::Down, 0, uiScreenRect(object("LeftBtn"), screen()).center());
  frames(1);
  EXPECT_TRUE(the<Player>().motion.mL);
  EXPECT_FALSE(drawn()) << "the mouse is not a touch";
  engine->input().queuePointer(PointerEvent::Kind::Up, 0, uiScreenRect(object("LeftBtn"), screen()).center());
  frames(1);

  // The assist overrides a touch screen.
  engine->input().setTouchScreen(true);
  saveSetting(prefs(), *findSetting(setting::hideTouch), 1);
  finger(1, empty);
  EXPECT_FALSE(drawn());
}

TEST_F(DesktopTest, TheSlowSpeedRunsTheClockAtThreeQuartersUnderPauseAndResume) {
  level();
  saveSetting(prefs(), *findSetting(setting::slowSpeed), 1);
  applySettings(*engine);
  const double t0 = engine->time().time;
  frames(240);
  EXPECT_NEAR(engine->time().time - t0, 0.75, 1e-4);
  call(the<MenuInLevel>(), "menuOn");
  EXPECT_EQ(engine->time().deltaTime(), 0.0f);
  call(the<MenuInLevel>(), "resumeL");
  EXPECT_FLOAT_EQ(engine->time().deltaTime(), Time::kFixedDelta * 0.75f);
  EXPECT_EQ(engine->time().timeScale, 1.0f);  // what the game's own rules set stays as it was
}

// ---- focus ----

TEST_F(DesktopTest, TheFocusReachesEveryButtonOfEveryMenuPage) {
  menu();
  EXPECT_EQ(focusedName(), "PlayButton");
  EXPECT_GE(walkFocus("front page"), 5u);
  auto& m = the<MenuManager>();
  call(m, "LvlMenu");
  frames(2);
  for (size_t page = 0; page < m.lvlPanels.size(); ++page) {
    if (page > 0) call(m, "rightArrow");
    frames(2);
    EXPECT_GE(walkFocus("level page " + std::to_string(page + 1)), 3u);  // levels, arrows, back
  }
  call(m, "backLvlMenu");
  call(m, "ShopMenu");
  frames(2);
  walkFocus("shop");
  call(m, "backLvlMenu");
  call(m, "trMenu");
  frames(2);
  walkFocus("trophies");
  call(m, "backLvlMenu");
  call(the<SettingsMenu>(), "open");
  frames(2);
  EXPECT_EQ(walkFocus("settings"), 15u);  // a - and a + per level, a toggle each, keys, back
  call(the<SettingsMenu>(), "openKeys");
  frames(2);
  EXPECT_EQ(walkFocus("keys"), 18u);  // two keys for each of the eight actions, defaults, back
}

TEST_F(DesktopTest, KeyboardOnlyFromTheFrontPageIntoALevelAndBack) {
  menu();
  tapKey(Key::Enter);  // Play, where the focus starts
  ASSERT_TRUE(object("LvlMenu").activeInHierarchy());
  EXPECT_EQ(focusedName(), "Level1");  // the first level, not the back button
  tapKey(Key::Escape);
  ASSERT_TRUE(object("MenuBtns").activeInHierarchy());
  // The mouse hides the focus; the next key only brings it back, where it was.
  engine->input().queuePointer(PointerEvent::Kind::Down, 0, {1, 1});
  frames(1);
  engine->input().queuePointer(PointerEvent::Kind::Up, 0, {1, 1});
  frames(1);
  EXPECT_EQ(focusedName(), "");
  tapKey(Key::Right);
  EXPECT_EQ(focusedName(), "PlayButton");
  tapKey(Key::Right);
  EXPECT_EQ(focusedName(), "ShopButton");
  tapKey(Key::Left);
  tapKey(Key::Space);
  ASSERT_TRUE(object("LvlMenu").activeInHierarchy());
  tapKey(Key::Enter);  // level 1
  seconds(0.5f);
  ASSERT_GE(scene().buildIndex(), 1);
}

TEST_F(DesktopTest, TheFocusReachesEveryButtonOfEveryLevelPanel) {
  level();
  EXPECT_EQ(focusedName(), "");  // during play nothing takes the focus: the arrows run
  tapKey(Key::P);
  EXPECT_EQ(focusedName(), "PauseResumeBtn");
  EXPECT_GE(walkFocus("pause"), 4u);
  press("PauseSettingsBtn");
  EXPECT_EQ(focusedName(), "MusicLess");
  EXPECT_EQ(walkFocus("settings over pause"), 15u);
  tapKey(Key::Escape);
  tapKey(Key::Escape);
  EXPECT_EQ(focusedName(), "");

  keyDown(Key::G);
  frames(2);
  keyUp(Key::G);
  ASSERT_TRUE(object("EndPanel").activeInHierarchy());
  frames(1);
  EXPECT_EQ(focusedName(), "NextBtn");
  EXPECT_GE(walkFocus("level clear"), 3u);

  level();
  call(the<Player>(), "gameOver");
  seconds(1.2f);  // the panel comes once the death has been seen
  ASSERT_TRUE(object("GameOverPanel").activeInHierarchy());
  EXPECT_EQ(focusedName(), "RetryBtn");
  EXPECT_EQ(walkFocus("game over"), 2u);
}

// ---- gamepads ----

struct PadDevice {
  std::set<int> opened, closed;
  Gamepads pads{[this](int index) {
                  opened.insert(100 + index);
                  return 100 + index;
                },
                [this](int id) { closed.insert(id); }};
};

SDL_Event added(int index) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEADDED;
  e.cdevice.which = index;
  return e;
}
SDL_Event removed(int id) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = id;
  return e;
}
SDL_Event button(int id, Uint8 b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = id;
  e.cbutton.button = b;
  return e;
}
SDL_Event axis(int id, Uint8 a, Sint16 v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = id;
  e.caxis.axis = a;
  e.caxis.value = v;
  return e;
}

TEST(Gamepads, HotPlugSeveralPadsAndTheirButtonsBecomeActions) {
  PadDevice dev;
  Input in;
  auto send = [&](const SDL_Event& e) {
    EXPECT_TRUE(dev.pads.handle(e, in));
    in.beginFrame();
  };
  send(added(0));
  send(added(1));
  EXPECT_EQ(in.padCount(), 2u);
  // Either pad plays; a button released on one while the other holds it is still held.
  send(button(100, SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_TRUE(in.actionDown(Action::Jump));
  EXPECT_TRUE(in.menuDown(MenuAction::Confirm));
  send(button(101, SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_TRUE(in.actionDown(Action::Jump));  // a press on either, as with two keys of one action
  send(button(100, SDL_CONTROLLER_BUTTON_A, false));
  EXPECT_TRUE(in.action(Action::Jump));
  EXPECT_FALSE(in.actionUp(Action::Jump));
  struct Case {
    Uint8 button;
    Action action;
  };
  for (const auto c : {Case{SDL_CONTROLLER_BUTTON_X, Action::Fire}, Case{SDL_CONTROLLER_BUTTON_Y, Action::Bomb},
                       Case{SDL_CONTROLLER_BUTTON_START, Action::Pause},
                       Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::RunLeft},
                       Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::RunRight},
                       Case{SDL_CONTROLLER_BUTTON_DPAD_UP, Action::SwimUp},
                       Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Action::SwimDown}}) {
    SCOPED_TRACE(actionName(c.action));
    send(button(101, c.button, true));
    EXPECT_TRUE(in.actionDown(c.action));
    send(button(101, c.button, false));
    EXPECT_TRUE(in.actionUp(c.action));
  }
  send(button(100, SDL_CONTROLLER_BUTTON_B, true));
  EXPECT_TRUE(in.menuDown(MenuAction::Back));

  // Pulled out while holding: its hold ends in that frame, and it is closed.
  send(button(101, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
  ASSERT_TRUE(in.action(Action::RunRight));
  send(removed(101));
  EXPECT_FALSE(in.action(Action::RunRight));
  EXPECT_TRUE(in.actionUp(Action::RunRight));
  EXPECT_TRUE(dev.closed.count(101));
  in.beginFrame();
  EXPECT_EQ(in.padCount(), 1u);
  // Events of a pad that is gone, and events that are not a pad's, are left alone.
  send(button(101, SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_FALSE(in.actionDown(Action::Jump));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(dev.pads.handle(key, in));
}

TEST(Gamepads, TheLeftStickRunsAndSwimsOutsideItsDeadZone) {
  PadDevice dev;
  Input in;
  auto send = [&](const SDL_Event& e) {
    dev.pads.handle(e, in);
    in.beginFrame();
  };
  send(added(0));
  struct Case {
    Sint16 x, y;
    bool left, right, up, down;
  };
  // 0.3 of the travel is the dead zone: 9830 of 32767.
  for (const auto c : {Case{0, 0, false, false, false, false}, Case{9000, -9000, false, false, false, false},
                       Case{10500, 0, false, true, false, false}, Case{-32768, 0, true, false, false, false},
                       Case{0, -20000, false, false, true, false}, Case{-12000, 32767, true, false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    send(axis(100, SDL_CONTROLLER_AXIS_LEFTX, c.x));
    send(axis(100, SDL_CONTROLLER_AXIS_LEFTY, c.y));
    EXPECT_EQ(in.action(Action::RunLeft), c.left);
    EXPECT_EQ(in.action(Action::RunRight), c.right);
    EXPECT_EQ(in.action(Action::SwimUp), c.up);
    EXPECT_EQ(in.action(Action::SwimDown), c.down);
  }
  // A push past the dead zone moves the focus once, however long it is held.
  send(axis(100, SDL_CONTROLLER_AXIS_LEFTY, 0));
  send(axis(100, SDL_CONTROLLER_AXIS_LEFTX, 30000));
  EXPECT_TRUE(in.menuDown(MenuAction::Right));
  send(axis(100, SDL_CONTROLLER_AXIS_LEFTX, 31000));
  EXPECT_FALSE(in.menuDown(MenuAction::Right));
}

TEST_F(DesktopTest, AGamepadPlaysAndPausesALevel) {
  level();
  auto& hero = the<Player>();
  const float x0 = hero.transform().position().x;
  auto pad = [&](PadEvent e) { engine->input().queuePad(e); };
  pad({PadEvent::Kind::Added, 7});
  pad({PadEvent::Kind::ButtonDown, 7, PadButton::DpadRight});
  seconds(0.5f);
  EXPECT_GT(hero.transform().position().x, x0 + 1);
  pad({PadEvent::Kind::ButtonUp, 7, PadButton::DpadRight});
  frames(1);
  EXPECT_EQ(hero.motion.drive, 0.0f);
  pad({PadEvent::Kind::ButtonDown, 7, PadButton::Start});
  frames(1);
  pad({PadEvent::Kind::ButtonUp, 7, PadButton::Start});
  frames(1);
  EXPECT_TRUE(object("PausePanel").activeInHierarchy());
  pad({PadEvent::Kind::ButtonDown, 7, PadButton::B});
  frames(1);
  EXPECT_FALSE(object("PausePanel").activeInHierarchy());
}

// ---- the key map ----

TEST(KeyMap, TwoKeysPerActionSavedReadBackAndRefusedWhenBad) {
  KeyMap map = KeyMap::defaults();
  KeyMap read;
  ASSERT_TRUE(KeyMap::parse(map.format(), &read, nullptr));
  EXPECT_EQ(read, map);
  map.setKey(Action::Jump, 0, Key::J);
  map.setKey(Action::Jump, 1, Key::Count);
  ASSERT_TRUE(KeyMap::parse(map.format(), &read, nullptr));
  EXPECT_EQ(read.key(Action::Jump, 0), Key::J);
  EXPECT_EQ(read.key(Action::Jump, 1), Key::Count);

  struct Bad {
    std::string text, why;
  };
  const std::string rest = "runRight=D,Right;jump=W,Space;swimUp=Up,-;swimDown=S,Down;fire=E,K;bomb=E,K;pause=Escape,P";
  for (const auto& b : {Bad{"runLeft=A,Left,Z;" + rest, "action \"runLeft\" has more than two keys"},
                        Bad{"runLeft=A,Leftish;" + rest, "unknown key \"Leftish\""},
                        Bad{"walk=A,Left;" + rest, "unknown action \"walk\""},
                        Bad{rest, "action \"runLeft\" has no keys"},
                        Bad{"runLeft;" + rest, "\"runLeft\" is not action=key,key"}}) {
    SCOPED_TRACE(b.text);
    KeyMap untouched = KeyMap::defaults();
    std::string why;
    EXPECT_FALSE(KeyMap::parse(b.text, &untouched, &why));
    EXPECT_EQ(why, b.why);
    EXPECT_EQ(untouched, KeyMap::defaults());
  }
}

TEST(KeyMap, EitherKeyDrivesAndAReleaseCountsOnlyWhenNoneIsHeld) {
  Input in;
  KeyMap map = KeyMap::defaults();
  map.setKey(Action::RunLeft, 0, Key::J);
  map.setKey(Action::RunLeft, 1, Key::L);
  in.setKeyMap(map);
  in.queueKey(Key::J, true);
  in.beginFrame();
  EXPECT_TRUE(in.actionDown(Action::RunLeft));
  in.queueKey(Key::L, true);
  in.queueKey(Key::J, false);
  in.beginFrame();
  EXPECT_TRUE(in.action(Action::RunLeft));
  EXPECT_FALSE(in.actionUp(Action::RunLeft));
  in.queueKey(Key::L, false);
  in.beginFrame();
  EXPECT_TRUE(in.actionUp(Action::RunLeft));
  // The old keys are free again: A runs nothing now.
  in.queueKey(Key::A, true);
  in.beginFrame();
  EXPECT_FALSE(in.action(Action::RunLeft));
  // Up jumps beside the map's keys while the map leaves it its own jobs, Left Ctrl throws.
  in.queueKey(Key::Up, true);
  in.queueKey(Key::LeftCtrl, true);
  in.beginFrame();
  EXPECT_TRUE(in.actionDown(Action::Jump));
  EXPECT_TRUE(in.actionDown(Action::SwimUp));
  EXPECT_TRUE(in.actionDown(Action::Fire));
  map.setKey(Action::Fire, 1, Key::Up);  // now Up fires, and jumps no longer
  in.setKeyMap(map);
  EXPECT_FALSE(in.actionDown(Action::Jump));
  EXPECT_TRUE(in.actionDown(Action::Fire));
}

TEST_F(DesktopTest, TheKeysPageRebindsTwoKeysPerActionAndRestoresTheDefaults) {
  level();
  auto& hero = the<Player>();
  tapKey(Key::Escape);
  press("PauseSettingsBtn");
  press("KeysBtn");
  ASSERT_TRUE(object("KeysPanel").activeInHierarchy());
  EXPECT_EQ(object("JumpKey1Label").getComponent<Text>()->text, "W");
  EXPECT_EQ(object("JumpKey2Label").getComponent<Text>()->text, "Space");

  // Jump's first key becomes J, its second is emptied with Backspace; run right's second
  // takes J away from jump (one key, one job).
  press("JumpKey1");
  EXPECT_EQ(object("KeysTitle").getComponent<Text>()->text, "PRESS A KEY FOR JUMP");
  tapKey(Key::Right);  // the arrows are a key like any other now: the focus stays put
  EXPECT_EQ(savedKeyMap(prefs()).key(Action::Jump, 0), Key::Right);
  EXPECT_EQ(savedKeyMap(prefs()).key(Action::RunRight, 1), Key::Count);
  press("RunRightKey2");
  tapKey(Key::Right);
  press("JumpKey1");
  tapKey(Key::J);
  press("JumpKey2");
  tapKey(Key::Backspace);
  // Escape while a key is awaited cancels only that.
  press("PauseKey1");
  tapKey(Key::Escape);
  EXPECT_TRUE(object("KeysPanel").activeInHierarchy());
  EXPECT_EQ(object("KeysTitle").getComponent<Text>()->text, "KEYS");
  KeyMap saved = savedKeyMap(prefs());
  EXPECT_EQ(saved.key(Action::Jump, 0), Key::J);
  EXPECT_EQ(saved.key(Action::Jump, 1), Key::Count);
  EXPECT_EQ(saved.key(Action::RunRight, 1), Key::Right);
  EXPECT_EQ(saved.key(Action::Pause, 0), Key::Escape);
  EXPECT_EQ(object("JumpKey1Label").getComponent<Text>()->text, "J");
  EXPECT_EQ(object("JumpKey2Label").getComponent<Text>()->text, "-");

  // Back out to play: J jumps, W and Space no longer do.
  tapKey(Key::Escape);  // the keys page
  tapKey(Key::Escape);  // the settings page
  tapKey(Key::Escape);  // resume
  ASSERT_FALSE(object("PausePanel").activeInHierarchy());
  seconds(2);  // (the keys pressed while paused still reach the hero, as they always did)
  ASSERT_TRUE(hero.isGrounded);
  tapKey(Key::W);
  tapKey(Key::Space);
  EXPECT_FALSE(hero.motion.isJumping);
  tapKey(Key::J);
  EXPECT_TRUE(hero.motion.isJumping);

  // A saved map is read back when the level starts again; DEFAULTS puts it all back.
  level();
  EXPECT_EQ(engine->input().keyMap().key(Action::Jump, 0), Key::J);
  call(the<MenuInLevel>(), "menuOn");
  call(the<SettingsMenu>(), "open");
  call(the<SettingsMenu>(), "openKeys");
  frames(1);
  press("KeysDefaultsBtn");
  EXPECT_EQ(savedKeyMap(prefs()), KeyMap::defaults());
  EXPECT_EQ(engine->input().keyMap(), KeyMap::defaults());
}

TEST_F(DesktopTest, ABadSavedKeyMapIsRefusedWithAMessageAndTheDefaultsPlay) {
  prefs().setString(setting::keyMap, "runLeft=A,Left;jump=W,Tele");
  std::string problem;
  EXPECT_EQ(savedKeyMap(prefs(), &problem), KeyMap::defaults());
  EXPECT_EQ(problem, "\"keyMap\" unknown key \"Tele\"; using the default keys");
  applySettings(*engine, true);
  EXPECT_EQ(engine->input().keyMap(), KeyMap::defaults());
  EXPECT_EQ(engine->notices().size(), 1u);
  EXPECT_EQ(prefs().getString(setting::keyMap), "runLeft=A,Left;jump=W,Tele");  // kept as it was
}

TEST_F(DesktopTest, AReplayPlaysWithItsOwnSettingsWhateverThePlayersAre) {
  // A player with every assist on, big buttons and jump moved to J still sees the shipped
  // replays end as before: they run with the assists off, the default buttons and keys.
  prefs().setInt(setting::jumpBuffer, 1);
  prefs().setInt(setting::slowSpeed, 1);
  prefs().setInt(setting::hideTouch, 1);
  prefs().setFloat(setting::touchButtonSize, 1.5f);
  KeyMap keys = KeyMap::defaults();
  keys.setKey(Action::Jump, 0, Key::J);
  saveKeyMap(prefs(), keys);
  Replay replay;
  std::string err;
  ASSERT_TRUE(Replay::load(std::string(bh::shippedAssetRoot()) + "/replays/level1_l0.replay", &replay, &err)) << err;
  ReplayRunner runner(*engine, std::move(replay));
  ASSERT_TRUE(runner.setUp(&err)) << err;
  EXPECT_TRUE(runner.run()) << ::testing::PrintToString(runner.failures());
  EXPECT_EQ(engine->time().gameSpeed, 1.0f);
  EXPECT_EQ(engine->input().keyMap(), KeyMap::defaults());
}

}  // namespace
}  // namespace bh::testing
