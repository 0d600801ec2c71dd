#include "presentation/SoundManager.h"

#include "engine/Input.h"
#include "engine/Log.h"

namespace bh {

void SoundManager::describe(ClassBuilder<SoundManager>& c) {
  c.field("coin_AudioS", &SoundManager::coin_AudioS)
      .field("jump_AudioS", &SoundManager::jump_AudioS)
      .field("playerPoweredUp_AudioS", &SoundManager::playerPoweredUp_AudioS)
      .field("blockDestoyed_AudioS", &SoundManager::blockDestoyed_AudioS)
      .field("musicSource", &SoundManager::musicSource)
      .op("coinA", &SoundManager::coinA)
      .op("jumpA", &SoundManager::jumpA)
      .op("playerPoweredUpA", &SoundManager::playerPoweredUpA)
      .op("blockDestroyedA", &SoundManager::blockDestroyedA)
      .op("playMusic", &SoundManager::playMusic);
}
BH_REGISTER_COMPONENT(SoundManager)

namespace {
// Each source owns one voice, so playing again restarts the sound rather than layering it.
void restart(AudioSource* source) {
  if (source) source->play();
}
}  // namespace

void SoundManager::coinA() { restart(coin_AudioS); }
void SoundManager::jumpA() { restart(jump_AudioS); }
void SoundManager::playerPoweredUpA() { restart(playerPoweredUp_AudioS); }
void SoundManager::blockDestroyedA() { restart(blockDestoyed_AudioS); }
void SoundManager::playMusic() { restart(musicSource); }

void SoundManager::update() {
  if (input().getKeyDown(Key::G)) {
    restart(coin_AudioS);
    log().write("coin");
  }
}

}  // namespace bh
