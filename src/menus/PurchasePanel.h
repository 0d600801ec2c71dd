#pragma once
// The shop's one confirmation panel: shows the item on offer, buys it (the price from "coins",
// one more of the item's count, in one write) or closes.
#include <vector>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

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

  void buy();
  void cancel();
  void setActive();

 private:
  // Spends the price on one item; false (nothing stored) when it cannot be had.
  bool purchase();
};

}  // namespace bh
