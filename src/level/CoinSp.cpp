#include "level/CoinSp.h"

namespace bh {

void CoinSp::describe(ClassBuilder<CoinSp>& c) { c.field("coin", &CoinSp::coin).op("spawn", &CoinSp::spawn); }
BH_REGISTER_COMPONENT(CoinSp)

void CoinSp::spawn() {
  instantiate(coin, transform().position());
  destroy(&gameObject());
}

}  // namespace bh
