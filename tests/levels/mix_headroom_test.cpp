// The mix of busy scenes, rendered offline from what their replays played: with the headroom
// every voice keeps, not one sample clips; mixed at full scale, the same plays do clip, so the
// scenes are busy enough to tell.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Replay.h"
#include "engine/AssetRoot.h"
#include "engine/Audio.h"
#include "engine/AudioMix.h"
#include "engine/Engine.h"

namespace bh {
namespace {

struct Busy {
  const char* replay;  // under the asset root
};

class MixHeadroom : public ::testing::TestWithParam<Busy> {};

TEST_P(MixHeadroom, ABusySceneNeverClipsUnderTheVoiceGain) {
  EngineConfig cfg;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  std::string err;
  ASSERT_TRUE(engine.loadBuildList(&err)) << err;
  Replay replay;
  const auto path = std::filesystem::path(shippedAssetRoot()) / GetParam().replay;
  ASSERT_TRUE(Replay::load(path.string(), &replay, &err)) << err;
  ReplayRunner runner(engine, replay);
  ASSERT_TRUE(runner.setUp(&err)) << err;
  while (!runner.finished()) runner.stepFrame();

  auto* device = dynamic_cast<NullAudio*>(&engine.audio());
  ASSERT_NE(device, nullptr);
  ASSERT_LT(device->plays().size(), NullAudio::kPlayLog) << "the log lost its oldest plays";
  const double seconds = replay.length() / 240.0;

  const MixResult mixed = renderMix(device->plays(), engine.assets(), seconds);
  EXPECT_EQ(mixed.error, "");
  EXPECT_EQ(mixed.clipped, 0) << "peak " << mixed.peak << " of full scale";
  EXPECT_GT(mixed.peak, 0.2f) << "the mix is all but silent";

  const MixResult full = renderMix(device->plays(), engine.assets(), seconds, 1.0f);
  EXPECT_GT(full.clipped, 0) << "not busy: even full-scale voices do not clip here";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MixHeadroom,
                         ::testing::Values(Busy{"replays/level1_l0.replay"}, Busy{"replays/level2_l0.replay"},
                                           Busy{"replays/level3_l0.replay"}),
                         [](const auto& info) {
                           std::string n = std::filesystem::path(info.param.replay).stem().string();
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace bh
