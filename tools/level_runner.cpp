// level_runner: plays one level of a level scene headlessly with a few simple rules, the way a
// careful beginner would (hold right; jump at a wall or a pit edge; under water, hold swim-up
// at an obstacle or when sinking below a cruising depth), and prints what it did as replay
// lines, or writes a whole replay that checks the level's start, theme and flag. It is how the
// level replays (assets/replays/level<N>_l<k>.replay) got their input; docs/levels.md has the
// steps. CMake builds it beside the tests (target level_runner):
//
//   cmake --build build -j8 --target level_runner
//   build/level_runner 3                      # scene 1, level index 0-4, keyboard
//   build/level_runner 0 --buttons            # drive with the touch buttons instead of D and W
//   build/level_runner 2 --scene 2 --replay assets/replays/level2_l2.replay
//
// BRICKHOP_ASSETS names another asset directory (a generated draft, say).
// Output: "at F ..." action lines, then "# flag at frame F", "# died at ..." and "# coins N".
// The exit status is 0 when the flag was reached.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "level/Flag.h"
#include "level/Level.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"

using namespace bh;

namespace {

constexpr int kMaxFrames = 12000;
constexpr int kStart = 500;      // the controls show at frame 480
constexpr int kSlack = 240;      // the replay runs this long past the flag

int usage() {
  std::fprintf(stderr, "usage: level_runner LEVEL(0-4) [--scene N] [--buttons] [--replay OUT.replay]\n");
  return 2;
}

std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

Level* zoneOf(Scene& s, int level) {
  for (Level* z : s.findObjectsOfType<Level>())
    if (z->level == level) return z;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int level = -1, sceneIndex = 1;
  bool buttons = false;
  std::string replayOut;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--buttons") buttons = true;
    else if (a == "--scene" && i + 1 < argc) sceneIndex = std::atoi(argv[++i]);
    else if (a == "--replay" && i + 1 < argc) replayOut = argv[++i];
    else if (level < 0 && a.size() == 1 && a[0] >= '0' && a[0] < '0' + LevelAddress::kLevelsPerScene) level = a[0] - '0';
    else return usage();
  }
  if (level < 0 || sceneIndex < 1) return usage();

  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 1;
  cfg.quietLog = true;
  if (const char* dir = std::getenv("BRICKHOP_ASSETS"); dir && *dir) cfg.assetRoot = dir;
  Engine engine(std::move(cfg));
  std::string err;
  // The same start as a replay's "scene N" + "level K".
  const LevelAddress address = LevelAddress::of(sceneIndex, level);
  const int levelInGame = address.number;
  address.save(engine.prefs());
  if (!engine.loadBuildList(&err) || !engine.loadScene(sceneIndex, &err)) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  std::vector<std::string> out;
  auto say = [&](int f, const std::string& what) { out.push_back("at " + std::to_string(f) + " " + what); };
  const float cy = LevelAddress::height(level);
  const float cruise = cy + 9 - 9.5f;  // band row 9: mid-water in a sea level
  const LayerMask ground = LayerMask::of(layer::solid);
  int cooldown = 0, flagAt = -1, coins = 0;
  bool swimUp = false, water = false;
  Vec3 start;
  std::string theme, flagPath, cameraY, themeSprite, dunesOrder;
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
        bool wallAhead = solid(1.0f, 0.0f, 0.45f) || solid(1.6f, -0.2f, 0.45f) || solid(0.5f, -0.8f, 0.3f);
        bool want = wallAhead || at.y < target - 0.4f;
        if (want != swimUp && pressButton(s, "SwimUpBtn", want)) {
          say(f, want ? "press SwimUpBtn" : "release SwimUpBtn");
          swimUp = want;
        }
      }
    }
    engine.runFrame();
    Scene& now = *engine.scene();
    Player* q = now.findObjectOfType<Player>();
    if (f == 2) start = q->transform().position();
    if (f == 30)
      if (GameObject* cam = now.find("Main Camera")) cameraY = num(cam->transform().position().y);
    if (f == 60) {
      // What the level's zone set when the hero entered it, for the replay to check.
      if (Level* z = zoneOf(now, level)) {
        theme = z->classInfo().field("background")->write(z).get<std::string>();
        if (z->flag) flagPath = z->flag->gameObject().path();
      }
      if (auto* follow = now.findObjectOfType<CameraFollow>()) water = follow->water;
      if (GameObject* sky = now.find("Sky" + std::to_string(level)))
        if (auto* r = sky->getComponent<SpriteRenderer>(); r && r->sprite) themeSprite = r->sprite.id();
      if (GameObject* second = now.find("Second" + std::to_string(level)))
        if (auto* r = second->getComponent<SpriteRenderer>()) dunesOrder = std::to_string(r->sortingOrder);
    }
    if (q->deadlyDamage) {
      std::printf("# died at frame %d, x %.2f y %.2f\n", f, q->transform().position().x, q->transform().position().y);
      break;
    }
    if (flagAt < 0 && engine.prefs().getInt("completedLevels") >= levelInGame) {
      flagAt = f;
      std::printf("# flag at frame %d\n", f);
    }
    if (flagAt > 0 && f > flagAt + kSlack) break;
  }
  if (auto* st = engine.scene()->findObjectOfType<ScoreText>()) coins = st->coin;
  std::printf("# coins %d\n", coins);
  for (const auto& l : out) std::printf("%s\n", l.c_str());
  if (flagAt < 0) return 1;
  if (replayOut.empty()) return 0;

  // A whole replay: the input, then what a level replay checks (docs/levels.md).
  const int end = flagAt + kSlack;
  std::ostringstream r;
  r << "# Level scene " << sceneIndex << ", level " << level << " (" << theme << "): played by tools/level_runner\n"
    << "# (" << (water ? "swims right, swim-up over obstacles" : "runs right, jumps at walls and pits")
    << (buttons ? ", with the touch buttons" : ", with the keyboard") << ") to its flag.\n#\n"
    << "# Frames are 1/240 s. The controls appear 2 s in (frame 480); the input starts at frame " << kStart << ".\n"
    << "version 1\nscene " << sceneIndex << "\nlevel " << level << "\n\n";
  for (const auto& l : out) r << l << "\n";
  r << "\n# the level starts where it should, with its theme\n"
    << "expect at 2: Hero.x < " << num(start.x + 0.5f) << "\n"
    << "expect at 2: Hero.y > " << num(start.y - 0.5f) << "\n"
    << "expect at 2: Hero.y < " << num(start.y + 0.5f) << "\n";
  if (water) {
    r << "expect at 30: \"Main Camera.y\" < " << num(cy + 4) << "\n"
      << "expect at 30: \"Main Camera.y\" > " << num(cy - 4) << "\n"
      << "expect by 60: CameraFollow.water == true\n"
      << "expect by 600: Player.inWater == true\n";
  } else {
    r << "expect at 30: \"Main Camera.y\" == " << cameraY << "\n";
  }
  r << "expect by 600: LevelManager.move == false\n";
  if (!themeSprite.empty()) r << "expect by 60: Sky" << level << ".SpriteRenderer.sprite == \"" << themeSprite << "\"\n";
  if (theme == "desert") r << "expect by 60: Second" << level << ".SpriteRenderer.sortingOrder == " << dunesOrder << "\n";
  r << "\n# it gets along and through\n"
    << "expect by " << end << ": pref int completedLevels >= " << levelInGame << "\n";
  if (!flagPath.empty()) r << "expect by " << end << ": \"" << flagPath << ".Flag.reached\" == true\n";
  r << "expect at " << end << ": Player.deadlyDamage == false\n"
    << "expect at " << end << ": log \"deadly damage\" == 0\n"
    << "expect at " << end << ": ScoreText.coin >= " << coins << "\n"
    << "expect at " << end << ": pref int coins >= " << coins << "\n"
    << "expect at " << end << ": EndPanel.active == true\n"
    << "expect at " << end << ": Controls.active == false\n"
    << "frames " << end + 1 << "\n";
  std::ofstream file(replayOut);
  file << r.str();
  if (!file) {
    std::fprintf(stderr, "level_runner: cannot write %s\n", replayOut.c_str());
    return 1;
  }
  std::printf("# wrote %s\n", replayOut.c_str());
  return 0;
}
