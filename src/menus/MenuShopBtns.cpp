/*
 * Puts one shop item on offer in a purchase panel and keeps that item's price and held-count
 * labels. The question built in start is what click later hands to the panel, together with
 * picture, id and price. Meanwhile update reads the saved count each frame, so a purchase shows up
 * without the panel having to report it.
 */
#include "menus/MenuShopBtns.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "game/BonusItems.h"
#include "game/Visibility.h"
#include "menus/PurchasePanel.h"

namespace bh {

void MenuShopBtns::describe(ClassBuilder<MenuShopBtns>& c) {
  c.summary("One item of the shop: pressed, it opens the purchase panel with its picture, question and price "
            "(one offer at a time); the buy control appears 0.35 s later.")
      .field("sprite", &MenuShopBtns::sprite, "picture of the item, shown in the purchase panel")
      .state("textInfo", &MenuShopBtns::textInfo, "the question, \"BUY ONE FOR PRICE COINS?\", made at start")
      .field("price", &MenuShopBtns::price, "price of one item, coins")
      .field("panelsSprite", &MenuShopBtns::panelsSprite, "the picture slot of the purchase panel")
      .field("purchasePanel", &MenuShopBtns::purchasePanel, "the shop's purchase panel")
      .field("panel", &MenuShopBtns::panel, "shown with the purchase panel (the purchase panel's own `panel`)")
      .field("buyBtn", &MenuShopBtns::buyBtn, "the buy control, shown 0.35 s after opening")
      .field("purchaseID", &MenuShopBtns::purchaseID, "the item: 0 bomb, 1 power-up, 2 fire")
      .field("btnBackToMenu", &MenuShopBtns::btnBackToMenu, "the shop's back control, hidden while the panel is open")
      .field("priceText", &MenuShopBtns::priceText, "label showing the price (optional)")
      .field("countText", &MenuShopBtns::countText, "label showing how many the player holds, \"x N\" (optional)")
      .state("shownCount", &MenuShopBtns::shownCount_, "the count on the label (-1 before the first frame)")
      .state("pop", &MenuShopBtns::pop_, "time left of the count label's swell after the count grew, s")
      .op("click", &MenuShopBtns::click, "opens the purchase panel for this item, unless an offer is open")
      .op("setActive", &MenuShopBtns::setActive, "shows the buy control (scheduled by click)");
}
BH_REGISTER_COMPONENT(MenuShopBtns)

void MenuShopBtns::start() {
  // Built once: a price of 50 gives "BUY ONE FOR 50 COINS?". Changing the price after start would
  // alter what click passes to the panel, but not this question or the label.
  textInfo = "BUY ONE FOR " + std::to_string(price) + " COINS?";
  if (priceText) priceText->setText(std::to_string(price));
}

void MenuShopBtns::update() {
  const char* key = bonus::countKey(purchaseID);
  if (!countText || !key) return;
  const int count = prefs().getInt(key);
  // The initial -1 keeps the first reading from counting as growth: a player arriving with 3 sees
  // no swell, and one going from 3 to 4 does.
  if (shownCount_ >= 0 && count > shownCount_) pop_ = kPopTime;
  shownCount_ = count;
  countText->setText("x" + std::to_string(count));
  // Unscaled time keeps the swell running whatever the time scale; the clamp lets it end at
  // exactly normal size.
  pop_ = std::max(0.0f, pop_ - time().unscaledDeltaTime());
  // Shrinks linearly with the time left: 0.5 s gives 1.6, 0.25 s gives 1.3, 0 gives 1.
  const float grow = 1 + kPopScale * pop_ / kPopTime;
  countText->transform().setLocalScale({grow, grow, 1});
}

void MenuShopBtns::click() {
  // The panel's own active state marks an open offer, so no separate flag is kept.
  if (!purchasePanel || purchasePanel->gameObject().activeSelf()) return;  // one offer at a time
  hide(btnBackToMenu);
  show(panel);
  show(&purchasePanel->gameObject());
  if (panelsSprite) panelsSprite->sprite = sprite;
  if (purchasePanel->info) purchasePanel->info->setText(textInfo);
  purchasePanel->clearRefusal();
  purchasePanel->purchaseID = purchaseID;
  purchasePanel->price = price;
  // Two timers share a name but not a target: this one calls the panel's setActive, the next this
  // item's, which shows the buy control.
  purchasePanel->invoke("setActive", kControlsDelay);
  invoke("setActive", kControlsDelay);
}

void MenuShopBtns::setActive() { show(buyBtn); }

}  // namespace bh
