/*
 * Returns BRICKHOP_ASSET_DIR, a macro the build must define as a string.
 */
#include "engine/AssetRoot.h"

namespace bh {
const char* shippedAssetRoot() { return BRICKHOP_ASSET_DIR; }
}  // namespace bh
