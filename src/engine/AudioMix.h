#pragma once
// How the voices add up. Every clip is authored near full scale, so a few played at once would
// sum past what a sample holds and clip (heard as crackle when coins, a jump and a brick land
// together over the music). Each voice is therefore mixed at kVoiceGain of its heard volume:
// the device applies it, and renderMix applies the same rule offline so a test can count the
// clipped samples of a busy scene without a sound device.
#include <deque>
#include <string>

#include "engine/Audio.h"

namespace bh {

class AssetStore;

inline constexpr float kVoiceGain = 0.4f;

struct MixResult {
  long samples = 0;  // rendered (mono, kMixRate a second)
  long clipped = 0;  // samples whose sum left the 16-bit range
  float peak = 0;    // the largest sum, in full scales (1 = the 16-bit limit)
  std::string error; // a clip that could not be read ("" when none)
};
inline constexpr int kMixRate = 44100;

// Renders `seconds` of the plays (as NullAudio logged them) the way the mixer adds its channels:
// each play from its start, at its heard volume times `voiceGain`, until its clip ends (a loop:
// never), or a later play takes over its voice.
MixResult renderMix(const std::deque<NullAudio::PlayRecord>& plays, AssetStore& assets, double seconds,
                    float voiceGain = kVoiceGain);

}  // namespace bh
