// The interface: layout against the reference resolution at two window shapes, the minimum
// size that keeps a layout on a narrow window, rows that close up over hidden children,
// pointer dispatch with several pointers at once, bindings by name, the pressed look, fill
// amounts, whole-pixel pictures and drawn labels that fit their rects.
#include <gtest/gtest.h>

#include "engine/Font.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "support/RenderProbe.h"
#include "support/GameTest.h"

namespace bh {
namespace {

using testing::RenderProbe;
using testing::Rgba;

// Records which of its operations the buttons called, in order.
class UiPad : public Component {
  BH_COMPONENT(UiPad)
 public:
  std::vector<std::string> calls;
  void MR() { calls.push_back(gameObject().name() + ".MR"); }
  void MStop() { calls.push_back(gameObject().name() + ".MStop"); }
  void MJ() { calls.push_back(gameObject().name() + ".MJ"); }
  void ML() { calls.push_back(gameObject().name() + ".ML"); }
};
void UiPad::describe(ClassBuilder<UiPad>& c) {
  c.op("MR", &UiPad::MR).op("MStop", &UiPad::MStop).op("MJ", &UiPad::MJ).op("ML", &UiPad::ML);
}
BH_REGISTER_COMPONENT(UiPad)

struct UiTest : testing::GameTest {
  GameObject* canvas = nullptr;
  UiPad* player = nullptr;

  Scene& build() {
    Scene& s = newScene();
    player = &s.createObject("Player")->addComponent<UiPad>();
    canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();  // 1280x720 reference, match 0.5
    return s;
  }
  GameObject* button(const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                     std::vector<std::string> press, std::vector<std::string> release = {}, GameObject* parent = nullptr) {
    GameObject* o = scene().createObject(name, parent ? parent : canvas);
    auto& r = o->addComponent<UIRect>();
    r.anchor = anchor;
    r.pivot = pivot;
    r.position = pos;
    r.size = size;
    o->addComponent<Image>();
    auto& b = o->addComponent<Button>();
    b.onPress = std::move(press);
    b.onRelease = std::move(release);
    return o;
  }
  void pointer(PointerEvent::Kind k, int id, Vec2 at) { engine->input().queuePointer(k, id, at); }
};

void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01);
  EXPECT_NEAR(r.y, y, 0.01);
  EXPECT_NEAR(r.w, w, 0.01);
  EXPECT_NEAR(r.h, h, 0.01);
}

TEST_F(UiTest, AnchorsKeepACornerButtonInItsCornerAtAnyWindowShape) {
  build();
  // 20 reference pixels in from the bottom-right corner, 100 wide.
  GameObject* jump = button("Jump", {1, 0}, {1, 0}, {-20, 20}, {100, 100}, {});
  GameObject* panel = scene().createObject("Panel", canvas);
  auto& pr = panel->addComponent<UIRect>();
  pr.anchor = {0, 0};
  pr.anchorMax = {1, 1};
  pr.size = {-40, -40};  // stretched, 20 px inset on every side
  GameObject* inner = button("Inner", {0, 1}, {0, 1}, {0, 0}, {50, 50}, {}, {}, panel);

  struct Shape {
    Vec2 screen;
    float scale;
  } shapes[] = {
      {{1280, 720}, 1.0f},
      {{2400, 1080}, std::sqrt(2400.0f / 1280.0f * 1080.0f / 720.0f)},  // a wide phone
      {{720, 1280}, std::sqrt(720.0f / 1280.0f * 1280.0f / 720.0f)},    // portrait: scale 1
  };
  for (const auto& sh : shapes) {
    float k = sh.scale;
    EXPECT_NEAR(uiScaleFactor(*jump, sh.screen), k, 1e-4);
    expectRect(uiScreenRect(*jump, sh.screen), sh.screen.x - 20 * k - 100 * k, sh.screen.y - 20 * k - 100 * k, 100 * k,
               100 * k);
    expectRect(uiScreenRect(*panel, sh.screen), 20 * k, 20 * k, sh.screen.x - 40 * k, sh.screen.y - 40 * k);
    expectRect(uiScreenRect(*inner, sh.screen), 20 * k, 20 * k, 50 * k, 50 * k);  // top-left of the panel
  }
  // Following the width only (match 0): the scale is the width ratio.
  canvas->getComponent<Canvas>()->matchWidthOrHeight = 0;
  EXPECT_NEAR(uiScaleFactor(*jump, {2560, 720}), 2.0f, 1e-5);
}

