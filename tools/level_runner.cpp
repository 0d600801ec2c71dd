// level_runner: plays one level of a level scene headlessly with a few simple rules, the way a
// careful beginner would (hold right; jump at a wall or a pit edge, and under every question
// block; wait for a power-up walking up from behind, but never under a hanging spike; step back
// and jump onto a block to take its fire flower; jump over spikes and fire walls unless powered;
// wait before a lava pool while its magma ball flies; ride a lift up a wall rather than jump off
// it; stomp a walker that can be stomped, jump
// over the others, and wait at an edge while one walks where the jump comes down; break bricks
// when powered; throw a fireball or bomb at an enemy ahead, and now and then while the power
// lasts; never wait nor step back with a spike wall close behind; under water, hold swim-up at an
// obstacle or when sinking below a cruising depth), and prints what it did as replay lines, or
// writes a whole replay that checks the level's start, theme, the powers taken, the blocks
// bumped, the hazards set off, the vents bubbling, the walls stopped, the enemies beaten and the
// flag. It is how the level replays (assets/replays/level<N>_l<k>.replay) got their input;
// docs/levels.md has the steps. What it sees ahead is in runner_sight.h and its ways with the
// movers in level_runner_movers.h, which the beginner bot (beginner_bot.cpp) shares. CMake builds
// it beside the tests (target level_runner):
//
//   cmake --build build -j8 --target level_runner
//   build/level_runner 3                      # scene 1, level index 0-4, keyboard
//   build/level_runner 0 --buttons            # drive with the touch buttons instead of D and W
//   build/level_runner 2 --scene 2 --replay assets/replays/level2_l2.replay
//
// BRICKHOP_ASSETS names another asset directory (a generated draft, say).
// Output: "at F ..." action lines, then "# flag at frame F", "# died at ..." and "# coins N".
// The exit status is 0 when the flag was reached.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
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
#include "enemies/Enemy1.h"
#include "enemies/Enemy11.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy8.h"
#include "enemies/Enemy9.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "hazards/BubbleSpawner.h"
#include "hazards/BoxingGlove.h"
#include "hazards/FallingSpike.h"
#include "hazards/Firewall.h"
#include "hazards/HazardSteps.h"
#include "hazards/MagmaballSpawner.h"
#include "hazards/Spike.h"
#include "hazards/Spikewall.h"
#include "level/Flag.h"
#include "level/Level.h"
#include "level/ScoreText.h"
#include "platforms/PlatformFalling.h"
#include "platforms/Trampoline.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"
#include "world/Block.h"
#include "world/BrickBlock.h"
#include "world/PowerUp.h"
#include "world/PowerUpBoomb.h"
#include "world/PowerUpFire.h"

#include "engine/Registry.h"
#include "level_runner_movers.h"
#include "runner_sight.h"

using namespace bh;
using namespace bh::runner;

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

// What the level's spike walls did by the end: each stopped at the flag, and how close it came
// to the hero (the least gap seen, from its spikes to the hero's centre).
struct Chase {
  std::string wall;
  float closest = 1e9f;
};
void watchChase(Scene& s, Vec3 at, std::vector<Chase>& chases) {
  for (Spikewall* w : s.findObjectsOfType<Spikewall>()) {
    const std::string name = w->gameObject().name();
    auto c = std::find_if(chases.begin(), chases.end(), [&](const Chase& e) { return e.wall == name; });
    if (c == chases.end()) c = chases.insert(chases.end(), Chase{name});
    float way = 0;
    const float gap = wallGap(*w, at, &way);
    if (gap > -1e8f) c->closest = std::min(c->closest, gap);
  }
}

