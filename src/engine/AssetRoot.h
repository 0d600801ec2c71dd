#pragma once
// Where the shipped assets lie: the source tree's assets/ folder, fixed when the game is built.
// Only AssetRoot.cpp is compiled with that path: nothing else depends on where the checkout is.
namespace bh {
const char* shippedAssetRoot();
}  // namespace bh