TEST_F(UiTest, OneFingerHoldsRightWhileAnotherTapsJump) {
  build();
  // Right at the bottom-left, jump at the bottom-right (screen y grows downwards).
  button("Right", {0, 0}, {0, 0}, {20, 20}, {100, 100}, {"Player/UiPad.MR"}, {"UiPad.MStop"});
  button("Jump", {1, 0}, {1, 0}, {-20, 20}, {100, 100}, {"UiPad.MJ"});
  Vec2 right{70, 650}, jump{1210, 650};
  pointer(PointerEvent::Kind::Down, 1, right);
  frames(1);
  pointer(PointerEvent::Kind::Down, 2, jump);
  pointer(PointerEvent::Kind::Up, 2, jump);
  frames(1);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Player.MR", "Player.MJ"}));
  // Pointer 1 slides off the button and lifts elsewhere: the release still comes.
  pointer(PointerEvent::Kind::Move, 1, {640, 300});
  frames(1);
  EXPECT_EQ(player->calls.size(), 2u);
  pointer(PointerEvent::Kind::Up, 1, {640, 300});
  frames(1);
  EXPECT_EQ(player->calls.back(), "Player.MStop");
  // The mouse (pointer 0) works the same way; a pointer going up that never pressed does nothing.
  pointer(PointerEvent::Kind::Up, 0, right);
  pointer(PointerEvent::Kind::Down, 0, jump);
  pointer(PointerEvent::Kind::Up, 0, jump);
  frames(1);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Player.MR", "Player.MJ", "Player.MStop", "Player.MJ"}));
}

