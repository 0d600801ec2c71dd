// The interface at every window shape from 9:16 portrait to 21:9: on every page of the menu
// and every panel of a level scene, each visible control lies inside the window, no two
// controls overlap, touch buttons keep a finger's size, and every label's words fit its rect
// at the size it is drawn at. The controls are found by walking the scene (every shown
// object with a UIRect and a Button, an Image or a Text), so controls added later are
// checked with no change here. The world keeps clear of the interface too: the level's intro
// band (whose name and idea fit it in every level) hides no coin, and the flag, where it stops and on its way in, passes under none of
// the counters and buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/Font.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/LevelAddress.h"
#include "level/Flag.h"
#include "level/LevelManager.h"
#include "level/LevelEndPanel.h"
#include "menus/MenuInLevel.h"
#include "menus/MenuManager.h"
#include "menus/MenuShopBtns.h"
#include "menus/PurchasePanel.h"
#include "menus/SettingsMenu.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"
#include "support/GameTest.h"
#include "support/LevelScenes.h"
#include "world/Coin.h"

namespace bh {
namespace {

// 9:16 portrait, 4:3, 16:9, 20:9 and 21:9, and a phone held upright (390 x 844 points at
// three device pixels each).
const Vec2 kPhone{1170, 2532};
const std::vector<Vec2> kShapes{{480, 800}, {1024, 768}, {1280, 720}, {2400, 1080}, {2560, 1080}, kPhone};
// On that phone, in its points: the least a finger hits surely, and the least a word is read.
constexpr float kPhonePoint = 3, kPhoneButton = 44, kPhoneLabel = 12;
// A finger's 9 mm on a phone, as a share of the window's shorter side.
constexpr float kTouchFloor = 0.06f;
// A full-window image at least this opaque is a modal cover: what it covers is out of play.
constexpr float kCoverAlpha = 0.3f;
constexpr float kSlack = 0.5f;  // pixels: rects meet on fractional edges

struct Element {
  const GameObject* object = nullptr;
  ScreenRect rect;
  bool button = false, backing = false;  // backing: a picture with no button (a panel, a band)
  const Text* text = nullptr;
  bool covered = false;  // drawn before a modal cover
};

std::string describe(const ScreenRect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
  return s.str();
}

bool inside(const ScreenRect& outer, const ScreenRect& r) {
  return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack &&
         r.y + r.h <= outer.y + outer.h + kSlack;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool ancestorOf(const GameObject* a, const GameObject* b) {
  for (const Transform* t = b->transform().parent(); t; t = t->parent())
    if (&t->gameObject() == a) return true;
  return false;
}

void walk(const GameObject& o, Vec2 screen, std::vector<Element>& out) {
  if (!o.activeInHierarchy()) return;
  const auto* image = o.getComponent<Image>();
  const auto* button = o.getComponent<Button>();
  const auto* text = o.getComponent<Text>();
  bool drawsImage = image && image->enabled() && image->displayColor().a > 0.01f;
  bool drawsText = text && text->enabled() && !text->text.empty() && text->color.a > 0.01f;
  bool pressable = button && button->enabled();
  ScreenRect r = uiScreenRect(o, screen);
  // A modal cover (pause dim, game-over dim, the trophy page's dim) takes everything before it
  // out of play: it is still drawn, so it still must fit, but it may lie under anything.
  if (drawsImage && image->raycastTarget && image->displayColor().a >= kCoverAlpha &&
      inside(r, {0, 0, screen.x, screen.y}))
    for (auto& e : out) e.covered = true;
  if (o.getComponent<UIRect>() && (drawsImage || drawsText || pressable)) {
    Element e;
    e.object = &o;
    e.rect = r;
    e.button = pressable;
    e.backing = drawsImage && !pressable;
    e.text = drawsText ? text : nullptr;
    out.push_back(e);
  }
  for (const Transform* c : o.transform().children()) walk(c->gameObject(), screen, out);
}

// The visible interface elements in draw order.
std::vector<Element> visibleElements(const Scene& scene, Vec2 screen) {
  std::vector<const GameObject*> roots;
  for (const GameObject* o : scene.roots())
    if (const auto* c = o->getComponent<Canvas>(); c && c->enabled() && o->activeInHierarchy()) roots.push_back(o);
  std::stable_sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
    return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
  });
  std::vector<Element> out;
  for (const GameObject* r : roots) walk(*r, screen, out);
  return out;
}

// The nearest object at or above `o` that carries a button (the control it belongs to).
const GameObject* controlOf(const GameObject* o) {
  for (const Transform* t = &o->transform(); t; t = t->parent())
    if (const auto* b = t->gameObject().getComponent<Button>(); b && b->enabled()) return &t->gameObject();
  return nullptr;
}

// Overlaps that are allowed: an element lying wholly on its backing or inside its own parent
// control (a label on its panel, an icon in its button), a text on a copy of itself (a drop
// shadow), and two controls at the very same place when the test brought one of them out of
// hiding (controls that take turns there: the jump and swim-down buttons, the fire and bomb
// buttons), with everything in them.
bool mayOverlap(const Element& a, const Element& b, const std::set<const GameObject*>& broughtOut, Vec2 screen) {
  if (a.text && b.text && a.text->text == b.text->text) return true;
  auto out = [&](const GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
      if (broughtOut.count(&t->gameObject())) return true;
    return false;
  };
  const GameObject *ca = controlOf(a.object), *cb = controlOf(b.object);
  if (ca && cb && ca != cb && (out(ca) || out(cb)) && uiScreenRect(*ca, screen) == uiScreenRect(*cb, screen))
    return true;
  auto holds = [](const Element& outer, const Element& in) {
    return inside(outer.rect, in.rect) && (outer.backing || ancestorOf(outer.object, in.object));
  };
  return holds(a, b) || holds(b, a);
}

std::string name(const Element& e) { return e.object->name(); }

struct LayoutTest : testing::GameTest {
  Font font;
  std::set<const GameObject*> broughtOut_;  // shown by the test, not by the game

