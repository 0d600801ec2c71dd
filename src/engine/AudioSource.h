#pragma once
// A sound emitter on an object, over the engine's sound device (Engine::audio()).
// Each source owns one voice: play() starts its clip from the beginning on that voice, so an
// effect still playing restarts instead of layering; playOneShot() takes any free voice and
// overlaps. Headless runs play into NullAudio, which records what played.
#include "engine/Component.h"

namespace bh {

class AudioSource : public Component {
  BH_COMPONENT(AudioSource)
 public:
  AudioClip clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void playOneShot(const AudioClip& c, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;
  void setVolume(float v);
  int voice() const { return voice_; }

  void awake() override;
  void onDestroy() override;

 private:
  int voice_ = -1;
};

// Plays the shipped clip `clipId` ("click", "die") once on any free voice, for sounds that no
// object owns (the interface, the level flow). A missing clip logs one engine line and is silent.
void playEffect(Engine& engine, const std::string& clipId, float volume = 1.0f);

}  // namespace bh