TEST_F(UiTest, AFingerSlidesFromOneArrowToTheOtherButNotOntoMenuButtons) {
  build();
  // Touch controls of play take no focus; the menu button does.
  auto control = [](GameObject* o) { o->getComponent<Button>()->focusable = false; };
  GameObject* left = button("Left", {0, 0}, {0, 0}, {20, 20}, {100, 100}, {"UiPad.ML"}, {"UiPad.MStop"});
  GameObject* right = button("Right", {0, 0}, {0, 0}, {140, 20}, {100, 100}, {"UiPad.MR"}, {"UiPad.MStop"});
  control(left);
  control(right);
  button("Menu", {0, 0}, {0, 0}, {260, 20}, {100, 100}, {"UiPad.MJ"});
  const Vec2 onLeft{70, 650}, onRight{190, 650}, onMenu{310, 650}, between{130, 650}, nowhere{640, 300};
  struct Step {
    PointerEvent::Kind kind;
    Vec2 at;
    std::vector<std::string> calls;  // all calls so far
  };
  const std::vector<Step> steps = {
      {PointerEvent::Kind::Down, onRight, {"Player.MR"}},
      {PointerEvent::Kind::Move, between, {"Player.MR"}},  // the gap: still holding right
      {PointerEvent::Kind::Move, onLeft, {"Player.MR", "Player.MStop", "Player.ML"}},
      {PointerEvent::Kind::Move, onLeft, {"Player.MR", "Player.MStop", "Player.ML"}},
      {PointerEvent::Kind::Move, onRight, {"Player.MR", "Player.MStop", "Player.ML", "Player.MStop", "Player.MR"}},
      // Onto a menu button and off the controls: right stays held until the finger lifts.
      {PointerEvent::Kind::Move, onMenu, {"Player.MR", "Player.MStop", "Player.ML", "Player.MStop", "Player.MR"}},
      {PointerEvent::Kind::Move, nowhere, {"Player.MR", "Player.MStop", "Player.ML", "Player.MStop", "Player.MR"}},
      {PointerEvent::Kind::Up, nowhere,
       {"Player.MR", "Player.MStop", "Player.ML", "Player.MStop", "Player.MR", "Player.MStop"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    pointer(steps[i].kind, 5, steps[i].at);
    frames(1);
    EXPECT_EQ(player->calls, steps[i].calls) << "after step " << i;
  }
  // A finger held on the menu button does not slide onto a control either.
  player->calls.clear();
  pointer(PointerEvent::Kind::Down, 6, onMenu);
  pointer(PointerEvent::Kind::Move, 6, onRight);
  pointer(PointerEvent::Kind::Up, 6, onRight);
  frames(1);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Player.MJ"}));
  EXPECT_FALSE(right->getComponent<Button>()->isPressed());
}

TEST_F(UiTest, HiddenButtonsDoNotPressButAHeldOneStillHearsItsRelease) {
  build();
  GameObject* right = button("Right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {"UiPad.MR"}, {"UiPad.MStop"});
  Vec2 centre{640, 360};
  pointer(PointerEvent::Kind::Down, 3, centre);
  frames(1);
  right->setActive(false);  // the hero died while the finger was down
  pointer(PointerEvent::Kind::Up, 3, centre);
  frames(1);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Player.MR", "Player.MStop"}));
  pointer(PointerEvent::Kind::Down, 3, centre);
  frames(1);
  EXPECT_EQ(player->calls.size(), 2u);
  right->setActive(true);
  right->getComponent<Button>()->interactable = false;
  pointer(PointerEvent::Kind::Down, 4, centre);
  frames(1);
  EXPECT_EQ(player->calls.size(), 2u);
}

TEST_F(UiTest, TopmostTargetTakesThePointerAndPanelsBlockWhatIsBeneath) {
  build();
  GameObject* low = button("Low", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, {"UiPad.MR"});
  GameObject* high = button("High", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {100, 100}, {"UiPad.MJ"});
  GameObject* icon = scene().createObject("Icon", high);
  icon->addComponent<UIRect>().size = {40, 40};
  icon->addComponent<Image>();
  EXPECT_EQ(uiHitTest(scene(), {690, 360}), high);  // the icon belongs to its button
  EXPECT_EQ(uiHitTest(scene(), {570, 360}), low);
  EXPECT_EQ(uiHitTest(scene(), {10, 10}), nullptr);
  GameObject* panel = scene().createObject("Dim", canvas);
  auto& r = panel->addComponent<UIRect>();
  r.anchor = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {0, 0};
  panel->addComponent<Image>().color = {0, 0, 0, 0.5f};
  EXPECT_EQ(uiHitTest(scene(), {570, 360}), panel);
  pointer(PointerEvent::Kind::Down, 1, {570, 360});
  frames(1);
  EXPECT_TRUE(player->calls.empty());
  panel->getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(uiHitTest(scene(), {570, 360}), low);
}

TEST_F(UiTest, BindingsResolveByNameAndUnknownOnesWarnOnce) {
  build();
  UiPad& other = scene().createObject("Other")->addComponent<UiPad>();
  GameObject* b = button("B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
                         {"Other/UiPad.MJ", "UiPad.MJ", "Canvas/B/UiPad.MR", "Nobody/UiPad.MJ", "UiPad.nope", "Ghost.MJ", "oops"});
  b->addComponent<UiPad>();
  ::testing::internal::CaptureStderr();  // engine diagnostics go to stderr
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(pressButton(scene(), "B", true));
    EXPECT_FALSE(pressButton(scene(), "B", true)) << "already held by the scripted pointer";
    ASSERT_TRUE(pressButton(scene(), "B", false));
    EXPECT_FALSE(pressButton(scene(), "B", false));
  }
  EXPECT_EQ(other.calls, (std::vector<std::string>(3, "Other.MJ")));
  EXPECT_EQ(player->calls, (std::vector<std::string>(3, "Player.MJ")));  // the first live UiPad
  EXPECT_EQ(b->getComponent<UiPad>()->calls, (std::vector<std::string>(3, "B.MR")));
  std::string err = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = err.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(err.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 4u) << "one warning per unknown binding, not per press:\n" << err;
  EXPECT_NE(lines[0].find("Nobody"), std::string::npos);
  EXPECT_NE(lines[1].find("no operation \"nope\""), std::string::npos);
  EXPECT_NE(lines[2].find("no component class \"Ghost\""), std::string::npos);
  EXPECT_NE(lines[3].find("oops"), std::string::npos);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(pressButton(scene(), "Missing", true));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Missing"), std::string::npos);
}

TEST_F(UiTest, PressedLookDarkensTheImageWhileHeld) {
  build();
  GameObject* b = button("Jump", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {});
  auto* img = b->getComponent<Image>();
  img->color = {1, 0.5f, 1, 1};
  EXPECT_EQ(img->displayColor(), img->color);
  pointer(PointerEvent::Kind::Down, 1, {640, 360});
  frames(1);
  Color held = img->displayColor();
  EXPECT_LT(held.r, 1.0f);
  EXPECT_LT(held.g, 0.5f);
  EXPECT_EQ(held.a, 1.0f);
  EXPECT_EQ(img->color, (Color{1, 0.5f, 1, 1})) << "the look is computed, the authored colour stays";
  RenderProbe probe(1280, 720);
  probe.draw(scene());
  Rgba px = probe.at(640, 360);
  EXPECT_NEAR(px.r, int(held.r * 255 + 0.5f), 1);
  pointer(PointerEvent::Kind::Up, 1, {0, 0});
  frames(1);
  EXPECT_EQ(img->displayColor(), img->color);
}

TEST_F(UiTest, FillAmountIsKeptInRangeAndRadialFillStartsAtTheTopClockwise) {
  build();
  GameObject* g = scene().createObject("Gauge", canvas);
  g->addComponent<UIRect>().size = {200, 200};
  auto& img = g->addComponent<Image>();
  img.color = {1, 0, 0, 1};
  img.fillMethod = FillMethod::Radial360;
  img.setFillAmount(1.0f - 0.125f * 6);  // six throws taken from a full gauge
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.25f);
  img.setFillAmount(-0.5f);
  EXPECT_EQ(img.fillAmount(), 0.0f);
  img.setFillAmount(3);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  img.setFillAmount(0.25f);
  RenderProbe probe(1280, 720);
  probe.draw(scene());
  {
    RenderProbe odd(1280, 700);  // a canvas scale that is not a whole number
    odd.draw(scene());
    EXPECT_EQ(odd.at(640 + 40, 350 - 40).r, 255);
    EXPECT_EQ(odd.at(640 - 40, 350 - 40).r, 0);
  }
  // A quarter: only the top-right quadrant of the 200x200 rect around (640, 360).
  EXPECT_EQ(probe.at(640 + 50, 360 - 50).r, 255);
  EXPECT_EQ(probe.at(640 - 50, 360 - 50).r, 0);
  EXPECT_EQ(probe.at(640 + 50, 360 + 50).r, 0);
  EXPECT_EQ(probe.at(640 - 50, 360 + 50).r, 0);
  img.setFillAmount(0.75f);
  probe.draw(scene());
  EXPECT_EQ(probe.at(640 + 50, 360 + 50).r, 255);
  EXPECT_EQ(probe.at(640 - 50, 360 + 50).r, 255);
  EXPECT_EQ(probe.at(640 - 50, 360 - 50).r, 0);
  img.fillMethod = FillMethod::Horizontal;
  img.setFillAmount(0.5f);
  probe.draw(scene());
  EXPECT_EQ(probe.at(640 - 50, 360 + 50).r, 255);
  EXPECT_EQ(probe.at(640 + 50, 360 - 50).r, 0);
}

TEST_F(UiTest, RadialGaugeDrawsAtCanvasScalesThatAreNotWholeNumbers) {
  // The showcase's fire gauge: at 700 px high its rect has fractional edges, which once made
  // the software renderer drop the whole fan.
  for (int h : {720, 700}) {
    engine->setScreenSize({1280.f, float(h)});
    Scene& s = loadScene("scenes/showcase.json");
    frames(1);
    RenderProbe p(1280, h);
    p.draw(s);
    ScreenRect r = uiScreenRect(*s.find("Gauge"), {1280.f, float(h)});
    int orange = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x) {
        Rgba c = p.at(x, y);
        orange += c.r > 200 && c.g > 120 && c.g < 190 && c.b < 90;
      }
    EXPECT_GT(orange, 1000) << "window height " << h;
  }
}

