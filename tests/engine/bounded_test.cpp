// A long headless run keeps its memory: sound voices are reused, and the play log and the
// debug log history keep only their latest entries while their counts keep counting.
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "support/GameTest.h"

namespace bh {
namespace {

struct BoundedTest : testing::GameTest {
  AudioClip clip(const std::string& id) {
    std::string err;
    const AudioClipAsset* a = engine->assets().audioClip(id, &err);
    EXPECT_NE(a, nullptr) << err;
    return AudioClip{a};
  }
};

TEST_F(BoundedTest, VoicesAreReusedAcrossEffectsAndScenes) {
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

TEST_F(BoundedTest, TheLogHistoryKeepsItsLatestLinesAndCountsThemAll) {
  Log& log = engine->log();
  log.endCapture();
  log.setQuiet(true);
  for (int i = 0; i < 3000; ++i) log.write(i % 3 ? "coin" : "jump");
  log.write("Done");
  EXPECT_EQ(log.history().size(), Log::kHistory);
  EXPECT_EQ(log.history().back(), "Done");
  EXPECT_EQ(log.written("coin"), 2000);
  EXPECT_EQ(log.written("jump"), 1000);
  EXPECT_EQ(log.written("Done"), 1);
  EXPECT_EQ(log.written("dead "), 0);
}

}  // namespace
}  // namespace bh
