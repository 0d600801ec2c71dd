#pragma once
// The sound device on SDL_mixer. Voices are mixer channels: every audio source reserves one
// (play() on it restarts), and one-shots go to the free, unreserved channels. Clips are decoded
// once into a Mix_Chunk cached in AudioClipAsset::chunk. Music is an ordinary looping source
// (loops -1 on its own channel).
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace bh {

// The device for a run: SdlAudio when a sound device opens, otherwise NullAudio. With `mute`
// the device is opened silent. `message` receives one line to log when it fell back (or "").
std::unique_ptr<AudioDevice> openAudioDevice(bool mute, std::string* message);

class SdlAudio final : public AudioDevice {
 public:
  // Null (and `error` set) when SDL audio or the mixer cannot be opened.
  static std::unique_ptr<SdlAudio> open(std::string* error);
  ~SdlAudio() override;

  int allocateVoice() override;
  void releaseVoice(int voice) override;
  int play(const AudioClip& clip, float volume, bool loop, int voice) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void setMuted(bool muted) override;

 protected:
  void groupVolumesChanged() override;

 public:
  bool muted() const { return muted_; }
  // The last clip that could not be decoded ("" when none).
  const std::string& lastError() const { return lastError_; }

 private:
  SdlAudio() = default;
  void* chunkFor(const AudioClipAsset& a);
  void ensureChannels(int reserved);

  static constexpr int kFreeChannels = 24;  // for one-shots
  std::vector<bool> voiceUsed_;            // reserved channels 0..n-1
  std::vector<float> voiceVolume_;
  std::vector<std::string> voiceClip_;  // what each own voice last played: its volume group
  std::vector<AudioClipAsset*> cached_;    // assets whose chunk we own
  int channels_ = 0;
  bool muted_ = false;
  std::string lastError_;
};

}  // namespace bh