TEST_F(UiTest, TextLabelsDrawInTheirRectWithTheirAlignment) {
  build();
  GameObject* o = scene().createObject("Level", canvas);
  auto& r = o->addComponent<UIRect>();
  r.size = {600, 64};
  auto& t = o->addComponent<Text>();
  t.text = "Level 12";
  t.fontSize = 32;  // four times the 8-pixel cell at the reference resolution
  t.color = {1, 1, 0, 1};
  RenderProbe probe(1280, 720);
  auto litColumns = [&] {
    probe.draw(scene());
    int first = -1, last = -1;
    for (int x = 0; x < 1280; ++x)
      for (int y = 328; y < 392; ++y)
        if (probe.at(x, y).r > 200) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return std::pair{first, last};
  };
  auto [c0, c1] = litColumns();
  ASSERT_GE(c0, 0) << "nothing drawn";
  EXPECT_NEAR((c0 + c1) / 2.0, 640, 4);
  EXPECT_EQ((c1 - c0 + 1) % 4, 0) << "glyph pixels are whole multiples of the font scale";
  t.alignment = TextAlign::Left;
  EXPECT_EQ(litColumns().first, 340);
  t.alignment = TextAlign::Right;
  EXPECT_EQ(litColumns().second, 940 - 1);
  t.text = "";
  EXPECT_EQ(litColumns().first, -1);
}

