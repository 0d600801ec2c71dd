#include "menus/MenuShopBtns.h"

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
      .state("textInfo", &MenuShopBtns::textInfo, "the question, \"buy bonus for: PRICE Coins ?\", made at start")
      .field("price", &MenuShopBtns::price, "price of one item, coins")
      .field("panelsSprite", &MenuShopBtns::panelsSprite, "the picture slot of the purchase panel")
      .field("purchasePanel", &MenuShopBtns::purchasePanel, "the shop's purchase panel")
      .field("panel", &MenuShopBtns::panel, "shown with the purchase panel (the purchase panel's own `panel`)")
      .field("buyBtn", &MenuShopBtns::buyBtn, "the buy control, shown 0.35 s after opening")
      .field("purchaseID", &MenuShopBtns::purchaseID, "the item: 0 bomb, 1 power-up, 2 fire")
      .field("btnBackToMenu", &MenuShopBtns::btnBackToMenu, "the shop's back control, hidden while the panel is open")
      .field("priceText", &MenuShopBtns::priceText, "label showing the price (optional)")
      .field("countText", &MenuShopBtns::countText, "label showing how many the player holds, \"x N\" (optional)")
      .op("click", &MenuShopBtns::click, "opens the purchase panel for this item, unless an offer is open")
      .op("setActive", &MenuShopBtns::setActive, "shows the buy control (scheduled by click)");
}
BH_REGISTER_COMPONENT(MenuShopBtns)

void MenuShopBtns::start() {
  textInfo = "buy bonus for: " + std::to_string(price) + " Coins ?";
  if (priceText) priceText->setText(std::to_string(price));
}

void MenuShopBtns::update() {
  const char* key = bonus::countKey(purchaseID);
  if (countText && key) countText->setText("x" + std::to_string(prefs().getInt(key)));
}

void MenuShopBtns::click() {
  if (!purchasePanel || purchasePanel->gameObject().activeSelf()) return;  // one offer at a time
  hide(btnBackToMenu);
  show(panel);
  show(&purchasePanel->gameObject());
  if (panelsSprite) panelsSprite->sprite = sprite;
  if (purchasePanel->info) purchasePanel->info->setText(textInfo);
  purchasePanel->purchaseID = purchaseID;
  purchasePanel->price = price;
  purchasePanel->invoke("setActive", kControlsDelay);
  invoke("setActive", kControlsDelay);
}

void MenuShopBtns::setActive() { show(buyBtn); }

}  // namespace bh
