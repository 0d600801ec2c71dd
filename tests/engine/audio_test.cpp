// Sound sources: play() restarts on the source's own voice, one-shots overlap; the same rules
// on the mixer device, and silence instead of a crash where there is no sound device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/AssetRoot.h"
#include "engine/AudioSource.h"
#include "engine/Scene.h"
#include "engine/SdlAudio.h"
#include "support/GameTest.h"

namespace bh {
namespace {

struct AudioTest : testing::GameTest {
  AudioClip clip(const std::string& id) {
    std::string err;
    const AudioClipAsset* a = engine->assets().audioClip(id, &err);
    EXPECT_NE(a, nullptr) << err;
    return AudioClip{a};
  }
  AudioSource& source(const std::string& clipId, bool loop = false) {
    auto& s = scene().createObject("Source " + clipId)->addComponent<AudioSource>();
    s.clip = clip(clipId);
    s.loop = loop;
    return s;
  }
};

TEST_F(AudioTest, PlayRestartsOnItsOwnVoiceWhileOneShotsOverlap) {
  newScene();
  AudioSource& jump = source("jump");
  ASSERT_GT(jump.clip.asset->seconds, 0.05f);
  jump.play();
  frames(2);
  jump.play();  // still playing: restarts, no second copy
  ASSERT_EQ(audio().plays().size(), 2u);
  EXPECT_EQ(audio().plays()[0].voice, jump.voice());
  EXPECT_EQ(audio().plays()[1].voice, jump.voice());
  EXPECT_TRUE(jump.isPlaying());

  jump.playOneShot(clip("coin"));
  jump.playOneShot(clip("coin"));
  ASSERT_EQ(audio().plays().size(), 4u);
  int a = audio().plays()[2].voice, b = audio().plays()[3].voice;
  EXPECT_NE(a, jump.voice());
  EXPECT_NE(a, b) << "one-shots take voices of their own";
  EXPECT_TRUE(audio().isPlaying(a));
  EXPECT_TRUE(audio().isPlaying(b));
  EXPECT_EQ(audio().playCount("coin"), 2);

  jump.stop();
  EXPECT_FALSE(jump.isPlaying());
  jump.clip = AudioClip{};
  jump.play();  // no clip: nothing to play
  EXPECT_EQ(audio().plays().size(), 4u);
}

TEST_F(AudioTest, LoopingSourcesKeepPlayingAndEffectsEnd) {
  newScene();
  AudioSource& music = source("music/land", true);
  AudioSource& coin = source("coin");
  music.play();
  coin.play();
  seconds(coin.clip.asset->seconds + 0.1f);
  EXPECT_FALSE(coin.isPlaying());
  seconds(music.clip.asset->seconds + 0.1f);
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectIsCreated) {
  Scene& s = newScene();
  GameObject* o = s.createObject("Music", nullptr, /*constructed=*/false);
  auto& src = o->addComponent<AudioSource>();
  src.clip = clip("music/menu");
  src.loop = true;
  src.playOnAwake = true;
  EXPECT_EQ(audio().plays().size(), 0u);
  s.finishConstruction(o);
  ASSERT_EQ(audio().plays().size(), 1u);
  EXPECT_TRUE(audio().plays()[0].loop);
}

// A long headless run keeps its memory: voices are reused, the play log keeps its latest
// entries while the counts keep counting.
TEST_F(AudioTest, VoicesAreReusedAcrossEffectsAndScenesAndThePlayLogStaysSmall) {
  AudioClip coin = clip("coin");
  for (int scene = 0; scene < 50; ++scene) {
    Scene& s = newScene();
    auto& src = s.createObject("Source")->addComponent<AudioSource>();
    src.clip = coin;
    for (int i = 0; i < 20; ++i) {
      src.play();
      src.playOneShot(coin);
      src.playOneShot(coin);  // overlapping one-shots need a voice each, for a while
      seconds(coin.asset->seconds + 0.02f);
    }
  }
  EXPECT_LE(audio().voiceCount(), 4u) << "an effect or a scene does not keep a voice of its own";
  EXPECT_EQ(audio().playCount("coin"), 50 * 20 * 3);
  EXPECT_EQ(audio().plays().size(), std::min<size_t>(50 * 20 * 3, NullAudio::kPlayLog));
  EXPECT_EQ(audio().plays().back().clip, "coin");
}

// The mixer device itself, on SDL's dummy audio driver (set by the test runner).
TEST(SdlAudioTest, SourcesRestartOnTheirChannelAndOneShotsUseFreeOnes) {
  std::string err;
  // The store outlives the device, as in the engine: the device frees the clips' sound data.
  AssetStore store(bh::shippedAssetRoot());
  auto dev = SdlAudio::open(&err);
  if (!dev) GTEST_SKIP() << "no SDL audio here: " << err;
  AudioClip music{store.audioClip("music/land", &err)};
  AudioClip coin{store.audioClip("coin", &err)};
  ASSERT_TRUE(music && coin) << err;
  int v = dev->allocateVoice();
  int w = dev->allocateVoice();
  EXPECT_NE(v, w);
  EXPECT_EQ(dev->play(music, 1.0f, true, v), v);
  EXPECT_EQ(dev->play(music, 1.0f, true, v), v) << "restarts on the same channel";
  EXPECT_TRUE(dev->isPlaying(v));
  int a = dev->play(coin, 1.0f, false, -1);
  int b = dev->play(coin, 1.0f, false, -1);
  EXPECT_GE(a, 0);
  EXPECT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(a, v);
  EXPECT_NE(a, w) << "one-shots never take a source's reserved channel";
  EXPECT_NE(b, w);
  dev->stop(v);
  EXPECT_FALSE(dev->isPlaying(v));
  dev->releaseVoice(w);
  EXPECT_EQ(dev->allocateVoice(), w) << "a released voice is handed out again";
  dev->setMuted(true);
  EXPECT_TRUE(dev->muted());
  // A clip whose file is not a sound is reported, not played.
  AudioClipAsset bad;
  bad.id = "bad";
  bad.path = std::string(bh::shippedAssetRoot()) + "/fonts/pixel.json";
  EXPECT_EQ(dev->play(AudioClip{&bad}, 1.0f, false, v), -1);
  EXPECT_NE(dev->lastError().find("pixel.json"), std::string::npos);
}

TEST(SdlAudioTest, WithoutASoundDeviceTheGameRunsSilently) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string message;
  auto dev = openAudioDevice(false, &message);
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(dev, nullptr);
  EXPECT_NE(dynamic_cast<NullAudio*>(dev.get()), nullptr);
  EXPECT_NE(message.find("no sound device"), std::string::npos) << message;
}

}  // namespace
}  // namespace bh
