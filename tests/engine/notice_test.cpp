// A player whose save went bad is told in the window: the notice band over the top of the
// picture, for a few seconds, and the backup it names holds the old bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "support/RenderProbe.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using testing::RenderProbe;
using testing::Rgba;

TEST(NoticeTest, ABadSaveIsToldInTheWindowForAFewSecondsAndItsBackupIsNamed) {
  auto dir = fs::temp_directory_path() / ("brickhop-notice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string path = (dir / "progress.db").string();
  const std::string junk(3000, '\x11');
  std::ofstream(path, std::ios::binary) << junk;

  EngineConfig cfg;
  cfg.quietLog = true;
  Log bootLog;
  bootLog.setQuiet(true);
  cfg.prefs = std::make_unique<SqlitePrefs>(path, &bootLog);
  Engine engine(std::move(cfg));
  std::string err;
  ASSERT_TRUE(engine.loadBuildList(&err) && engine.loadScene(0, &err)) << err;
  RenderProbe probe(640, 360);
  ASSERT_TRUE(probe.ok());
  engine.runFrame();
  ASSERT_NE(engine.notice().find("progress.db.backup-1"), std::string::npos) << engine.notice();

  // The band is dark and its text light; without the notice the same spots show the menu.
  probe.draw(*engine.scene());
  Rgba band = probe.at(4, 4);
  int light = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 640; ++x) light += probe.at(x, y).r > 200 && probe.at(x, y).b < 180;
  EXPECT_LT(band.r + band.g + band.b, 120) << band;
  EXPECT_GT(light, 50) << "the notice's text is drawn";

  for (int i = 0; i < int(Engine::kNoticeSeconds * Time::kFrameRate); ++i) engine.runFrame();
  EXPECT_EQ(engine.notice(), "");
  EXPECT_EQ(engine.notices().size(), 1u) << "said once";
  probe.draw(*engine.scene());
  EXPECT_NE(probe.at(4, 4), band) << "the band is gone";

  std::ifstream in(path + ".backup-1", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk) << "the backup holds the old file";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bh
