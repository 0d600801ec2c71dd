#pragma once
// A coin placeholder that becomes a live coin when its level zone is entered.
#include "engine/Component.h"

namespace bh {

class CoinSp : public Component {
  BH_COMPONENT(CoinSp)
 public:
  const Template* coin = nullptr;

  void spawn();
};

}  // namespace bh
