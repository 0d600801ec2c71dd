/*
 * Plays clips through SDL_mixer, with a voice's number doubling as its channel number. Voices take
 * the low channels from 0 up, and one-shots use the channels above them. play() fetches the
 * decoded chunk, starts a channel and then sets its volume. The volume and clip remembered for
 * each voice let a mute or group change work out the mixer volume again. The three voice vectors
 * grow together and share one index.
 */
#include "engine/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/AudioMix.h"

namespace bh {

std::unique_ptr<AudioDevice> openAudioDevice(bool mute, std::string* message) {
  if (message) message->clear();
  std::string err;
  auto dev = SdlAudio::open(&err);
  if (!dev) {
    if (message) *message = "no sound device (" + err + "): playing silently";
    return std::make_unique<NullAudio>();
  }
  dev->setMuted(mute);
  return dev;
}

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = std::string("mixer: ") + Mix_GetError();
    // No object exists yet whose destructor would do this, so the successful audio start is undone
    // by hand.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  // Makes the one-shot channels available before the first voice is allocated.
  a->ensureChannels(0);
  return a;
}

SdlAudio::~SdlAudio() {
  // Playback stops before the chunks are freed, and the mixer closes after them. The cached assets
  // must still be alive here, because their chunk pointers are reset to null.
  Mix_HaltChannel(-1);
  for (AudioClipAsset* a : cached_) {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(a->chunk));
    a->chunk = nullptr;
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::ensureChannels(int reserved) {
  // Three voices ask for 3 + 24 = 27 channels: 0 to 2 reserved, 3 to 26 for one-shots. The channel
  // count never shrinks.
  int want = reserved + kFreeChannels;
  if (want > channels_) channels_ = Mix_AllocateChannels(want);
  // Channels 0..reserved-1 belong to audio sources; Mix_PlayChannel(-1) never picks them.
  Mix_ReserveChannels(reserved);
}

int SdlAudio::allocateVoice() {
  // The lowest released voice is reused before a new one is added: with 0 and 2 in use and 1
  // released, this returns 1.
  auto it = std::find(voiceUsed_.begin(), voiceUsed_.end(), false);
  int v;
  if (it != voiceUsed_.end()) {
    v = static_cast<int>(it - voiceUsed_.begin());
  } else {
    v = static_cast<int>(voiceUsed_.size());
    voiceUsed_.push_back(false);
    voiceVolume_.push_back(1.0f);
    voiceClip_.emplace_back();
    ensureChannels(static_cast<int>(voiceUsed_.size()));
  }
  voiceUsed_[v] = true;
  voiceVolume_[v] = 1.0f;
  return v;
}

void SdlAudio::releaseVoice(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voiceUsed_.size())) return;
  Mix_HaltChannel(voice);
  // The entry stays in the vectors and its channel stays reserved, so the other voices keep their
  // numbers.
  voiceUsed_[voice] = false;
}

void* SdlAudio::chunkFor(const AudioClipAsset& a) {
  if (a.chunk) return a.chunk;
  Mix_Chunk* c = Mix_LoadWAV(a.path.c_str());
  if (!c) {
    // The failure itself is not cached, so the next play() of this clip tries to decode it again.
    lastError_ = "cannot decode sound " + a.path + ": " + Mix_GetError();
    return nullptr;
  }
  // The asset declares `chunk` as the device's cache: the store hands out const assets.
  auto& mutableAsset = const_cast<AudioClipAsset&>(a);
  mutableAsset.chunk = c;
  cached_.push_back(&mutableAsset);
  return c;
}

// Under the headroom every voice keeps (AudioMix.h), so many effects at once do not clip.
static int mixVolume(float v, bool muted) {
  // The clamp comes after the gain: a product of 0.5 gives 64 of the mixer's 128, and anything
  // above 1 gives 128.
  return muted ? 0 : static_cast<int>(std::lround(std::clamp(v * kVoiceGain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudio::play(const AudioClip& clip, float volume, bool loop, int voice) {
  if (!clip) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(chunkFor(*clip.asset));
  if (!chunk) return -1;
  // A voice outside the allocated range, such as -1, makes this a one-shot on the first free
  // unreserved channel.
  bool own = voice >= 0 && voice < static_cast<int>(voiceUsed_.size());
  int ch = Mix_PlayChannel(own ? voice : -1, chunk, loop ? -1 : 0);
  if (ch < 0) return -1;  // every free channel busy: the effect is dropped
  notePlayed(clip.id());
  // A channel keeps the volume of its previous sound, and a one-shot's channel is known only once
  // it has started, so the volume is set now.
  Mix_Volume(ch, mixVolume(heardVolume(volume, clip.id()), muted_));
  if (own) {
    voiceVolume_[voice] = volume;
    voiceClip_[voice] = clip.id();
  }
  return ch;
}

void SdlAudio::stop(int voice) {
  // The lower bound matters: the mixer reads channel -1 as every channel.
  if (voice >= 0 && voice < channels_) Mix_HaltChannel(voice);
}

bool SdlAudio::isPlaying(int voice) const { return voice >= 0 && voice < channels_ && Mix_Playing(voice) != 0; }

void SdlAudio::setVolume(int voice, float volume) {
  if (voice < 0 || voice >= static_cast<int>(voiceUsed_.size())) return;
  // The requested volume is stored before group, gain and mute are applied, so unmuting can
  // restore it.
  voiceVolume_[voice] = volume;
  Mix_Volume(voice, mixVolume(heardVolume(volume, voiceClip_[voice]), muted_));
}

void SdlAudio::groupVolumesChanged() {
  for (int v = 0; v < static_cast<int>(voiceVolume_.size()); ++v)
    Mix_Volume(v, mixVolume(heardVolume(voiceVolume_[v], voiceClip_[v]), muted_));
}

void SdlAudio::setMuted(bool muted) {
  muted_ = muted;
  for (int v = 0; v < static_cast<int>(voiceVolume_.size()); ++v)
    Mix_Volume(v, mixVolume(heardVolume(voiceVolume_[v], voiceClip_[v]), muted_));
  // One-shots have no remembered volume, so they can only be silenced. Unmuting leaves their
  // channels at 0 until play() sets a new volume.
  if (muted_)
    for (int ch = static_cast<int>(voiceVolume_.size()); ch < channels_; ++ch) Mix_Volume(ch, 0);
}

}  // namespace bh
