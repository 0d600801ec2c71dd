/*
 * Keeps the voice bookkeeping of a device that makes no sound, plus the base class's volume and
 * play-count rules. A play picks a voice, stamps it with the clock from the last update, then logs
 * and counts it; whether it still sounds is worked out later from that stamp. Voice numbers are
 * indexes into a list that never shrinks, so they stay valid.
 */
#include "engine/Audio.h"

namespace bh {

// Voices are reused as a mixer reuses its channels: scenes come and go, and a headless run
// of hours must not grow a voice per effect ever played.
int NullAudio::freeVoice(bool reserve) {
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    // A reserved voice is passed over even when silent, because its audio source still holds the
    // number.
    if (!v.reserved && !busy(v)) {
      v = Voice();
      v.reserved = reserve;
      return static_cast<int>(i);
    }
  }
  voices_.emplace_back();
  voices_.back().reserved = reserve;
  return static_cast<int>(voices_.size()) - 1;
}

int NullAudio::allocateVoice() { return freeVoice(true); }

void NullAudio::releaseVoice(int voice) {
  // Resetting the voice also clears its reservation, so freeVoice can give it out again.
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice] = Voice();
}

void AudioDevice::setGroupVolumes(float music, float effects) {
  auto clamp01 = [](float v) { return v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; };  // NaN: silent
  musicVolume_ = clamp01(music);
  effectsVolume_ = clamp01(effects);
  // Both volumes are stored before the hook runs, so an override reads the new pair.
  groupVolumesChanged();
}

float AudioDevice::heardVolume(float volume, const std::string& clipId) const {
  const bool music = clipId.rfind("music/", 0) == 0;
  return volume * (music ? musicVolume_ : effectsVolume_);
}

void NullAudio::setVolume(int voice, float volume) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].volume = volume;
}

float NullAudio::voiceVolume(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0;
  return heardVolume(voices_[voice].volume, voices_[voice].clip);
}

int NullAudio::play(const AudioClip& clip, float volume, bool loop, int voice) {
  if (!clip) return -1;
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) voice = freeVoice(false);
  Voice& v = voices_[voice];
  v.clip = clip.id();
  v.started = now_;
  v.seconds = clip.asset->seconds;
  v.loop = loop;
  v.playing = true;
  v.volume = volume;
  plays_.push_back({v.clip, voice, loop, now_, heardVolume(volume, v.clip)});
  // The log drops its oldest entry past kPlayLog; the count kept by notePlayed is not reduced.
  if (plays_.size() > kPlayLog) plays_.pop_front();
  notePlayed(v.clip);
  return voice;
}

void NullAudio::stop(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

bool NullAudio::isPlaying(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
  return busy(voices_[voice]);
}

int AudioDevice::played(const std::string& clipId) const {
  auto it = played_.find(clipId);
  return it == played_.end() ? 0 : it->second;
}

}  // namespace bh
