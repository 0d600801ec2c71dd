#pragma once
// The sound device behind audio sources. Each audio source owns one voice: playing on it
// restarts the voice, so an effect never layers over itself; one-shot plays take any free
// voice and overlap. Headless runs and machines without a sound device use NullAudio, which
// keeps the same bookkeeping (what plays, since when) so tests can check it.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace bh {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int allocateVoice() = 0;
  // Hands a voice back when its audio source goes away (scenes come and go; channels do not).
  virtual void releaseVoice(int /*voice*/) {}
  // Starts `clip` from its beginning on `voice` (restarting whatever played there); voice -1
  // means any free voice. Returns the voice used, or -1.
  virtual int play(const AudioClip& clip, float volume, bool loop, int voice) = 0;
  virtual void stop(int voice) = 0;
  virtual bool isPlaying(int voice) const = 0;
  virtual void setVolume(int voice, float volume) = 0;
  // Called once per frame with the game's unscaled clock.
  virtual void update(double /*seconds*/) {}
  virtual void setMuted(bool muted) = 0;
  // How many times a clip ("coin", "music/land") was started since the device was made.
  int played(const std::string& clipId) const;

  // The player's two volumes (0 to 1), over every source's own: music for the clips under
  // "music/", effects for the rest. A change is heard at once, also on what is playing.
  void setGroupVolumes(float music, float effects);
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  // A source's volume for a clip as the device plays it.
  float heardVolume(float volume, const std::string& clipId) const;

 protected:
  virtual void groupVolumesChanged() {}
  void notePlayed(const std::string& clipId) { ++played_[clipId]; }

 private:
  std::map<std::string, int> played_;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

class NullAudio final : public AudioDevice {
 public:
  struct PlayRecord {
    std::string clip;
    int voice;
    bool loop;
    double at;
    float volume;  // as heard
  };
  int allocateVoice() override;
  void releaseVoice(int voice) override;
  int play(const AudioClip& clip, float volume, bool loop, int voice) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  // What a voice is heard at now (its source's volume under the player's volumes).
  float voiceVolume(int voice) const;
  void update(double seconds) override { now_ = seconds; }
  void setMuted(bool) override {}
  // The latest plays, oldest first: at most kPlayLog of them, so a long run stays small.
  static constexpr size_t kPlayLog = 4096;
  const std::deque<PlayRecord>& plays() const { return plays_; }
  // Every play of a clip since the device was made.
  int playCount(const std::string& clip) const { return played(clip); }
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    std::string clip;
    double started = 0, seconds = 0;
    bool loop = false, playing = false;
    bool reserved = false;  // an audio source's own voice
    float volume = 1.0f;    // the source's own
  };
  bool busy(const Voice& v) const { return v.playing && (v.loop || now_ - v.started < v.seconds); }
  int freeVoice(bool reserve);
  std::vector<Voice> voices_;
  std::deque<PlayRecord> plays_;
  double now_ = 0;
};

}  // namespace bh
