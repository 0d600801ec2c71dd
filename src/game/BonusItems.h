#pragma once
// The three bonus items bought in the shop and spent in a level, by purchase id: each one's
// saved count. The same id picks the shop's offer, the saved key and the level's pickup.
#include <array>
#include <climits>

namespace bh::bonus {

inline constexpr int kBomb = 0;     // the bomb power
inline constexpr int kPowerUp = 1;  // the powered form
inline constexpr int kFire = 2;     // the fire power
inline constexpr int kKinds = 3;

inline constexpr std::array<const char*, kKinds> kCountKeys = {"BonusB-l", "BonusS-l", "BonusF-l"};

// The saved key of an item's count, or null for an id that names no item.
inline const char* countKey(int purchaseId) {
  return purchaseId >= 0 && purchaseId < kKinds ? kCountKeys[purchaseId] : nullptr;
}

// A count can still grow by one without leaving the int range.
inline bool canAddOne(int count) { return count < INT_MAX; }

}  // namespace bh::bonus