TEST_F(UiTest, MinimumSizeShrinksTheLayoutInsteadOfLettingItOverflow) {
  build();
  auto& c = *canvas->getComponent<Canvas>();
  c.matchWidthOrHeight = 1;  // follow the height, as the level interface does
  c.minimumSize = {1024, 720};
  struct Shape {
    Vec2 screen;
    float scale;
  } shapes[] = {
      {{1280, 720}, 1.0f},      // the reference itself
      {{2560, 1080}, 1.5f},     // wider than needed: the height rules
      {{1024, 768}, 1.0f},      // 4:3: the height would give 1.07, too wide for 1024 px
      {{480, 800}, 0.46875f},   // portrait: 1024 reference pixels across 480
      {{1280, 600}, 600 / 720.f},  // short: the height rules again
  };
  GameObject* jump = button("Jump", {1, 0}, {1, 0}, {-40, 40}, {128, 128}, {});
  GameObject* left = button("Left", {0, 0}, {0, 0}, {40, 40}, {384, 128}, {});
  for (const auto& sh : shapes) {
    SCOPED_TRACE(std::to_string(int(sh.screen.x)) + "x" + std::to_string(int(sh.screen.y)));
    EXPECT_NEAR(c.scaleFactor(sh.screen), sh.scale, 1e-4);
    ScreenRect a = uiScreenRect(*left, sh.screen), b = uiScreenRect(*jump, sh.screen);
    EXPECT_LE(a.x + a.w, b.x) << "the corner groups meet";
  }
  c.minimumSize = {0, 0};  // no limit: the 4:3 window scales by its height
  EXPECT_NEAR(c.scaleFactor({1024, 768}), 768 / 720.f, 1e-4);
}

