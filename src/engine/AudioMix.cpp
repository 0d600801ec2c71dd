/*
 * Rebuilds offline what a logged series of plays adds up to and measures how far it overshoots.
 * Each clip is decoded once to mono samples, then each play adds its stretch into one float
 * buffer, which can pass the 16-bit limit without wrapping, and a last pass finds the peak and
 * counts the excess. A clip that fails to load adds silence, and the first error is reported.
 */
#include "engine/AudioMix.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/Assets.h"

namespace bh {

namespace {

// A clip as 16-bit mono samples at kMixRate; empty with `error` set when it cannot be read.
std::vector<int16_t> decode(const std::string& path, std::string* error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
    *error = "cannot read sound " + path + ": " + SDL_GetError();
    return {};
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kMixRate) < 0) {
    *error = "cannot convert sound " + path + ": " + SDL_GetError();
    SDL_FreeWAV(data);
    return {};
  }
  // SDL converts in place and may need len_mult times the input size on the way, so the buffer is
  // sized for that and not for the result.
  std::vector<Uint8> buf(static_cast<size_t>(bytes) * std::max(1, cvt.len_mult));
  std::copy(data, data + bytes, buf.begin());
  SDL_FreeWAV(data);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    *error = "cannot convert sound " + path + ": " + SDL_GetError();
    return {};
  }
  const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
  std::vector<int16_t> out(static_cast<size_t>(outBytes) / 2);
  std::copy_n(reinterpret_cast<const int16_t*>(buf.data()), out.size(), out.begin());
  return out;
}

}  // namespace

MixResult renderMix(const std::deque<NullAudio::PlayRecord>& plays, AssetStore& assets, double seconds,
                    float voiceGain) {
  MixResult r;
  const long total = std::max(0L, static_cast<long>(std::lround(seconds * kMixRate)));
  std::vector<float> sum(static_cast<size_t>(total), 0.0f);
  std::map<std::string, std::vector<int16_t>> clips;
  for (size_t i = 0; i < plays.size(); ++i) {
    const auto& p = plays[i];
    // A failed clip stays in the map as an empty vector, so later plays of it are skipped without
    // another read.
    auto [it, fresh] = clips.try_emplace(p.clip);
    if (fresh) {
      std::string error;
      const AudioClipAsset* a = assets.audioClip(p.clip, &error);
      if (a) it->second = decode(a->path, &error);
      if (!error.empty() && r.error.empty()) r.error = error;
    }
    const std::vector<int16_t>& s = it->second;
    if (s.empty()) continue;
    long from = static_cast<long>(std::lround(p.at * kMixRate));
    long to = total;
    // The log runs oldest first, so the first later entry on the same voice is the one that cuts
    // this play off, even a loop.
    for (size_t j = i + 1; j < plays.size(); ++j)
      if (plays[j].voice == p.voice) {
        to = std::min(to, static_cast<long>(std::lround(plays[j].at * kMixRate)));
        break;
      }
    if (!p.loop) to = std::min(to, from + static_cast<long>(s.size()));
    // The mixer's channel volume has 128 steps.
    const float volume = std::round(std::clamp(p.volume * voiceGain, 0.0f, 1.0f) * 128) / 128;
    // A play starting at -100 enters at its sample 100, and the modulo wraps loops. Volume 0.5 at
    // gain 0.4 makes 25.6 steps, rounded to 26/128.
    for (long t = std::max(0L, from); t < to; ++t) sum[t] += s[(t - from) % s.size()] * volume;
  }
  for (float v : sum) {
    const float a = std::fabs(v);
    if (a > 32767) ++r.clipped;
    r.peak = std::max(r.peak, a / 32767);
  }
  r.samples = total;
  return r;
}

}  // namespace bh