  LayoutTest() {
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
    EXPECT_TRUE(font.load(engine->assets(), "pixel", &err)) << err;
  }

  // Every rule at every shape; `state` names the page or panel in the messages, and
  // `phoneSizes` adds the upright phone's least sizes in its points. Returns the
  // number of elements seen at 1280 x 720, so a caller can tell that the walk found the page.
  size_t checkLayout(const std::string& state, bool phoneSizes = false) {
    size_t seen = 0;
    for (Vec2 screen : kShapes) {
      const std::string where = state + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
      const ScreenRect window{0, 0, screen.x, screen.y};
      const float floor = kTouchFloor * std::min(screen.x, screen.y);
      std::vector<Element> all = visibleElements(scene(), screen);
      if (screen.x == 1280) seen = all.size();
      for (size_t i = 0; i < all.size(); ++i) {
        const Element& e = all[i];
        EXPECT_TRUE(inside(window, e.rect)) << where << ": " << name(e) << " leaves the window " << describe(e.rect);
        if (e.button && !e.covered) {
          EXPECT_GE(std::min(e.rect.w, e.rect.h), floor - kSlack)
              << where << ": button " << name(e) << " is smaller than a finger " << describe(e.rect);
          if (phoneSizes && screen == kPhone) {
            EXPECT_GE(std::min(e.rect.w, e.rect.h) / kPhonePoint, kPhoneButton - kSlack)
                << where << ": button " << name(e) << " is under " << kPhoneButton << " points " << describe(e.rect);
          }
        }
        if (phoneSizes && screen == kPhone && e.text) {
          const float line = e.text->fontSize * uiScaleFactor(*e.object, screen);
          const float drawn = float(font.cellHeight() * font.scaleFor(line));
          EXPECT_GE(drawn / kPhonePoint, kPhoneLabel)
              << where << ": \"" << e.text->text << "\" is drawn " << drawn / kPhonePoint << " points tall";
        }
        if (e.text) checkText(where, e, screen);
        if (e.covered) continue;
        for (size_t j = i + 1; j < all.size(); ++j) {
          const Element& f = all[j];
          if (f.covered || !overlap(e.rect, f.rect) || mayOverlap(e, f, broughtOut_, screen)) continue;
          ADD_FAILURE() << where << ": " << name(e) << " " << describe(e.rect) << " overlaps " << name(f) << " "
                        << describe(f.rect);
        }
      }
    }
    return seen;
  }

