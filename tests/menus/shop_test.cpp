// The shop and the bonus items: the purchase rules on the shipped menu's purchase panel (one
// write per purchase), the covered move in and out, and the in-level bonus panel of a shipped
// level scene spending items at the hero.
#include <climits>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "support/MenuSupport.h"
#include "menus/BonusLevelSc.h"
#include "menus/MenuManager.h"
#include "menus/MenuShop.h"
#include "menus/MenuShopBtns.h"
#include "menus/PurchasePanel.h"
#include "player/Player.h"

namespace bh {
namespace {

using menutest::RecordingPrefs;

// The shipped menu, on a store that remembers which keys went to disk together.
struct ShopTest : testing::GameTest {
  // One inner list per write to the store, holding the keys of that write in order. The prefs
  // object fills it through a pointer, so a test can tell one joint write from two separate ones.
  std::vector<std::vector<std::string>> transactions;

  ShopTest() {
    EngineConfig cfg;
    cfg.quietLog = true;
    auto prefs = std::make_unique<RecordingPrefs>();
    // Hooked up before the move on the next line, which hands the store to the config and leaves
    // this pointer empty.
    prefs->transactions = &transactions;
    cfg.prefs = std::move(prefs);
    engine = std::make_unique<Engine>(std::move(cfg));
    engine->log().beginCapture();
    std::string err;
    EXPECT_TRUE(engine->loadBuildList(&err)) << err;
  }
  // A failed ASSERT returns only from this helper, not from the test that called it. GoogleTest's
  // fatal asserts also need a void function, so the helper can't return a value.
  void openMenu() {
    std::string err;
    ASSERT_TRUE(engine->loadScene(0, &err)) << err;
    frames(2);
  }
  // The named object must carry a T: a miss is reported, but the dereference still follows.
  template <class T>
  T& component(const std::string& name) {
    auto* c = object(name).getComponent<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
};

TEST_F(ShopTest, PurchaseRules) {
  // The id indexes keys below and also picks the shelf item, so both must keep the same order: 0
  // bomb, 1 power, 2 fire.
  struct Case {
    const char* what;
    int coins, count, price, id;
    int coinsAfter, countAfter;
    bool bought;
    const char* refusal;  // what the panel says after the press
  };
  // The price limit is inclusive: 30 coins at price 30 buy and leave 0, while 39 at price 40 are
  // refused and stay 39. In the INT_MAX row the coins suffice, yet nothing is taken, since one
  // more would overflow the count; that refusal has no text.
  const Case cases[] = {
      {"plenty", 120, 0, 50, 0, 70, 1, true, ""},
      {"exactly the price", 30, 4, 30, 1, 0, 5, true, ""},
      {"one coin short", 39, 0, 40, 2, 39, 0, false, "NEED 40 COINS, HAVE 39"},
      {"no coins", 0, 2, 30, 1, 0, 2, false, "NEED 30 COINS, HAVE 0"},
      {"a count that cannot grow", 500, INT_MAX, 40, 2, 500, INT_MAX, false, ""},
  };
  const char* keys[] = {"BonusB-l", "BonusS-l", "BonusF-l"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs().setInt("coins", c.coins);
    prefs().setInt(keys[c.id], c.count);
    openMenu();
    auto& item = component<MenuShopBtns>(c.id == 0 ? "ShopItemBomb" : c.id == 1 ? "ShopItemPower" : "ShopItemFire");
    item.price = c.price;  // as authored for another shop
    // Run by hand after the price is changed, because the frames in openMenu have already passed
    // with the authored one.
    item.start();
    call(item, "click");
    seconds(0.4f);
    // Out of reach, the buy control says so before it is pressed.
    EXPECT_EQ(object("BuyBtn").getComponent<Image>()->sprite.id(),
              c.coins >= c.price ? "ui/btn_wide" : "ui/btn_wide_off");
    // Drops the writes made by the setup above, so the list holds only what the press causes.
    transactions.clear();
    ASSERT_TRUE(pressButton(scene(), "BuyBtn", true));
    pressButton(scene(), "BuyBtn", false);
    frames(1);
    EXPECT_EQ(object("PurchaseRefusal").getComponent<Text>()->text, c.refusal);
    EXPECT_EQ(prefs().getInt("coins"), c.coinsAfter);
    EXPECT_EQ(prefs().getInt(keys[c.id]), c.countAfter);
    EXPECT_EQ(object("OfferPanel").activeSelf(), !c.bought) << "a refused purchase keeps the offer open";
    EXPECT_EQ(object("Back3").activeSelf(), c.bought);
    if (c.bought) {
      ASSERT_EQ(transactions.size(), 1u) << "the coins and the count go to disk in one transaction";
      // The comparison is ordered: coins first, then the item's count.
      EXPECT_EQ(transactions[0], (std::vector<std::string>{"coins", keys[c.id]}));
    } else {
      EXPECT_TRUE(transactions.empty());
    }
    for (const char* other : keys) {
      // Comparing addresses is enough here, as both pointers come from the keys array.
      if (other != keys[c.id]) {
        EXPECT_EQ(prefs().getInt(other), 0);
      }
    }
    // Without this the next row would fail its check that the other counts are 0: the first row
    // leaves one bomb behind.
    prefs().deleteAll();
  }
}

// With 45 coins the bomb at 50 is refused and the fire item at 40 is bought, leaving 5, so one
// balance covers both outcomes.
TEST_F(ShopTest, ARefusalClearsWithTheNextOfferAndAPurchaseSwellsTheCount) {
  prefs().setInt("coins", 45);
  openMenu();
  call(the<MenuManager>(), "ShopMenu");  // the shelf's counts live on the shown page
  call(component<MenuShopBtns>("ShopItemBomb"), "click");  // 50 coins
  seconds(0.4f);
  call(component<PurchasePanel>("OfferPanel"), "buy");
  // Kept as a reference, so the later check reads the live text after cancel rather than a copy.
  const Text& refusal = *object("PurchaseRefusal").getComponent<Text>();
  EXPECT_EQ(refusal.text, "NEED 50 COINS, HAVE 45");
  call(component<PurchasePanel>("OfferPanel"), "cancel");
  EXPECT_EQ(refusal.text, "");
  call(component<MenuShopBtns>("ShopItemFire"), "click");  // 40 coins
  seconds(0.4f);

  const GameObject& count = object("ShopCountFire");
  EXPECT_FLOAT_EQ(count.transform().localScale().x, 1.0f);
  call(component<PurchasePanel>("OfferPanel"), "buy");
  frames(1);
  EXPECT_EQ(prefs().getInt("coins"), 5);
  EXPECT_EQ(count.getComponent<Text>()->text, "x1");
  EXPECT_EQ(audio().playCount("coin"), 1) << "the purchase is heard; the refusals were not";
  EXPECT_GT(count.transform().localScale().x, 1.3f) << "the count swells as it grows";
  // Waits 0.1 s past the swell's own duration, so the scale is back at exactly 1.
  seconds(MenuShopBtns::kPopTime + 0.1f);
  EXPECT_FLOAT_EQ(count.transform().localScale().x, 1.0f) << "and settles back";
}

TEST_F(ShopTest, AnOfferForNoItemTakesNoCoins) {
  prefs().setInt("coins", 100);
  openMenu();
  auto& offer = component<PurchasePanel>("OfferPanel");
  // The panel is opened directly and its fields set by hand, because no shelf item offers id 3.
  // With 100 coins against a price of 10, a shortage can't be what stops the purchase.
  object("OfferPanel").setActive(true);
  offer.price = 10;
  offer.purchaseID = 3;
  call(offer, "buy");
  EXPECT_EQ(prefs().getInt("coins"), 100);
  EXPECT_TRUE(engine->log().contains("no bonus item 3"));
}

TEST_F(ShopTest, MovesAreCoveredAndTakenOneAtATime) {
  openMenu();
  auto& shop = *scene().findObjectOfType<MenuShop>();
  Camera* camera = mainCamera(scene());
  call(shop, "enterTheStore");
  EXPECT_TRUE(object("ShopCover").activeSelf());
  seconds(0.2f);
  call(shop, "exitTheStore");  // ignored: the move in is still running
  // Now 0.45 s into the move in: the page is already switched and the camera moved. By 0.85 s the
  // cover is gone too.
  seconds(0.25f);
  EXPECT_TRUE(object("ShopMenu").activeSelf());
  EXPECT_EQ(camera->transform().position().x, shop.pos2.x);
  seconds(0.4f);
  EXPECT_FALSE(object("ShopCover").activeSelf());
  EXPECT_TRUE(object("ShopMenu").activeSelf()) << "the exit pressed during the move in was dropped";

  // Escape goes out through the same covered move; an open offer closes first.
  call(component<MenuShopBtns>("ShopItemFire"), "click");
  keyDown(Key::Escape);
  frames(1);
  keyUp(Key::Escape);
  // A frame with the key up separates the two presses, so the second counts as a new one.
  frames(1);
  EXPECT_FALSE(object("OfferPanel").activeSelf());
  EXPECT_TRUE(object("ShopMenu").activeSelf());
  keyDown(Key::Escape);
  frames(1);
  keyUp(Key::Escape);
  EXPECT_TRUE(object("ShopCover").activeSelf());
  seconds(0.9f);
  EXPECT_TRUE(object("MenuBtns").activeSelf());
  EXPECT_FALSE(object("ShopMenu").activeSelf());
  EXPECT_EQ(camera->transform().position().x, shop.pos1.x);
}

// ---------------------------------------------------------------- the in-level bonus panel

struct BonusPanelTest : ShopTest {
  // Both pointers are null until startLevel finds them in the loaded scene, which owns the
  // objects.
  Player* hero = nullptr;
  BonusLevelSc* panel = nullptr;

