// The level's sound manager: one source per effect plus the music, each restarted on request.
#include <string>

#include "engine/AudioSource.h"
#include "engine/Scene.h"
#include "presentation/SoundManager.h"
#include "support/GameTest.h"

namespace bh::testing {
namespace {

// Builds a sound manager with a separate audio source for each of four effects and for the music,
// then triggers its operations by name or by key. The checks read the audio log, which records
// every start with its clip, voice and loop flag, and ask the sources whether they still play. A
// repeated voice number in the log means a sound was restarted, not layered.
struct SoundTest : GameTest {
  // The half-second effects can run out within a test; the 30-second music clips cannot.
  AudioClipAsset coin{"coin", "", 0.5f, nullptr}, jump{"jump", "", 0.5f, nullptr},  // id, path, seconds
      powered{"powered", "", 0.5f, nullptr}, brick{"brick", "", 0.5f, nullptr}, land{"land", "", 30.0f, nullptr},
      cave{"cave", "", 30.0f, nullptr};
  SoundManager* sm = nullptr;

  SoundTest() {
    newScene();
    GameObject* o = scene().createObject("SoundManager", nullptr, false);
    auto source = [&](AudioClipAsset& clip) {
      auto& s = o->addComponent<AudioSource>();
      s.clip = AudioClip{&clip};
      return &s;
    };
    auto& m = o->addComponent<SoundManager>();
    m.coin_AudioS = source(coin);
    m.jump_AudioS = source(jump);
    m.playerPoweredUp_AudioS = source(powered);
    m.blockDestoyed_AudioS = source(brick);
    m.musicSource = source(land);
    m.musicSource->loop = true;
    // The object is created unfinished and completed only here, so the manager starts with its
    // sources already assigned.
    scene().finishConstruction(o);
    sm = &m;
    frames(1);
  }
};

TEST_F(SoundTest, EachOperationPlaysItsOwnSource) {
  const std::pair<const char*, const char*> cases[] = {
      {"coinA", "coin"}, {"jumpA", "jump"}, {"playerPoweredUpA", "powered"}, {"blockDestroyedA", "brick"},
      {"playMusic", "land"}};
  for (const auto& [op, clip] : cases) {
    SCOPED_TRACE(op);
    // The log keeps growing across the cases, so each one is measured against the count just
    // before it.
    const size_t before = audio().plays().size();
    call(*sm, op);
    ASSERT_EQ(audio().plays().size(), before + 1);
    EXPECT_EQ(audio().plays().back().clip, clip);
  }
}

TEST_F(SoundTest, PlayingAgainRestartsTheSoundInsteadOfLayeringIt) {
  call(*sm, "coinA");
  seconds(0.3f);
  call(*sm, "coinA");
  call(*sm, "jumpA");  // another kind overlaps
  seconds(0.3f);
  // 0.6 s after the first start the 0.5 s clip would be over; the restart keeps it going.
  EXPECT_TRUE(sm->coin_AudioS->isPlaying());
  EXPECT_TRUE(sm->jump_AudioS->isPlaying());
  const auto& plays = audio().plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].voice, plays[1].voice);
  EXPECT_NE(plays[1].voice, plays[2].voice);
  // Now 0.9 s in: the coin restarted at 0.3 s and so ended at 0.8 s.
  seconds(0.3f);
  EXPECT_FALSE(sm->coin_AudioS->isPlaying());
}

TEST_F(SoundTest, PlayMusicRestartsWithTheCurrentClip) {
  call(*sm, "playMusic");
  seconds(0.5f);
  // Swapped while the old clip is still playing; the next start must pick up the new clip on the
  // same voice and keep looping.
  sm->musicSource->clip = AudioClip{&cave};
  call(*sm, "playMusic");
  const auto& plays = audio().plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].clip, "cave");
  EXPECT_EQ(plays[1].voice, plays[0].voice);
  EXPECT_TRUE(plays[1].loop);
  EXPECT_TRUE(sm->musicSource->isPlaying());
}

TEST_F(SoundTest, KeyGPlaysTheCoinSound) {
  keyDown(Key::G);
  frames(1);
  EXPECT_EQ(audio().playCount("coin"), 1);
  EXPECT_EQ(engine->log().count("coin"), 1);
  frames(10);  // held, not pressed again
  EXPECT_EQ(audio().playCount("coin"), 1);
  // A frame with the key up is needed before a second press counts.
  keyUp(Key::G);
  frames(1);
  keyDown(Key::G);
  frames(1);
  EXPECT_EQ(audio().playCount("coin"), 2);
}

TEST_F(SoundTest, MissingSourcesAreSkipped) {
  sm->jump_AudioS = nullptr;
  sm->musicSource = nullptr;
  call(*sm, "jumpA");
  call(*sm, "playMusic");
  // An empty log also shows that the frame run during setup started no sound, not even the music.
  EXPECT_TRUE(audio().plays().empty());
}

}  // namespace
}  // namespace bh::testing