  // The words fit the rect at the size the label is drawn at, and that is its own font size:
  // a rect too small for its words would have shrunk them.
  void checkText(const std::string& where, const Element& e, Vec2 screen) {
    const Text& t = *e.text;
    const float line = t.fontSize * uiScaleFactor(*e.object, screen);
    const int scale = font.fitScale(t.text, line, e.rect.w, e.rect.h);
    const float w = float(font.widestLine(t.text) * scale), h = float(font.cellHeight() * Font::lineCount(t.text) * scale);
    EXPECT_TRUE(w <= e.rect.w + kSlack && h <= e.rect.h + kSlack)
        << where << ": \"" << t.text << "\" (" << w << " x " << h << ") does not fit " << name(e) << " "
        << describe(e.rect);
    EXPECT_EQ(scale, font.scaleFor(line)) << where << ": \"" << t.text << "\" is squeezed into " << name(e) << " "
                                          << describe(e.rect);
  }

  // Shows every hidden object under `root`, remembering them.
  void bringOut(GameObject& root) {
    for (Transform* t : root.transform().children()) {
      GameObject& c = t->gameObject();
      if (!c.activeSelf()) {
        c.setActive(true);
        broughtOut_.insert(&c);
      }
      bringOut(c);
    }
  }
  void startLevel(int scene, int startPoint) {
    broughtOut_.clear();
    LevelAddress::of(scene, startPoint).save(prefs());
    std::string err;
    ASSERT_TRUE(engine->loadScene(scene, &err)) << err;
    frames(1);
  }
};

TEST_F(LayoutTest, EveryMenuPageFitsEveryWindowShape) {
  prefs().setInt("coins", 99999);  // the widest count the menu shows
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(2);
  EXPECT_GE(checkLayout("front page", true), 8u);
  auto& menu = the<MenuManager>();
  call(menu, "LvlMenu");
  frames(1);
  for (size_t page = 0; page < menu.lvlPanels.size(); ++page) {
    if (page > 0) call(menu, "rightArrow");
    frames(1);
    EXPECT_GE(checkLayout("level page " + std::to_string(page + 1), true), 10u);
  }
  call(menu, "backLvlMenu");
  call(menu, "ShopMenu");
  frames(1);
  EXPECT_GE(checkLayout("shop", true), 3u);
  // An offer refused for want of coins: the widest message beside the picture and buttons.
  call(*object("ShopItemBomb").getComponent<MenuShopBtns>(), "click");
  seconds(0.4f);
  prefs().setInt("coins", 12);
  call(*object("OfferPanel").getComponent<PurchasePanel>(), "buy");
  frames(1);
  ASSERT_FALSE(object("PurchaseRefusal").getComponent<Text>()->text.empty());
  EXPECT_GE(checkLayout("shop offer refused", true), 6u);
  call(*object("OfferPanel").getComponent<PurchasePanel>(), "cancel");
  prefs().setInt("coins", 99999);
  call(menu, "backLvlMenu");
  call(menu, "trMenu");
  frames(1);
  EXPECT_GE(checkLayout("trophy page", true), 3u);
  call(menu, "backLvlMenu");
  call(menu, "askExit");
  frames(1);
  EXPECT_GE(checkLayout("exit question", true), 4u);
  call(menu, "stayIn");
  call(the<SettingsMenu>(), "open");
  frames(1);
  EXPECT_GE(checkLayout("settings", true), 30u);
  call(the<SettingsMenu>(), "openKeys");
  frames(1);
  EXPECT_GE(checkLayout("keys", true), 30u);
}

// The front page's backdrop is one picture with bricks, question blocks and coins painted in;
// their gold and orange appear nowhere else above its ground. The level grid's page arrows
// must not stand on them at any window shape: a finger on an arrow over a coin reads as a
// tap on the world.
TEST_F(LayoutTest, ThePageArrowsStandClearOfTheBackdropsBlocksAndCoins) {
  std::string err;
  ASSERT_TRUE(engine->loadScene(0, &err)) << err;
  frames(1);
  auto& menu = the<MenuManager>();
  call(menu, "LvlMenu");
  call(menu, "rightArrow");  // a middle page: both arrows up
  frames(1);
  ASSERT_TRUE(object("LeftArrow").activeInHierarchy() && object("RightArrow").activeInHierarchy());
  const Camera& cam = *object("Main Camera").getComponent<Camera>();
  // Bricks (orange), question blocks and coins (gold, light yellow).
  const std::vector<std::array<int, 3>> things{{0xb4, 0x52, 0x20}, {0xf2, 0x84, 0x2c}, {0xf6, 0xbc, 0x24},
                                               {0xff, 0xe8, 0x7c}};
  int backdrops = 0;
  for (Vec2 screen : kShapes) {
    engine->setScreenSize(screen);
    for (const char* arrow : {"LeftArrow", "RightArrow"}) {
      const ScreenRect at = uiScreenRect(object(arrow), screen);
      for (const GameObject* o : scene().objects()) {
        const auto* sr = o->getComponent<SpriteRenderer>();
        if (!sr || sr->sprite.id() != "bg/menu" || !o->activeInHierarchy()) continue;
        ++backdrops;
        const SpriteAsset& art = *sr->sprite.asset;
        const Bounds b = sr->bounds();
        const Vec2 tl = cam.worldToScreenPoint({b.center.x - b.extents().x, b.center.y + b.extents().y, 0});
        const Vec2 br = cam.worldToScreenPoint({b.center.x + b.extents().x, b.center.y - b.extents().y, 0});
        const float sx = (br.x - tl.x) / art.w, sy = (br.y - tl.y) / art.h;
        int hits = 0;
        for (int y = 0; y < art.h; ++y) {
          for (int x = 0; x < art.w; ++x) {
            const ScreenRect cell{tl.x + x * sx, tl.y + y * sy, sx, sy};
            if (!overlap(cell, at) && !inside(at, cell)) continue;
            const auto* px = static_cast<const Uint8*>(art.surface->pixels) + (art.y + y) * art.surface->pitch +
                             (art.x + x) * 4;
            if (px[3] < 128) continue;
            for (const auto& c : things) hits += px[0] == c[0] && px[1] == c[1] && px[2] == c[2];
          }
        }
        EXPECT_EQ(hits, 0) << int(screen.x) << "x" << int(screen.y) << ": " << arrow << " " << describe(at)
                           << " stands on the backdrop's blocks or coins (" << o->name() << ")";
      }
    }
  }
  engine->setScreenSize({1280, 720});
  EXPECT_GT(backdrops, 0) << "no backdrop found";
}

TEST_F(LayoutTest, EveryLevelPanelAndTheHudFitEveryWindowShape) {
  const auto scenes = testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()));
  ASSERT_FALSE(scenes.empty());
  startLevel(scenes.front().buildIndex, 0);
  seconds(1.0f);  // the start panel has faded; the level's name is up
  EXPECT_TRUE(object("StartText").activeInHierarchy());
  EXPECT_GE(checkLayout("level start", true), 6u);

  seconds(1.5f);  // the play controls are up
  ASSERT_TRUE(object("Controls").activeInHierarchy());
  // Every control that can be up during play, at once: the bonus panel open and all the
  // hidden ones under the play controls (swimming, powers). Checked before another frame
  // runs, as the hero would put away a power's button it does not hold.
  call(the<MenuInLevel>(), "bonusMenu");
  bringOut(object("Controls"));
  EXPECT_GE(checkLayout("play"), 10u);
  call(the<MenuInLevel>(), "bonusMenu");

  call(the<MenuInLevel>(), "menuOn");
  frames(1);
  EXPECT_GE(checkLayout("pause", true), 4u);
  // The question over the pause panel, with the widest count a level can hold.
  object("LeaveQuestion").getComponent<Text>()->setText(MenuInLevel::leaveQuestion(99999));
  object("LeaveAsk").setActive(true);
  frames(1);
  EXPECT_GE(checkLayout("leave question", true), 4u);
  call(the<MenuInLevel>(), "stayInLevel");
  call(the<SettingsMenu>(), "open");
  frames(1);
  EXPECT_GE(checkLayout("settings over pause", true), 30u);
  call(the<SettingsMenu>(), "close");
  call(the<MenuInLevel>(), "resumeL");

  keyDown(Key::G);
  frames(2);
  keyUp(Key::G);
  ASSERT_TRUE(object("EndPanel").activeInHierarchy());
  EXPECT_GE(checkLayout("level clear", true), 8u);

  startLevel(scenes.front().buildIndex, 0);
  seconds(2.5f);
  call(the<Player>(), "gameOver");
  seconds(1.0f);
  ASSERT_TRUE(object("GameOverPanel").activeInHierarchy());
  EXPECT_GE(checkLayout("game over", true), 4u);
}