  // The counts are stored before the scene loads, because a running level's labels don't follow
  // later changes to the store.
  void startLevel(int bombs, int powerUps, int fires) {
    prefs().setInt("BonusB-l", bombs);
    prefs().setInt("BonusS-l", powerUps);
    prefs().setInt("BonusF-l", fires);
    prefs().setInt("sceneLvl", 1);
    std::string err;
    ASSERT_TRUE(engine->loadScene(1, &err)) << err;
    frames(2);
    hero = scene().findObjectOfType<Player>();
    panel = scene().findObjectOfType<BonusLevelSc>();
    ASSERT_TRUE(hero && panel);
  }
  std::string label(const std::string& name) { return component<Text>(name).text; }
  Color tint(const std::string& name) { return component<Image>(name).color; }
  // Counts live objects with exactly this name; those marked destroyed but still listed by the
  // scene are left out.
  int count(const char* type) {
    int n = 0;
    for (GameObject* o : scene().objects())
      if (o->name() == type && !o->isDestroyed()) ++n;
    return n;
  }
};

TEST_F(BonusPanelTest, TheChestButtonOpensThePanelWithTheCounts) {
  startLevel(2, 0, 7);
  EXPECT_EQ(label("BonusBombCount"), "2");
  EXPECT_EQ(label("BonusPowerCount"), "0");
  EXPECT_EQ(label("BonusFireCount"), "7");
  EXPECT_FALSE(object("BonusPanel").activeInHierarchy());
  ASSERT_TRUE(pressButton(scene(), "BonusBtn", true));
  pressButton(scene(), "BonusBtn", false);
  frames(1);
  EXPECT_TRUE(object("BonusPanel").activeInHierarchy());
  EXPECT_EQ(tint("BonusBomb"), panel->C);
  EXPECT_EQ(tint("BonusPower"), panel->nullC);

  // A purchase elsewhere cannot reach a running level's labels; the next use shows the count.
  prefs().setInt("BonusF-l", 9);
  frames(1);
  EXPECT_EQ(label("BonusFireCount"), "7");
  ASSERT_TRUE(pressButton(scene(), "BonusFire", true));
  pressButton(scene(), "BonusFire", false);
  // The use starts from the stored 9, not the shown 7, so the label becomes 8 rather than 6.
  EXPECT_EQ(label("BonusFireCount"), "8");
}

TEST_F(BonusPanelTest, TheBombWaitsUntilTheBombPowerIsGone) {
  startLevel(1, 0, 0);
  // While the hero holds this power the bomb is neither spent nor made, and its button keeps the
  // normal tint.
  hero->powers.boombPower = true;
  call(*panel, "bonus_b");
  frames(1);
  EXPECT_EQ(prefs().getInt("BonusB-l"), 1);
  EXPECT_EQ(count("BombPickup"), 0);
  EXPECT_EQ(tint("BonusBomb"), panel->C);

  hero->powers.boombPower = false;
  // Taken before the call, to compare with the place where the pickup appears.
  const Vec3 at = hero->transform().position();
  call(*panel, "bonus_b");
  EXPECT_EQ(prefs().getInt("BonusB-l"), 0);
  EXPECT_EQ(label("BonusBombCount"), "0");
  GameObject* pickup = scene().find("BombPickup");
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->transform().position(), at) << "made at the hero";
  frames(1);
  EXPECT_EQ(tint("BonusBomb"), panel->nullC) << "dim from the next frame";
  // The count and label change within the call, the tint a frame later, and the power only once
  // the hero has collected the pickup.
  frames(2);
  EXPECT_TRUE(hero->powers.boombPower);

