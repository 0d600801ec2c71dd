#pragma once
// One item of the shop: pressed, it opens the purchase panel with its picture, question and
// price (one offer at a time); the buy control appears 0.35 s later. When the held count grows
// its label swells and settles back, so a purchase is seen on the shelf.
#include <string>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class PurchasePanel;

class MenuShopBtns : public Component {
  BH_COMPONENT(MenuShopBtns)
 public:
  static constexpr float kControlsDelay = 0.35f;
  static constexpr float kPopTime = 0.5f;   // the count's swell after a purchase, s
  static constexpr float kPopScale = 0.6f;  // how much larger it starts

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

 private:
  int shownCount_ = -1;  // the count on the label; -1 before the first frame
  float pop_ = 0;        // time left of the count's swell, s
};

}  // namespace bh
