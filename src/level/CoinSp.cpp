/*
 * Swaps a placeholder for a real coin at the same position, or removes it with no coin at all.
 */
#include "level/CoinSp.h"

#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

void CoinSp::describe(ClassBuilder<CoinSp>& c) {
  c.summary("A coin placeholder in a level zone's content: becomes a live coin when the zone is entered.")
      .field("coin", &CoinSp::coin, "template of the coin it becomes")
      .op("spawn", &CoinSp::spawn, "creates the coin here and removes the placeholder");
}
BH_REGISTER_COMPONENT(CoinSp)

void CoinSp::spawn() {
  // Keeps a placeholder already taken away from still producing a coin.
  if (takenAway_) return;
  instantiate(coin, transform().position());
  destroy(&gameObject());
}

void CoinSp::takeAway() {
  takenAway_ = true;
  destroy(&gameObject());
}

}  // namespace bh
