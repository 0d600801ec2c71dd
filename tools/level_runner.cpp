// level_runner: plays one level of level scene 1 headlessly with a few simple rules, the way a
// careful beginner would (hold right; jump at a wall or a pit edge; under water, hold swim-up
// at an obstacle or when sinking below a cruising depth), and prints what it did as replay
// lines. It is how assets/replays/level1_l*.replay got their input; docs/levels.md says how to
// wrap the lines into a replay. CMake builds it beside the tests (target level_runner):
//
//   cmake --build build -j6 --target level_runner
//   build/level_runner 3            # level index 0-4, keyboard
//   build/level_runner 0 --buttons  # drive with the touch buttons instead of D and W
//
// Output: "at F ..." action lines, then "# flag at frame F", "# died at ..." and "# coins N".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "level/ScoreText.h"
#include "player/Player.h"

using namespace bh;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: level_runner LEVEL(0-4) [--buttons]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const bool buttons = argc > 2 && std::strcmp(argv[2], "--buttons") == 0;
  const int kMaxFrames = 12000, kStart = 500;  // the controls show at frame 480
  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 1;
  cfg.quietLog = true;
  Engine engine(std::move(cfg));
  std::string err;
  // The same start as a replay's "scene 1" + "level N".
  LevelAddress::of(1, level).save(engine.prefs());
  if (!engine.loadBuildList(&err) || !engine.loadScene(1, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  std::vector<std::string> out;
  auto say = [&](int f, const std::string& what) { out.push_back("at " + std::to_string(f) + " " + what); };
  const float cruise = LevelAddress::height(level) + 9 - 9.5f;  // band row 9: mid-water in the sea level
  const LayerMask ground = LayerMask::of(layer::solid);
  int cooldown = 0, flagAt = -1;
  bool swimUp = false;
  for (int f = 1; f <= kMaxFrames; ++f) {
    Scene& s = *engine.scene();
    Player* p = s.findObjectOfType<Player>();
    const Vec3 at = p->transform().position();
    auto solid = [&](float dx, float dy, float r) {
      return s.physics().overlapCircle({at.x + dx, at.y + dy}, r, ground) != nullptr;
    };
    if (f == kStart) {
      if (buttons) pressButton(s, "RightBtn", true);
      else engine.input().queueKey(Key::D, true);
      say(f, buttons ? "press RightBtn" : "keydown D");
    }
    if (cooldown > 0) --cooldown;
    if (f > kStart && !p->deadlyDamage && flagAt < 0) {
      if (!p->inWater) {
        swimUp = false;  // leaving the water lets go of the swim buttons
        bool wall = solid(0.85f, -0.2f, 0.2f) || solid(0.85f, 0.3f, 0.2f);
        bool pit = true;  // no floor within five rows just ahead
        for (float d = -0.75f; d > -5.0f; d -= 1.0f) pit = pit && !solid(0.7f, d, 0.1f);
        if (p->isGrounded && cooldown == 0 && (wall || pit)) {
          if (buttons) pressButton(s, "JumpBtn", true);
          else engine.input().queueKey(Key::W, true);
          say(f, std::string(buttons ? "tap JumpBtn" : "hold W 2") + "  # x " + std::to_string(int(at.x)) +
                     (wall ? " wall" : " pit"));
          cooldown = 24;
        }
        if (cooldown == 23 && buttons) pressButton(s, "JumpBtn", false);
        if (cooldown == 22 && !buttons) engine.input().queueKey(Key::W, false);
      } else if (f > kStart + 20) {
        float target = at.x > 174 ? cruise + 6 : cruise;  // climb out onto the beach at the end
        bool wall = solid(1.0f, 0.0f, 0.45f) || solid(1.6f, -0.2f, 0.45f) || solid(0.5f, -0.8f, 0.3f);
        bool want = wall || at.y < target - 0.4f;
        if (want != swimUp && pressButton(s, "SwimUpBtn", want)) {
          say(f, want ? "press SwimUpBtn" : "release SwimUpBtn");
          swimUp = want;
        }
      }
    }
    engine.runFrame();
    Player* q = engine.scene()->findObjectOfType<Player>();
    if (q->deadlyDamage) {
      std::printf("# died at frame %d, x %.2f y %.2f\n", f, q->transform().position().x, q->transform().position().y);
      break;
    }
    if (flagAt < 0 && engine.prefs().getInt("completedLevels") >= level + 1) {
      flagAt = f;
      std::printf("# flag at frame %d\n", f);
    }
    if (flagAt > 0 && f > flagAt + 240) break;
  }
  if (auto* st = engine.scene()->findObjectOfType<ScoreText>()) std::printf("# coins %d\n", st->coin);
  for (const auto& l : out) std::printf("%s\n", l.c_str());
  return flagAt > 0 ? 0 : 1;
}
