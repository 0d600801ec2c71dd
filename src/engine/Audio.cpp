#include "engine/Audio.h"

namespace bh {

int NullAudio::allocateVoice() {
  voices_.emplace_back();
  return static_cast<int>(voices_.size()) - 1;
}

int NullAudio::play(const AudioClip& clip, float, bool loop, int voice) {
  if (!clip) return -1;
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) voice = allocateVoice();
  Voice& v = voices_[voice];
  v.clip = clip.id();
  v.started = now_;
  v.seconds = clip.asset->seconds;
  v.loop = loop;
  v.playing = true;
  plays_.push_back({v.clip, voice, loop, now_});
  return voice;
}

void NullAudio::stop(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

bool NullAudio::isPlaying(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
  const Voice& v = voices_[voice];
  return v.playing && (v.loop || now_ - v.started < v.seconds);
}

int NullAudio::playCount(const std::string& clip) const {
  int n = 0;
  for (const auto& p : plays_) n += p.clip == clip;
  return n;
}

}  // namespace bh