// Each bubble vent within 8 units of the hero the first time it bubbles there (its count starts
// again from 0), as the expectation that says so.
void noteVentsBubbling(Scene& s, Vec3 at, int frame, std::vector<std::pair<std::string, int>>& seen) {
  for (BubbleSpawner* v : s.findObjectsOfType<BubbleSpawner>()) {
    if (!v->enemy || std::abs(v->transform().position().x - at.x) > 8 || v->timePointer != 0) continue;
    const std::string what = v->gameObject().name() + ".BubbleSpawner.timePointer == 0";
    if (std::none_of(seen.begin(), seen.end(), [&](auto& e) { return e.first == what; })) seen.push_back({what, frame});
  }
}

// Each falling spike the first time it shakes, and each magma spawner the first time it throws
// a ball, as the expectation that says so.
void noteHazardsSetOff(Scene& s, int frame, std::vector<std::pair<std::string, int>>& passed) {
  auto note = [&](const std::string& what) {
    if (std::none_of(passed.begin(), passed.end(), [&](auto& e) { return e.first == what; }))
      passed.push_back({what, frame});
  };
  for (FallingSpike* k : s.findObjectsOfType<FallingSpike>())
    if (stateOf(*k, "isShaking")) note(k->gameObject().name() + ".FallingSpike.isShaking == true");
  for (MagmaballSpawner* m : s.findObjectsOfType<MagmaballSpawner>())
    if (!m->classInfo().field("currentBall")->write(m).is_null())
      note(m->gameObject().name() + ".MagmaballSpawner.currentBall != null");
}

