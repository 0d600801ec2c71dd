#pragma once
// One item of the shop: pressed, it opens the purchase panel with its picture, question and
// price (one offer at a time); the buy control appears 0.35 s later.
#include <string>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class PurchasePanel;

class MenuShopBtns : public Component {
  BH_COMPONENT(MenuShopBtns)
 public:
  static constexpr float kControlsDelay = 0.35f;

  Sprite sprite;
  std::string textInfo;
  int price = 0;
  Image* panelsSprite = nullptr;
  PurchasePanel* purchasePanel = nullptr;
  GameObject* panel = nullptr;
  GameObject* buyBtn = nullptr;
  int purchaseID = 0;
  GameObject* btnBackToMenu = nullptr;
  Text* priceText = nullptr;  // the price under the item
  Text* countText = nullptr;  // how many of the item the player holds

  void click();
  void setActive();

  void start() override;
  void update() override;
};

}  // namespace bh