TEST_F(LayoutTest, TheLastLevelsPanelClosesUpWhereNextWas) {
  const auto scenes = testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()));
  ASSERT_FALSE(scenes.empty());
  startLevel(scenes.back().buildIndex, LevelAddress::kLevelsPerScene - 1);
  seconds(2.5f);
  keyDown(Key::G);
  frames(2);
  auto& panel = the<LevelEndPanel>();
  ASSERT_TRUE(panel.gameObject().activeInHierarchy());
  ASSERT_TRUE(panel.finished());
  checkLayout("game finished", true);
  // The buttons left close up in the middle of the panel.
  for (Vec2 screen : kShapes) {
    ScreenRect box = uiScreenRect(panel.gameObject(), screen);
    ScreenRect menuBtn = uiScreenRect(object("EndMenuBtn"), screen), restart = uiScreenRect(object("EndRestartBtn"), screen);
    float middle = (menuBtn.x + restart.x + restart.w) * 0.5f;
    EXPECT_NEAR(middle, box.x + box.w * 0.5f, 1.0f) << screen.x << "x" << screen.y;
  }
}

// The chest panel's counts sit on each slot's face: inside its dark rim (1 of its 24 art pixels)
// and above its sand-coloured foot (its last 3), at every window shape.
TEST_F(LayoutTest, TheBonusPanelsCountsSitInsideTheirSlots) {
  const auto scenes = testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()));
  ASSERT_FALSE(scenes.empty());
  startLevel(scenes.front().buildIndex, 0);
  seconds(2.5f);
  call(the<MenuInLevel>(), "bonusMenu");
  frames(1);
  for (const char* slot : {"BonusBomb", "BonusPower", "BonusFire"}) {
    GameObject& count = object(std::string(slot) + "Count");
    ASSERT_TRUE(count.activeInHierarchy()) << slot;
    for (Vec2 screen : kShapes) {
      SCOPED_TRACE(std::string(slot) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
      const ScreenRect face = uiScreenRect(object(slot), screen), text = uiScreenRect(count, screen);
      const float px = face.w / 24;
      EXPECT_GE(text.x, face.x + px - kSlack);
      EXPECT_LE(text.x + text.w, face.x + face.w - px + kSlack);
      EXPECT_GE(text.y, face.y + px - kSlack);
      EXPECT_LE(text.y + text.h, face.y + face.h - 3 * px + kSlack);
    }
  }
}

