#pragma once
// What the scene drawer's files share: colour channels as SDL takes them, texture tints, and the
// test for a turn small enough to draw as an unturned copy.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace bh::draw {

inline Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline void tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, channel(c.a));
}

inline bool nearlyUpright(float angle) {
  float m = std::fmod(std::fabs(angle), 360.0f);
  return m < 0.01f || m > 359.99f;
}

}  // namespace bh::draw
