/*
 * Turns level events into sounds. The listeners are registered while the program's globals are
 * initialised, not by a component, so they belong to no single scene. Coin, power-up, broken-brick
 * and jump events look up the publishing scene's SoundManager and call one of its methods, which
 * restarts the matching source. A death or a bumped brick plays a named clip and needs no
 * SoundManager.
 */
#include "presentation/SoundManager.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/LevelEvents.h"
#include "engine/Registry.h"

namespace bh {

void SoundManager::describe(ClassBuilder<SoundManager>& c) {
  c.summary("The level scene's sound effects and music: one audio source each, restarted by its operation.")
      .field("coin_AudioS", &SoundManager::coin_AudioS, "coin collected")
      .field("jump_AudioS", &SoundManager::jump_AudioS, "the hero jumps")
      .field("playerPoweredUp_AudioS", &SoundManager::playerPoweredUp_AudioS, "a power-up or the magnet taken")
      .field("blockDestoyed_AudioS", &SoundManager::blockDestoyed_AudioS, "a brick broken")
      .field("musicSource", &SoundManager::musicSource, "the music; the themes change its clip")
      .op("coinA", &SoundManager::coinA, "plays the coin sound from the start")
      .op("jumpA", &SoundManager::jumpA, "plays the jump sound from the start")
      .op("playerPoweredUpA", &SoundManager::playerPoweredUpA, "plays the power-up sound from the start")
      .op("blockDestroyedA", &SoundManager::blockDestroyedA, "plays the brick sound from the start")
      .op("playMusic", &SoundManager::playMusic, "plays the music from the start");
}
BH_REGISTER_COMPONENT(SoundManager)

namespace {
// Each source owns one voice, so playing again restarts the sound rather than layering it.
void restart(AudioSource* source) {
  // A source left unset in the scene stays silent.
  if (source) source->play();
}

// What the level tells is heard through the sound manager in play at that moment.
template <void (SoundManager::*play)()>
void hear(Scene& scene) {
  // Looked up anew for each event, so no pointer is kept from one scene to the next; in a scene
  // without a SoundManager these events make no sound.
  if (auto* sound = scene.findObjectOfType<SoundManager>()) (sound->*play)();
}
// The array exists so that the listen calls run at start-up; its values carry no meaning for the
// sounds.
const bool kHears[] = {
    listen<CoinTaken>(Listener::sound, [](Scene& s, const CoinTaken&) { hear<&SoundManager::coinA>(s); }),
    listen<PowerUpTaken>(Listener::sound,
                         [](Scene& s, const PowerUpTaken&) { hear<&SoundManager::playerPoweredUpA>(s); }),
    listen<BrickBroken>(Listener::sound, [](Scene& s, const BrickBroken&) { hear<&SoundManager::blockDestroyedA>(s); }),
    listen<HeroJumped>(Listener::sound, [](Scene& s, const HeroJumped&) { hear<&SoundManager::jumpA>(s); }),
    // The rarer moments have no source of their own in the scene files: shipped clips, once each.
    listen<HeroDied>(Listener::sound, [](Scene& s, const HeroDied&) { playEffect(s.engine(), "die"); }),
    listen<BrickBumped>(Listener::sound, [](Scene& s, const BrickBumped&) { playEffect(s.engine(), "bump"); }),
};
}  // namespace

void SoundManager::coinA() { restart(coin_AudioS); }
void SoundManager::jumpA() { restart(jump_AudioS); }
void SoundManager::playerPoweredUpA() { restart(playerPoweredUp_AudioS); }
void SoundManager::blockDestroyedA() { restart(blockDestoyed_AudioS); }
// No listener above leads here: the music restarts through a direct call or the operation.
void SoundManager::playMusic() { restart(musicSource); }

void SoundManager::update() {
  // This plays the source directly: no CoinTaken is published, so that event's listeners do not
  // run.
  if (input().getKeyDown(Key::G)) {
    restart(coin_AudioS);
    log().write("coin");
  }
}

}  // namespace bh