// Each falling platform the first time it gives under the hero, as the expectation that says so
// (the lifts, springs and gloves are in the mover log).
void noteMoversUsed(Scene& s, int frame, std::vector<std::pair<std::string, int>>& used) {
  for (PlatformFalling* pf : s.findObjectsOfType<PlatformFalling>()) {
    if (stateOf(*pf, "isRising") || !stateOf(*pf, "down")) continue;
    const std::string what = pf->gameObject().name() + ".PlatformFalling.down == true";
    if (std::none_of(used.begin(), used.end(), [&](auto& e) { return e.first == what; })) used.push_back({what, frame});
  }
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
  const bool trace = std::getenv("BRICKHOP_RUNNER_TRACE") != nullptr;  // the hero's way, on stderr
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
  const LayerMask ground = LayerMask::of(layer::solid).with(layer::brick);
  int cooldown = 0, flagAt = -1, coins = 0, watched = 0, flyerWatched = 0;
  bool swimUp = false, water = false;
  // Driving: +1 right (the default), 0 waiting, -1 stepping back for a fire flower.
  int drive = 0, fetchTries = 0, throwAt = 0;
  std::vector<std::pair<int, std::string>> throws;  // frame, "Button.Class" that threw
  enum class Fetch { none, back, approach } fetch = Fetch::none;
  struct Gain {
    const char* field;
    int frame = -1;
  };
  Gain gains[] = {{"unlimitedPower"}, {"firePower"}, {"boombPower"}, {"magnetActive"}};
  std::vector<std::pair<std::string, int>> bumped;  // blocks emptied, and when
  // What became of the enemies: the subject a replay reads ("Enemy0.3.Enemy1.isDying"), the
  // frame, and what it was (a stomp, a kick, a knock-off by a weapon).
  struct Beaten {
    std::string subject, how;
    int frame;
  };
  std::vector<Beaten> beaten;
  int stomps = 0, kicks = 0, shots = 0;
  std::vector<std::pair<std::string, int>> passed;  // hazards set off (a spike let go, a ball thrown), and when
  std::vector<std::pair<std::string, int>> vents;   // bubble vents seen bubbling, and when
  std::vector<Chase> chases;
  std::vector<std::pair<std::string, int>> used;    // platforms that sank under it, and when
  int hurtAt = -1;
  bool boarding = false;                       // hopped towards a carrying platform, not yet down
  std::pair<int, Key> pipeKeyUp{-1, Key::S};   // when to let go of a pipe key
  runner::MoverLog moved;                      // lifts ridden, springs and gloves, pipes taken
  Vec3 start;
  std::string theme, flagPath, cameraY, themeSprite, dunesOrder;
  for (int f = 1; f <= kMaxFrames; ++f) {
    Scene& s = *engine.scene();
    Player* p = s.findObjectOfType<Player>();
    const Vec3 at = p->transform().position();
    auto setDrive = [&](int want) {
      if (want == drive) return;
      const char* button[] = {"LeftBtn", "", "RightBtn"};
      const Key key[] = {Key::A, Key::Count, Key::D};
      if (drive != 0) {
        if (buttons) pressButton(s, button[drive + 1], false);
        else engine.input().queueKey(key[drive + 1], false);
        say(f, std::string(buttons ? "release " : "keyup ") + (buttons ? button[drive + 1] : keyName(key[drive + 1])));
      }
      if (want != 0) {
        if (buttons) pressButton(s, button[want + 1], true);
        else engine.input().queueKey(key[want + 1], true);
        say(f, std::string(buttons ? "press " : "keydown ") + (buttons ? button[want + 1] : keyName(key[want + 1])));
      }
      drive = want;
    };
    auto jump = [&](const char* why) {
      if (buttons) pressButton(s, "JumpBtn", true);
      else engine.input().queueKey(Key::W, true);
      say(f, std::string(buttons ? "tap JumpBtn" : "hold W 2") + "  # x " + std::to_string(int(at.x)) + " " + why);
      cooldown = 24;
    };
    int wantDrive = -2;  // the drive the rules below settle on this frame (-2: leave it)
    // What the movers ask (level_runner_movers.h): wait, go on, jump, or press the pipe's arrow.
    auto followMover = [&](const runner::MoverAdvice& a) {
      using A = runner::MoverAdvice;
      if (a.act == A::wait) wantDrive = 0;
      if (a.act == A::go) wantDrive = 1;
      if (a.act == A::jump && cooldown == 0) {
        wantDrive = 1;
        jump(a.why);
        boarding = std::string(a.why) == "board";
      }
      if (a.act == A::pipeDown || a.act == A::pipeUp) wantDrive = 0;
      if ((a.act == A::pipeDown || a.act == A::pipeUp) && cooldown == 0) {
        if (buttons) {
          if (pressButton(s, "PipeBtn", true)) pressButton(s, "PipeBtn", false);
          say(f, "tap PipeBtn  # x " + std::to_string(int(at.x)) + " secret pipe");
        } else {
          const Key k = a.act == A::pipeUp ? Key::W : Key::S;
          engine.input().queueKey(k, true);
          pipeKeyUp = {f + 6, k};
          say(f, std::string("hold ") + keyName(k) + " 6  # x " + std::to_string(int(at.x)) + " secret pipe");
        }
        moved.pressedPipe(f);
        cooldown = 60;
      }
    };
    if (pipeKeyUp.first == f) engine.input().queueKey(pipeKeyUp.second, false);
    if (f == kStart) setDrive(1);
    if (cooldown > 0) --cooldown;
    if (f > kStart && !p->deadlyDamage && flagAt < 0) {
      const Threat threat = nearestThreat(s, at, p->rb->velocity().x);
      // Throw at an enemy that a fireball or a blast gets rid of, and now and then while a power
      // lasts (the fire or bomb button, whichever shows).
      const char* btn = p->powers.firePower ? "FireBtn" : "BombBtn";
      GameObject* shown = (p->powers.firePower || p->powers.boombPower) ? s.find(btn) : nullptr;
      const bool target = threat.shootable && threat.dx > 1.5f && threat.dx < 6.5f && f >= throwAt - 170;
      if (shown && shown->activeInHierarchy() && (f >= throwAt || target)) {
        if (buttons) {
          if (pressButton(s, btn, true)) {
            pressButton(s, btn, false);
            say(f, std::string("tap ") + btn);
          }
        } else {
          engine.input().queueKey(Key::E, true);
          say(f, "hold E 2");
        }
        throws.push_back({f, p->powers.firePower ? "FireBtn.FireballBtn" : "BombBtn.BoombBtn"});
        throwAt = f + 960;
      }
      if (!buttons && throwAt - 958 == f) engine.input().queueKey(Key::E, false);  // "hold E 2"
      if (!p->inWater) {
        // A fire flower on its block close by: step back, then run and jump onto the block.
        PowerUpFire* flower = nullptr;
        for (PowerUpFire* pf : s.findObjectsOfType<PowerUpFire>())
          if (pf->transform().position().x - at.x > -4 && pf->transform().position().x - at.x < 3) flower = pf;
        const bool chased = chasedByWall(s, at);
        if (chased) fetch = Fetch::none;
        if (flower && !chased && fetch == Fetch::none && p->isGrounded && fetchTries < 3 && cooldown == 0) {
          fetch = Fetch::back;
          fetchTries++;
        }
        if (!flower) fetch = Fetch::none;
        if (fetch == Fetch::back) {
          setDrive(-1);
          if (at.x <= flower->transform().position().x - 2.6f) fetch = Fetch::approach;
        }
        if (fetch == Fetch::approach) {
          setDrive(1);
          if (at.x >= flower->transform().position().x - 2.3f && p->isGrounded && cooldown == 0) {
            jump("fire flower");
            fetch = Fetch::none;
          }
        }
        // Wait for a power-up walking (or rising) behind, until it reaches the hero, but never
        // under a hanging spike; wait before a lava pool while its magma ball flies.
        bool wait = fetch == Fetch::none &&
                    (pickupBehind<PowerUp>(s, at.x, at.y, 12) || pickupBehind<PowerUpBoomb>(s, at.x, at.y, 12)) &&
                    !spikeOverhead(s, at);
        wait = wait || (fetch == Fetch::none && p->isGrounded && magmaComing(s, at));
        // Before jumping a pit or up onto a wall, look where the jump comes down: while an enemy
        // walks there, stand and watch (a few seconds at most).
        bool edge = p->isGrounded && takeOffAhead(s, at, ground);
        if (edge && flyerInTheWay(s, at) && flyerWatched < 12 * 240) {
          wait = true;
          ++flyerWatched;
        }
        if (edge && enemyBetween(s, at.x + 3, at.x + 8, at.y) && watched < 6 * 240) {
          wait = true;
          ++watched;
        } else if (!edge) {
          watched = 0;
        }
        wait = wait && !chased;
        if (fetch == Fetch::none) wantDrive = wait ? 0 : 1;
      }
      if (!p->inWater) {
        swimUp = false;  // leaving the water lets go of the swim buttons
        const bool wall = wallAhead(s, at, ground);
        // An enemy ahead: come down on one that can be stomped (the jump lands about 0.78 s
        // after take-off), jump over the others (at the top of the jump, about 0.43 s in).
        bool enemy = false;
        if (threat.answer != Answer::none && threat.closing > 0.5f) {
          const float meet = threat.dx / threat.closing;
          enemy = meet < (threat.answer == Answer::stomp ? 0.78f : 0.45f);
        }
        const bool pit = pitAhead(s, at, ground);
        // Spikes just ahead are a pit unless the hero is powered and not blinking; a fire wall
        // is jumped from farther off.
        bool hazard = (spikeAhead(s, at, 0.6f, 1.2f) || fireAhead(s, at, 1.5f, 2.1f)) &&
                      (!p->powers.unlimitedPower || p->unkillable);
        const bool block = blockToBump(s, *p, at, p->rb->velocity().x);
        // Platforms, pipes: what they ask comes first (level_runner_movers.h).
        const runner::MoverAdvice mover = fetch == Fetch::none ? runner::moverAdvice(s, *p, pit) : runner::MoverAdvice{};
        if (mover.act != runner::MoverAdvice::none) {
          followMover(mover);
        } else if (boarding && !p->isGrounded) {
          // In the air after hopping towards a carrier: come down on it, not past it.
          GameObject* carrier = runner::carrierAhead(s, {at.x - 3, at.y, at.z});
          wantDrive = carrier && at.x > carrier->transform().position().x - 0.2f ? 0 : 1;
        } else if ((fetch == Fetch::none && wantDrive >= 0 ? wantDrive : drive) == 1 && p->isGrounded && cooldown == 0 &&
                   (wall || pit || hazard || block || enemy) &&
                   !(wall && ridingLift(s, *p))) {
          jump(wall ? "wall" : pit ? "pit" : hazard ? "hazard" : block ? "block" : "enemy");
        }
        if (p->isGrounded && cooldown < 20) boarding = false;
        if (fetch == Fetch::none && wantDrive >= 0) setDrive(wantDrive);
        if (cooldown == 23 && buttons) pressButton(s, "JumpBtn", false);
        if (cooldown == 22 && !buttons) engine.input().queueKey(Key::W, false);
      } else if (f > kStart + 20) {
        const bool want = swimUpWanted(s, at, ground, cruise);
        if (want != swimUp && pressButton(s, "SwimUpBtn", want)) {
          say(f, want ? "press SwimUpBtn" : "release SwimUpBtn");
          swimUp = want;
        }
      }
    }
    if (trace && f % 60 == 0)
      std::fprintf(stderr, "frame %d x %.2f y %.2f grounded %d drive %d riding %d\n", f, at.x, at.y, p->isGrounded, drive,
                   runner::riddenPlatform(*p) != nullptr);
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
    for (Gain& g : gains)
      if (g.frame < 0 && q->classInfo().field(g.field)->write(q).get<bool>()) g.frame = f;
    if (hurtAt < 0 && q->unkillable) hurtAt = f;
    // Enemies stomped, kicked or knocked off this frame. Spawned ones carry their template's
    // name, which several may share: they are counted but not named in the replay.
    auto note = [&](const Component& e, const char* field, const char* how, int& count) {
      if (!e.classInfo().field(field)->write(&e).get<bool>()) return;
      const std::string subject = e.gameObject().name() + "." + e.classInfo().name + "." + field;
      if (std::any_of(beaten.begin(), beaten.end(), [&](const Beaten& b) { return b.subject == subject; })) return;
      beaten.push_back({subject, how, f});
      ++count;
      std::printf("# %s %s at frame %d, x %.1f\n", how, e.gameObject().name().c_str(), f, e.transform().position().x);
    };
    auto walkers = [&](auto* e) {
      if (e->walk.isKnockedOff) note(*e, "isKnockedOff", "knocked off", shots);
      else if (e->walk.isDying) note(*e, "isDying", "stomped", stomps);
    };
    for (Enemy1* e : now.findObjectsOfType<Enemy1>()) walkers(e);
    for (Enemy3* e : now.findObjectsOfType<Enemy3>()) walkers(e);
    for (Enemy9* e : now.findObjectsOfType<Enemy9>()) walkers(e);
    for (Enemy11* e : now.findObjectsOfType<Enemy11>()) walkers(e);
    for (Enemy2* e : now.findObjectsOfType<Enemy2>()) {
      note(*e, "inShell", "stomped", stomps);
      note(*e, "inShellMove", "kicked", kicks);
    }
    if (q->unkillable && hurtAt == f) std::printf("# hurt at frame %d, x %.1f\n", f, q->transform().position().x);
    noteHazardsSetOff(now, f, passed);
    noteVentsBubbling(now, q->transform().position(), f, vents);
    if (flagAt < 0) watchChase(now, q->transform().position(), chases);
    moved.note(now, *q, f);
    noteMoversUsed(now, f, used);
    for (Block* b : now.findObjectsOfType<Block>()) {
      std::string name = b->gameObject().name();
      bool empty = b->classInfo().field("isEmpty")->write(b).get<bool>();
      if (empty && std::none_of(bumped.begin(), bumped.end(), [&](auto& e) { return e.first == name; }))
        bumped.push_back({name, f});
    }
    if (q->deadlyDamage) {
      std::printf("# died at frame %d, x %.2f y %.2f\n", f, q->transform().position().x, q->transform().position().y);
      // What was near, to tell which enemy or hazard it was.
      for (GameObject* o : now.objects())
        if (o->layer() == layer::enemy || o->layer() == layer::slidingShell || o->layer() == layer::hazard)
          if (std::abs(o->transform().position().x - q->transform().position().x) < 3 && !o->isDestroyed())
            std::printf("#   near: %s at x %.2f y %.2f\n", o->name().c_str(), o->transform().position().x,
                        o->transform().position().y);
      break;
    }
    if (flagAt < 0 && engine.prefs().getInt("completedLevels") >= levelInGame) {
      flagAt = f;
      std::printf("# flag at frame %d\n", f);
    }
    if (flagAt > 0 && f > flagAt + kSlack) break;
  }
  if (auto* st = engine.scene()->findObjectOfType<ScoreText>()) coins = st->coin;
  // What the flag banked: coins a magnet pulls in after the flag count on screen, not in the save.
  const int banked = engine.prefs().getInt("coins");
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
  if (!bumped.empty() || hurtAt > 0 || !throws.empty() ||
      std::any_of(std::begin(gains), std::end(gains), [](const Gain& g) { return g.frame > 0; })) {
    r << "\n# the blocks it bumps and the powers it takes and uses\n";
    for (const auto& [name, frame] : bumped)
      r << "expect by " << frame << ": " << name << ".Block.isEmpty == true\n";
    for (const Gain& g : gains)
      if (g.frame > 0) r << "expect by " << g.frame << ": Player." << g.field << " == true\n";
    if (hurtAt > 0) r << "expect by " << hurtAt << ": Player.unkillable == true\n";
    for (const auto& [frame, button] : throws)  // each throw locks its button for 0.5 s
      r << "expect at " << frame + 1 << ": " << button << ".isCoolingDown == true\n";
  }
  if (!passed.empty()) {
    r << "\n# the hazards it sets off on its way and gets past\n";
    for (const auto& [what, frame] : passed) r << "expect by " << frame << ": " << what << "\n";
  }
  if (!vents.empty()) {
    r << "\n# the bubble vents it swims past bubble\n";
    for (const auto& [what, frame] : vents) r << "expect at " << frame << ": " << what << "\n";
  }
  if (!chases.empty()) {
    r << "\n# the spike wall chases it to the flag, never nearer than " << num(chases.front().closest)
      << " units, and stops there\n";
    for (const Chase& c : chases) r << "expect at " << end << ": " << c.wall << ".Spikewall.stopped == true\n";
  }
  if (!beaten.empty()) {
    r << "\n# the enemies it gets the better of (" << stomps << " stomped, " << kicks << " kicked, " << shots
      << " knocked off)\n";
    for (const Beaten& b : beaten)
      if (b.subject.rfind("Enemy", 0) == 0 || b.subject.rfind("Spawner", 0) == 0)
        r << "expect by " << b.frame << ": " << b.subject << " == true  # " << b.how << "\n";
  }
  if (!moved.empty()) {
    r << "\n# the lifts it rides, the springs and gloves that throw it, the secret pipes it takes\n";
    for (const auto& line : moved.expectations(end)) r << line << "\n";
  }
  if (!used.empty()) {
    r << "\n# the platforms that give under it\n";
    for (const auto& [what, frame] : used) r << "expect by " << frame << ": " << what << "\n";
  }
  r << "\n# it gets along and through\n"
    << "expect by " << end << ": pref int completedLevels >= " << levelInGame << "\n";
  if (!flagPath.empty()) r << "expect by " << end << ": \"" << flagPath << ".Flag.reached\" == true\n";
  r << "expect at " << end << ": Player.deadlyDamage == false\n"
    << "expect at " << end << ": log \"deadly damage\" == 0\n"
    << "expect at " << end << ": ScoreText.coin >= " << coins << "\n"
    << "expect at " << end << ": pref int coins >= " << banked << "\n"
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