TEST_F(UiTest, ARowCentresItsShownChildrenAndClosesUpOverHiddenOnes) {
  build();
  GameObject* row = scene().createObject("Row", canvas);
  auto& rr = row->addComponent<UIRect>();
  rr.size = {352, 96};  // centred on the canvas
  row->addComponent<UIRow>().spacing = 24;
  GameObject* a = button("A", {0.5f, 0.5f}, {0.5f, 0.5f}, {999, 0}, {96, 96}, {}, {}, row);  // x is the row's
  GameObject* b = button("B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}, {}, {}, row);
  GameObject* c = button("C", {0.5f, 0}, {0.5f, 0}, {0, 10}, {64, 48}, {}, {}, row);  // own height and y
  Vec2 ref{1280, 720};
  expectRect(uiScreenRect(*a, ref), 640 - 152, 312, 96, 96);  // 96 + 24 + 96 + 24 + 64 = 304 wide
  expectRect(uiScreenRect(*b, ref), 640 - 32, 312, 96, 96);
  expectRect(uiScreenRect(*c, ref), 640 + 88, 408 - 10 - 48, 64, 48);
  b->setActive(false);
  expectRect(uiScreenRect(*a, ref), 640 - 92, 312, 96, 96);  // 96 + 24 + 64 = 184 wide
  expectRect(uiScreenRect(*c, ref), 640 + 28, 350, 64, 48);
  // At half the scale every length halves, the spacing too.
  Vec2 half{640, 360};
  expectRect(uiScreenRect(*a, half), 320 - 46, 156, 48, 48);
  // A press lands on the button where the row put it.
  EXPECT_EQ(uiHitTest(scene(), {640 - 92 + 5, 360}), a);
}

TEST_F(UiTest, WholePixelPicturesDrawAtWholeMultiplesOfTheirArt) {
  build();
  std::string err;
  const SpriteAsset* art = engine->assets().sprite("ui/title", &err);  // 192 x 48
  ASSERT_NE(art, nullptr) << err;
  GameObject* o = scene().createObject("Title", canvas);
  auto& r = o->addComponent<UIRect>();
  r.size = {672, 168};  // 3.5 times the art at the reference size
  auto& im = o->addComponent<Image>();
  im.sprite = Sprite{art};
  im.preserveAspect = true;
  expectRect(uiImageRect(im, {1280, 720}), 640 - 336, 360 - 84, 672, 168);  // stretched: uneven rows
  im.wholePixels = true;
  struct Case {
    Vec2 screen;
    float w, h;
  } cases[] = {
      {{1280, 720}, 576, 144},    // 3 x
      {{2560, 1440}, 1344, 336},  // 7 x in a rect of 7 x
      {{640, 360}, 192, 48},      // 1.75 x: 1 x
      {{320, 180}, 96, 24},       // 0.875 x: a half, every other pixel
  };
  for (const auto& k : cases) {
    ScreenRect d = uiImageRect(im, k.screen), box = uiScreenRect(*o, k.screen);
    EXPECT_FLOAT_EQ(d.w, k.w);
    EXPECT_FLOAT_EQ(d.h, k.h);
    EXPECT_EQ(d.x, std::round(d.x));  // starts on a screen pixel
    EXPECT_NEAR(d.x + d.w * 0.5f, box.x + box.w * 0.5f, 0.5f);
  }
  // The picture is drawn where the query says: lit pixels span exactly its width.
  RenderProbe probe(1280, 720);
  probe.draw(scene());
  ScreenRect d = uiImageRect(im, {1280, 720});
  int first = -1, last = -1;
  for (int x = 0; x < 1280; ++x)
    for (int y = int(d.y); y < int(d.y + d.h); ++y)
      if (probe.at(x, y).a > 0 && !(probe.at(x, y) == probe.at(0, 0))) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  EXPECT_GE(first, int(d.x));
  EXPECT_LE(last, int(d.x + d.w) - 1);
  EXPECT_GT(last - first, 500);
}

TEST_F(UiTest, LabelsShrinkByWholeStepsToFitTheirRectAndNeverGrowPastTheirSize) {
  Font font;
  std::string err;
  ASSERT_TRUE(font.load(engine->assets(), "pixel", &err)) << err;
  const int w8 = font.measure("TROPHIES");  // font pixels at scale 1
  struct Case {
    const char* why;
    std::string text;
    float line, maxW, maxH;
    int scale;
  } cases[] = {
      {"room to spare", "TROPHIES", 32, 1000, 100, 4},
      {"a line height between multiples rounds down", "TROPHIES", 37.2f, 1000, 100, 4},
      {"exactly a multiple", "TROPHIES", 40, 1000, 100, 5},
      {"too narrow: the widest scale that fits", "TROPHIES", 40, float(w8 * 3), 100, 3},
      {"too low for two lines", "A\nB", 40, 1000, 48, 3},
      {"even one does not fit: stays readable", "TROPHIES", 32, 10, 4, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.why);
    EXPECT_EQ(font.fitScale(k.text, k.line, k.maxW, k.maxH), k.scale);
  }
  EXPECT_EQ(font.widestLine("AB\nTROPHIES\nC"), w8);
  EXPECT_EQ(Font::lineCount("A\nB\nC"), 3);

  // Drawn: a label whose words are wider than its rect stays inside it.
  build();
  GameObject* o = scene().createObject("Label", canvas);
  auto& r = o->addComponent<UIRect>();
  r.size = {float(w8 * 3), 48};
  auto& t = o->addComponent<Text>();
  t.text = "TROPHIES";
  t.fontSize = 40;  // would be 5 x
  t.color = {1, 1, 0, 1};
  RenderProbe probe(1280, 720);
  probe.draw(scene());
  ScreenRect box = uiScreenRect(*o, {1280, 720});
  int first = -1, last = -1;
  for (int x = 0; x < 1280; ++x)
    for (int y = 0; y < 720; ++y)
      if (probe.at(x, y).r > 200 && probe.at(x, y).b < 50) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  ASSERT_GE(first, 0);
  EXPECT_GE(first, int(box.x));
  EXPECT_LE(last, int(box.x + box.w));
}

}  // namespace
}  // namespace bh
