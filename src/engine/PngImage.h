// A fast path for the images the game ships: 8-bit RGBA, not interlaced (what tools/asset_lib
// writes). A level uses a couple of hundred small ones, and the image library's set-up for each
// cost more than its pixels.
#pragma once

#include <string>

struct SDL_Surface;

namespace bh {

// The picture in `bytes` (a whole PNG file) as an RGBA32 surface, or nullptr for anything this
// path does not read (another pixel format, interlacing, a damaged file): the caller then reads
// it with the image library, which also names what is wrong with a damaged one.
SDL_Surface* decodeRgbaPng(const std::string& bytes);

}  // namespace bh
