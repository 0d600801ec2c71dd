#pragma once
// A coin placeholder that becomes a live coin when its level zone is entered.
#include "engine/Component.h"

namespace bh {

class CoinSp : public Component {
  BH_COMPONENT(CoinSp)
 public:
  const Template* coin = nullptr;

  void spawn();
  // Removes it without a coin, even if its zone wakes it before the removal lands (the way
  // behind a checkpoint on a retry from it).
  void takeAway();

 private:
  bool takenAway_ = false;
};

}  // namespace bh
