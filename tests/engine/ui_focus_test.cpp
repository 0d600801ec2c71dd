// The keyboard focus keeps what it reaches from frame to frame and works it out again when the
// interface changes: whatever changed (a button greyed out, removed, covered, moved, shown, a
// canvas drawn over the others), the very next frame and the next arrow behave as a focus that
// looked at the whole interface afresh. While nothing changes it looks at nothing again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/UiFocus.h"
#include "support/GameTest.h"

namespace bh {
namespace {

struct UiFocusTest : testing::GameTest {
  GameObject* canvas = nullptr;

  // A row of three buttons across the middle of the screen: A1, A2, A3 from the left.
  void build() {
    newScene();
    canvas = scene().createObject("Canvas");
    canvas->addComponent<Canvas>();
    for (int i = 0; i < 3; ++i) button("A" + std::to_string(i + 1), {-300.0f + 300 * i, 0}, canvas);
    frames(1);
  }
  GameObject* button(const std::string& name, Vec2 at, GameObject* parent, bool active = true) {
    GameObject* o = scene().createObject(name, parent);
    o->setActive(active);
    auto& r = o->addComponent<UIRect>();
    r.position = at;
    r.size = {120, 80};
    o->addComponent<Image>();
    o->addComponent<Button>();
    return o;
  }
  // A screen-wide dim (a raycast target) on `parent`, which blocks every button beneath it.
  GameObject* dim(GameObject* parent) {
    GameObject* o = scene().createObject("Dim", parent);
    auto& r = o->addComponent<UIRect>();
    r.anchor = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    o->addComponent<Image>();
    return o;
  }
  Button& buttonOf(const std::string& name) { return *object(name).getComponent<Button>(); }
  std::string focusedName() {
    GameObject* f = engine->uiFocus().focused();
    return f ? f->name() : "";
  }
  void tapKey(Key k) {
    keyDown(k);
    frames(1);
    keyUp(k);
    frames(1);
  }
};

TEST_F(UiFocusTest, AfterAnyChangeToTheInterfaceTheFocusActsOnTheInterfaceAsItIsNow) {
  struct Case {
    const char* change;
    std::function<void(UiFocusTest&)> make;  // with the focus on A1
    const char* focusAfter;                  // the frame after the change, no key pressed
    Key key;                                 // then one arrow
    const char* focusAfterKey;
  };
  const Case cases[] = {
      {"nothing", [](UiFocusTest&) {}, "A1", Key::Right, "A2"},
      {"the focused button greyed out", [](UiFocusTest& t) { t.buttonOf("A1").interactable = false; }, "A2", Key::Right,
       "A3"},
      {"the focused button taken out of the focus's reach",
       [](UiFocusTest& t) { t.buttonOf("A1").focusable = false; }, "A2", Key::Left, "A2"},
      {"the focused button's component turned off", [](UiFocusTest& t) { t.buttonOf("A1").setEnabled(false); }, "A2",
       Key::Right, "A3"},
      {"the focused button removed", [](UiFocusTest& t) { t.scene().destroy(&t.object("A1")); }, "A2", Key::Right, "A3"},
      {"a button moved to the far left", [](UiFocusTest& t) { t.object("A3").getComponent<UIRect>()->position.x = -600; },
       "A1", Key::Left, "A3"},
      {"a button shrunk to nothing", [](UiFocusTest& t) { t.object("A2").transform().setLocalScale({0, 0, 1}); }, "A1",
       Key::Right, "A3"},
      {"a hidden button shown between two others",
       [](UiFocusTest& t) { t.button("A15", {-150, 0}, t.canvas, false)->setActive(true); }, "A1", Key::Right, "A15"},
      {"a page laid over the row, with a button that takes the focus first",
       [](UiFocusTest& t) {
         GameObject* page = t.scene().createObject("Page", t.canvas);
         t.dim(page);
         t.button("P1", {0, -200}, page);
         t.button("P2", {0, 200}, page)->getComponent<Button>()->focusFirst = true;
       },
       "P2", Key::Down, "P1"},
      {"a canvas drawn over the first, then drawn under it",
       [](UiFocusTest& t) {
         GameObject* top = t.scene().createObject("Top");
         top->addComponent<Canvas>().sortingOrder = 5;
         t.dim(top);
         t.button("T1", {0, 250}, top);
         t.frames(1);
         EXPECT_EQ(t.focusedName(), "T1") << "drawn over: only its button is in reach";
         top->getComponent<Canvas>()->sortingOrder = -5;  // its dim now lies beneath the row
         t.engine->uiFocus().focus(t.object("A1"));        // which is in reach again
       },
       "A1", Key::Up, "T1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    build();
    ASSERT_EQ(focusedName(), "A1") << "a page's focus starts on its first button";
    c.make(*this);
    frames(2);  // (a removal happens at the end of the first)
    EXPECT_EQ(focusedName(), c.focusAfter);
    tapKey(c.key);
    EXPECT_EQ(focusedName(), c.focusAfterKey);
  }
}

TEST_F(UiFocusTest, WhileTheInterfaceStandsStillTheReachIsNotWorkedOutAgain) {
  build();
  const UiFocus& focus = engine->uiFocus();
  const uint64_t settled = focus.reachCount();
  frames(240);
  EXPECT_EQ(focus.reachCount(), settled) << "a second of frames without a change";

  // Objects made, moved and removed outside the interface leave it as it was.
  GameObject* thing = scene().createObject("Thing");
  frames(1);
  thing->transform().setPosition({3, 4, 0});
  scene().destroy(thing);
  frames(2);
  EXPECT_EQ(focus.reachCount(), settled);
  EXPECT_EQ(focusedName(), "A1");

  // A key always works it out again; a change inside the interface does too, once.
  tapKey(Key::Right);
  EXPECT_EQ(focusedName(), "A2");
  const uint64_t afterKey = focus.reachCount();
  EXPECT_GT(afterKey, settled);
  buttonOf("A3").interactable = false;
  frames(60);
  EXPECT_EQ(focus.reachCount(), afterKey + 1);
  tapKey(Key::Right);
  EXPECT_EQ(focusedName(), "A2") << "nothing in reach to the right any more";
}

}  // namespace
}  // namespace bh
