/*
 * Connects a sound component to the engine's audio device. A voice is taken when the object
 * awakes, reused by each play() and given back on destruction; -1 marks having none. One-shots and
 * playEffect ask the device for a free voice instead and keep no number, so they cannot be stopped
 * or adjusted from here.
 */
#include "engine/AudioSource.h"

#include <set>
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Registry.h"

namespace bh {

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.summary("A sound emitter with one voice of its own: playing again restarts its clip.")
      .field("clip", &AudioSource::clip, "the sound it plays")
      .field("volume", &AudioSource::volume, "loudness, 0 to 1")
      .field("loop", &AudioSource::loop, "starts the clip over when it ends")
      .field("playOnAwake", &AudioSource::playOnAwake, "starts playing when the object is created")
      .op("play", &AudioSource::play, "plays the clip from the start on its own voice")
      .op("stop", &AudioSource::stop, "stops its voice");
}
BH_REGISTER_COMPONENT(AudioSource)

void AudioSource::awake() {
  voice_ = engine().audio().allocateVoice();
  if (playOnAwake) play();
}

void AudioSource::onDestroy() {
  if (voice_ < 0) return;
  // Stopping comes before the release, while the number is still this source's own; the -1 then
  // makes a second call do nothing.
  engine().audio().stop(voice_);
  engine().audio().releaseVoice(voice_);
  voice_ = -1;
}

void AudioSource::play() {
  if (!clip) return;
  if (voice_ < 0) voice_ = engine().audio().allocateVoice();
  engine().audio().play(clip, volume, loop, voice_);
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
  if (!c) return;
  engine().audio().play(c, volume * volumeScale, false, -1);
}

void playEffect(Engine& engine, const std::string& clipId, float volume) {
  std::string error;
  const AudioClipAsset* clip = engine.assets().audioClip(clipId, &error);
  if (!clip) {
    static std::set<std::string> warned;  // one line per missing clip, not one per press
    if (warned.insert(clipId).second) engine.log().engine(error);
    return;
  }
  engine.audio().play(AudioClip{clip}, volume, false, -1);
}

void AudioSource::stop() {
  if (voice_ >= 0) engine().audio().stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && engine().audio().isPlaying(voice_); }

void AudioSource::setVolume(float v) {
  // The field serves the next play and the device call the one sounding now. Writing the field
  // alone is not heard until the next play.
  volume = v;
  if (voice_ >= 0) engine().audio().setVolume(voice_, v);
}

}  // namespace bh