// Screen rect of everything a world object and its children draw, at the engine's screen size.
ScreenRect drawnOnScreen(const GameObject& root, const Camera& cam) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  std::vector<const GameObject*> todo{&root};
  while (!todo.empty()) {
    const GameObject* o = todo.back();
    todo.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (const auto* sr = o->getComponent<SpriteRenderer>(); sr && sr->sprite.asset) {
      Bounds b = sr->bounds();
      Vec2 tl = cam.worldToScreenPoint({b.center.x - b.extents().x, b.center.y + b.extents().y, 0});
      Vec2 br = cam.worldToScreenPoint({b.center.x + b.extents().x, b.center.y - b.extents().y, 0});
      x0 = std::min(x0, tl.x), y0 = std::min(y0, tl.y), x1 = std::max(x1, br.x), y1 = std::max(y1, br.y);
    }
    for (const Transform* c : o->transform().children()) todo.push_back(&c->gameObject());
  }
  return x1 < x0 ? ScreenRect{} : ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

TEST_F(LayoutTest, TheWorldKeepsClearOfTheInterfaceInEveryLevel) {
  for (const auto& info : testing::levelScenesInBuild(std::string(bh::shippedAssetRoot()))) {
    for (int level = 0; level < LevelAddress::kLevelsPerScene; ++level) {
      SCOPED_TRACE(info.file + ", level " + std::to_string(level));
      startLevel(info.buildIndex, level);
      if (level >= int(the<LevelManager>().levels.size())) break;
      seconds(1.0f);  // the start panel has faded: the world shows around the level's name
      const Camera& cam = *object("Main Camera").getComponent<Camera>();
      GameObject* intro = the<LevelManager>().startTextPanel;
      ASSERT_TRUE(intro && intro->activeInHierarchy());
      for (Vec2 screen : kShapes) {
        engine->setScreenSize(screen);
        std::vector<Element> band;
        walk(*intro, screen, band);
        ASSERT_FALSE(band.empty());
        // Every level's own name and idea fit the title card unsqueezed, and read on a phone.
        for (const Element& e : band) {
          if (!e.text) continue;
          checkText("title card at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)), e, screen);
          if (screen == kPhone) {
            const float drawn = float(font.cellHeight() * font.scaleFor(e.text->fontSize * uiScaleFactor(*e.object, screen)));
            EXPECT_GE(drawn / kPhonePoint, kPhoneLabel) << "\"" << e.text->text << "\" reads too small on a phone";
          }
        }
        for (const GameObject* o : scene().objects()) {
          if (!o->getComponent<Coin>() || !o->activeInHierarchy()) continue;
          ScreenRect coin = drawnOnScreen(*o, cam);
          for (const Element& e : band)
            EXPECT_FALSE(overlap(coin, e.rect)) << screen.x << "x" << screen.y << ": the intro's " << name(e)
                                                << " hides a coin at " << describe(coin);
        }
      }
      engine->setScreenSize({1280, 720});

      // At the flag: the hero passes it and stops beside it, the camera on the hero, the end
      // panel up; the flag and its pole must not hide under the counters or a button.
      seconds(1.5f);
      const Flag* flag = nullptr;
      for (const GameObject* o : scene().objects())
        if (const auto* f = o->getComponent<Flag>(); f && o->activeInHierarchy()) flag = f;
      ASSERT_NE(flag, nullptr) << "no flag woke with the level";
      Vec3 at = flag->transform().position();
      auto& hero = the<Player>();
      // From just short of it, where the camera still follows (it stops at its right bound).
      float x = at.x - 2.0f;
      if (const auto* f = object("Main Camera").getComponent<CameraFollow>()) x = std::min(x, f->maxX - 0.5f);
      hero.transform().setPosition({x, at.y, 0});
      hero.immortal = true;  // walkers may pass the flag: this walk is about the picture, not them
      call(hero, "MR");
      seconds(1.0f);
      ASSERT_FALSE(hero.deadlyDamage);
      const GameObject* endPanel = the<LevelManager>().endPanel;
      ASSERT_TRUE(endPanel && endPanel->activeInHierarchy()) << "the hero did not reach the flag";
      const Transform* up = flag->transform().parent();
      const GameObject& pole = up ? up->gameObject() : flag->gameObject();
      const auto* follow = object("Main Camera").getComponent<CameraFollow>();
      for (Vec2 screen : kShapes) {
        engine->setScreenSize(screen);
        ScreenRect drawn = drawnOnScreen(pole, cam);
        EXPECT_TRUE(overlap(drawn, {0, 0, screen.x, screen.y})) << "the flag is out of sight";
        // On the way in the flag scrolls from the right edge to where it stops.
        ScreenRect sweep{drawn.x, drawn.y, screen.x - drawn.x, drawn.h};
        for (const Element& e : visibleElements(scene(), screen)) {
          // The end panel stands over the world on purpose; the counters and buttons must not.
          if (!(e.button || e.backing) || e.object == endPanel || ancestorOf(endPanel, e.object)) continue;
          EXPECT_FALSE(overlap(drawn, e.rect)) << screen.x << "x" << screen.y << ": the flag " << describe(drawn)
                                               << " stands under " << name(e) << " " << describe(e.rect);
          // Only where the camera holds the level's height: in the sea it rides with the hero
          // inside the level's band, and where the exit lies high in the band the pole's top
          // is above the view whatever its length.
          if (follow && !follow->water && e.rect.y + e.rect.h * 0.5f < screen.y * 0.5f) {
            EXPECT_FALSE(overlap(sweep, e.rect)) << screen.x << "x" << screen.y << ": the flag's top "
                                                 << describe(drawn) << " passes under " << name(e) << " "
                                                 << describe(e.rect) << " on its way in";
          }
        }
      }
      engine->setScreenSize({1280, 720});
    }
  }
}

}  // namespace
}  // namespace bh
