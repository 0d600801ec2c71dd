#pragma once
// Shared by the menu scenario tests: an engine whose build list holds the tiny scenes of
// tests/data/menus (0 a menu stand-in, 1 and 2 level stand-ins), and a probe component that
// logs the level addressing it finds when its scene starts.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Prefs.h"
#include "support/GameTest.h"

namespace bh::menutest {

// Logs "keys sceneLvl=S currentLevel=L currentLevelInGame=N" on awake: what a level scene's
// start steps would see. Registered in menu_test.cpp.
class MenuKeyProbe : public Component {
  BH_COMPONENT(MenuKeyProbe)
 public:
  void awake() override {
    log().write("keys sceneLvl=" + std::to_string(prefs().getInt("sceneLvl")) +
                " currentLevel=" + std::to_string(prefs().getInt("currentLevel")) +
                " currentLevelInGame=" + std::to_string(prefs().getInt("currentLevelInGame")));
  }
};

// Remembers the order in which keys were written, and which went to disk together.
class RecordingPrefs final : public Prefs {
 public:
  std::vector<std::string>* writes = nullptr;
  std::vector<std::vector<std::string>>* transactions = nullptr;

 protected:
  void persist(const Writes& batch) override {
    std::vector<std::string> keys;
    for (const auto& [k, v] : batch) keys.push_back(k);
    if (writes) writes->insert(writes->end(), keys.begin(), keys.end());
    if (transactions) transactions->push_back(keys);
  }
  void persistClear() override {}
};

inline std::string dataDir() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "menus").string();
}

struct MenuSceneTest : testing::GameTest {
  std::vector<std::string> writes;  // every key written, in order
  std::vector<std::vector<std::string>> transactions;  // the keys of each transaction

  MenuSceneTest() {
    EngineConfig cfg;
    cfg.assetRoot = dataDir();
    cfg.quietLog = true;
    auto fa = std::make_unique<FakeAdService>();
    auto fr = std::make_unique<FakeReviewService>();
    auto prefs = std::make_unique<RecordingPrefs>();
    prefs->writes = &writes;
    prefs->transactions = &transactions;
    ads = fa.get();
    review = fr.get();
    cfg.ads = std::move(fa);
    cfg.review = std::move(fr);
    cfg.prefs = std::move(prefs);
    engine = std::make_unique<Engine>(std::move(cfg));
    engine->log().beginCapture();
    engine->setBuildScenes({"menu.json", "level_a.json", "level_b.json"});
  }

  int sceneIndex() { return engine->scene()->buildIndex(); }
  bool logged(const std::string& line) { return engine->log().contains(line); }
};

}  // namespace bh::menutest