  call(*panel, "bonus_b");  // none left
  frames(1);
  EXPECT_EQ(prefs().getInt("BonusB-l"), 0);
  // Also shows that the first pickup is gone once collected.
  EXPECT_EQ(count("BombPickup"), 0);
}

TEST_F(BonusPanelTest, ThePowerUpIsRefusedWhilePoweredOrBlinkingAndFireNever) {
  startLevel(0, 3, 1);
  struct Case {
    bool powered, blinking;
    bool given;
  };
  // Either state alone refuses the item, so the stored count runs 3, 3, 2 over the three rows.
  for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
    SCOPED_TRACE(std::string(c.powered ? "powered" : "") + (c.blinking ? "blinking" : ""));
    hero->powers.unlimitedPower = c.powered;
    hero->unkillable = c.blinking;
    const int before = prefs().getInt("BonusS-l");
    call(*panel, "bonus_s");
    EXPECT_EQ(prefs().getInt("BonusS-l"), before - (c.given ? 1 : 0));
    // Checked before any frame runs, while a berry just made at the hero can't have been collected
    // yet.
    EXPECT_EQ(count("PowerBerry"), c.given ? 1 : 0);
    hero->unkillable = false;
    frames(3);
  }
  // Both powers are on, yet the fire item is still spent, from 1 to 0, and one flower is made.
  hero->powers.unlimitedPower = true;
  hero->powers.firePower = true;
  call(*panel, "bonus_f");
  EXPECT_EQ(prefs().getInt("BonusF-l"), 0);
  EXPECT_EQ(count("FireFlower"), 1);
}

}  // namespace
}  // namespace bh
