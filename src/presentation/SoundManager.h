#pragma once
// The single sound-effect and music player of a level scene: one audio source per effect and
// one for the music. Each operation restarts its source from the beginning.
#include "engine/AudioSource.h"
#include "engine/Component.h"

namespace bh {

class SoundManager : public Component {
  BH_COMPONENT(SoundManager)
 public:
  AudioSource* coin_AudioS = nullptr;
  AudioSource* jump_AudioS = nullptr;
  AudioSource* playerPoweredUp_AudioS = nullptr;
  AudioSource* blockDestoyed_AudioS = nullptr;
  AudioSource* musicSource = nullptr;

  void coinA();
  void jumpA();
  void playerPoweredUpA();
  void blockDestroyedA();
  void playMusic();

  void update() override;
};

}  // namespace bh
