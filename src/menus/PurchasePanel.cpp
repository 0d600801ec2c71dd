/*
 * Sells one unit of the item on offer against the saved "coins". A press on buy goes through
 * `affordable`, then `purchase`, which does the storing, and then `cancel`, which closes the
 * panel. Meanwhile `update` reads the coins again in each frame, so the buy picture follows the
 * balance. All of these work from `price` and `purchaseID`, so both must describe the offer before
 * `buy` runs.
 */
#include "menus/PurchasePanel.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "game/BonusItems.h"
#include "game/Visibility.h"

namespace bh {

void PurchasePanel::describe(ClassBuilder<PurchasePanel>& c) {
  c.summary("The shop's confirmation panel: buy spends `price` coins on one more of item `purchaseID` (refused, "
            "panel open, with too few coins); cancel closes it.")
      .field("info", &PurchasePanel::info, "label showing the question of the item on offer")
      .field("sprite", &PurchasePanel::sprite, "the panel's image")
      .field("btns", &PurchasePanel::btns, "the buy controls; hidden when the panel closes")
      .field("panel", &PurchasePanel::panel, "shown with the purchase panel, hidden when it closes")
      .field("sprites", &PurchasePanel::sprites, "decorations shown 0.35 s after opening, hidden on closing")
      .field("price", &PurchasePanel::price, "price of the item on offer (set by the item's click)")
      .field("purchaseID", &PurchasePanel::purchaseID, "purchase id of the item on offer: 0 bomb, 1 power-up, 2 fire")
      .field("btnCancel", &PurchasePanel::btnCancel, "the cancel control, shown 0.35 s after opening")
      .field("btnBackToMenu", &PurchasePanel::btnBackToMenu, "the shop's back control, shown again on closing")
      .field("buyImage", &PurchasePanel::buyImage, "picture of the buy control, showing whether the item is in reach (optional)")
      .field("buyLook", &PurchasePanel::buyLook, "the buy control's look while the coins cover the price")
      .field("noBuyLook", &PurchasePanel::noBuyLook, "the buy control's look while the coins fall short")
      .field("refusal", &PurchasePanel::refusal, "label saying why a buy was refused (optional)")
      .field("buySound", &PurchasePanel::buySound, "played when an item is bought (optional)")
      .op("buy", &PurchasePanel::buy, "buys one item if \"coins\" is at least `price`, then closes the panel; "
                                     "with too few coins it says how many are needed and held")
      .op("cancel", &PurchasePanel::cancel, "closes the panel")
      .op("setActive", &PurchasePanel::setActive, "shows the decorations and the cancel control (scheduled)");
}
BH_REGISTER_COMPONENT(PurchasePanel)

bool PurchasePanel::purchase() {
  // A null key means that no item has this id. The condition below tests for it first, so a null
  // key is not used to read a count.
  const char* key = bonus::countKey(purchaseID);
  Prefs& store = prefs();
  const int coins = store.getInt("coins");
  // An offer that names no item, or a count that cannot grow, takes no coins.
  if (!key || coins < price || !bonus::canAddOne(store.getInt(key))) {
    if (!key) log().write("no bonus item " + std::to_string(purchaseID));
    return false;
  }
  auto saving = store.batch();  // the coins and the count land together or not at all
  // Works from the balance read above: 60 coins and a price of 50 store 10. The batch stays open
  // until the function returns, so both writes fall inside it.
  store.setInt("coins", coins - price);
  store.setInt(key, store.getInt(key) + 1);
  return true;
}

std::string PurchasePanel::refusalText(int price, int coins) {
  return "NEED " + std::to_string(price) + " COINS, HAVE " + std::to_string(coins);
}

// Holding exactly the price is enough: 50 coins buy an item that costs 50.
bool PurchasePanel::affordable() const { return prefs().getInt("coins") >= price; }

void PurchasePanel::clearRefusal() {
  if (refusal) refusal->setText("");
}

void PurchasePanel::update() {
  if (buyImage) {
    const Sprite& look = affordable() ? buyLook : noBuyLook;
    // A look without an asset leaves the picture as it is instead of blanking it.
    if (look.asset) buyImage->sprite = look;
  }
}

void PurchasePanel::buy() {
  // Tested ahead of `purchase` so that a lack of coins gets its own message. A false from
  // `purchase` after this point means an unknown item or a count that cannot grow; the panel then
  // stays open and the refusal label keeps its text.
  if (!affordable()) {
    if (refusal) refusal->setText(refusalText(price, prefs().getInt("coins")));
  } else if (purchase()) {
    if (buySound) buySound->play();
    cancel();
    for (GameObject* b : btns)
      if (b && b->activeSelf()) log().write("+1 " + b->name());
  }
  for (GameObject* b : btns)
    if (b && b->activeSelf()) log().write(b->name());
}

// Serves both the cancel control and a completed purchase. It empties the refusal text as well, so
// a message from an earlier press does not greet the next offer, and it brings back the shop's
// back control as the way out.
void PurchasePanel::cancel() {
  clearRefusal();
  hide(panel);
  hide(&gameObject());
  for (GameObject* s : sprites) hide(s);
  for (GameObject* b : btns) hide(b);
  hide(btnCancel);
  show(btnBackToMenu);
}

// Brings up only part of what `cancel` hides: `panel`, `btns` and the panel's own object are not
// shown here.
void PurchasePanel::setActive() {
  for (GameObject* s : sprites) show(s);
  show(btnCancel);
}

}  // namespace bh
