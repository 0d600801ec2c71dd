#pragma once
// Where the shipped assets lie: the source tree's assets/ folder, fixed when the game is built.
// Only AssetRoot.cpp is compiled with that path, so every other object is the same in any
// checkout (a compiler cache shared by several clones then serves them all).
namespace bh {
const char* shippedAssetRoot();
}  // namespace bh
