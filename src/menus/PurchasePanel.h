#pragma once
// The shop's one confirmation panel: shows the item on offer, buys it (the price from "coins",
// one more of the item's count, in one write) or closes. With too few coins the buy control
// looks unavailable, and pressing it says what is missing instead of buying.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class AudioSource;

class PurchasePanel : public Component {
  BH_COMPONENT(PurchasePanel)
 public:
  Text* info = nullptr;
  Image* sprite = nullptr;
  std::vector<GameObject*> btns;
  GameObject* panel = nullptr;
  std::vector<GameObject*> sprites;
  int price = 0;
  int purchaseID = 0;
  GameObject* btnCancel = nullptr;
  GameObject* btnBackToMenu = nullptr;
  Image* buyImage = nullptr;  // the buy control's picture, swapped for `noBuyLook` while out of reach
  Sprite buyLook;
  Sprite noBuyLook;
  Text* refusal = nullptr;          // says why a buy was refused; emptied when the offer changes
  AudioSource* buySound = nullptr;  // played on a purchase

  // "NEED 50 COINS, HAVE 12": short enough to read on an upright phone in one line
  static std::string refusalText(int price, int coins);
  bool affordable() const;

  void buy();
  void cancel();
  void setActive();
  void clearRefusal();

  void update() override;

 private:
  // Spends the price on one item; false (nothing stored) when it cannot be had.
  bool purchase();
};

}  // namespace bh
