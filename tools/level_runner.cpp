// level_runner: plays one level of a level scene headlessly with a few simple rules, the way a
// careful beginner would (hold right; jump at a wall or a pit edge, and under every question
// block; wait for a power-up walking up from behind, but never under a hanging spike; step back
// and jump onto a block to take its fire flower; jump over spikes and fire walls unless powered;
// wait before a lava pool while its magma ball flies; ride a lift up a wall rather than jump off
// it; stomp a walker that can be stomped, jump
// over the others, and wait at an edge while one walks where the jump comes down; break bricks
// when powered; throw a fireball or bomb at an enemy ahead, and now and then while the power
// lasts; never wait nor step back with a spike wall close behind; under water, hold swim-up at an
// obstacle or when sinking below a cruising depth; wait at an edge while a cannon's ball would
// cross the jump; jump through a trophy a jump overhead), and prints what it did as replay
// lines, or writes a whole replay that checks the level's start, theme, the powers taken, the
// blocks bumped, the hazards set off, the vents bubbling, the walls stopped, the enemies beaten,
// the cannons' volleys and bats met, the platforms ridden, the trophies won and the flag. It is
// how the level replays (assets/replays/level<N>_l<k>.replay) got their input;
// docs/levels.md has the steps. What it sees ahead is in runner_sight.h and its ways with the
// movers in level_runner_movers.h, which the beginner bot (beginner_bot.cpp) shares. CMake builds
// it beside the tests (target level_runner):
//
//   cmake --build build -j8 --target level_runner
//   build/level_runner 3                      # scene 1, level index 0-4, keyboard
//   build/level_runner 0 --buttons            # drive with the touch buttons instead of D and W
//   build/level_runner 2 --scene 2 --replay assets/replays/level2_l2.replay
//   build/level_runner 0 --scene 7 --no-pipes   # past the secret pipes, not down them
//   build/level_runner 0 --scene 7 --note "..." --replay F   # a comment line for the header
//   build/level_runner 2 --scene 2 --checkpoint --replay assets/replays/level2_l2_checkpoint.replay
//   build/level_runner 2 --scene 2 --checkpoint --resume-wait 620   # stand longer on the checkpoint
//
// --checkpoint plays on past the level's checkpoint, then runs right without jumping anything but
// walls (diving, under water, but over walls) until it dies in the next pit or hazard, presses retry,
// and from the checkpoint plays to the flag as before; its replay checks the checkpoint saved
// whole, the death, the retry on the checkpoint with the coins as saved, and the flag
// (tools/record_checkpoint_replays.sh records all of them).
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
#include <map>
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
#include "enemies/Enemy10.h"
#include "enemies/Enemy5.h"
#include "enemies/Enemy11.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy8.h"
#include "enemies/Enemy9.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "game/SavedCheckpoint.h"
#include "hazards/BubbleSpawner.h"
#include "hazards/BoxingGlove.h"
#include "hazards/FallingSpike.h"
#include "hazards/Firewall.h"
#include "hazards/HazardSteps.h"
#include "hazards/MagmaballSpawner.h"
#include "hazards/Spike.h"
#include "hazards/Spikewall.h"
#include "level/Checkpoint.h"
#include "level/Flag.h"
#include "level/Level.h"
#include "level/ScoreText.h"
#include "menus/TrophiesSc.h"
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
constexpr int kMaxCheckpointFrames = 30000;  // two runs at the level, a death and a retry
constexpr int kMostFramesToDie = 40 * 240;   // past the checkpoint, running blind
constexpr int kStart = 500;      // the controls show at frame 480
constexpr int kSlack = 240;      // the replay runs this long past the flag

int usage() {
  std::fprintf(stderr, "usage: level_runner LEVEL(0-4) [--scene N] [--buttons] [--no-pipes] [--note TEXT] "
               "[--checkpoint [--resume-wait FRAMES]] [--replay OUT.replay]\n");
  return 2;
}

// The exit status: 0 once the replay is written.
int writeReplay(const std::string& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  if (!file) {
    std::fprintf(stderr, "level_runner: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("# wrote %s\n", path.c_str());
  return 0;
}

std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  std::string s = b;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// A cannon's ball that a jump taken now would meet: each ball flies straight on at its speed;
// the jump carries the hero forward, 4.1 up in 0.43 s and back down in 0.38 s.
bool shotInTheWay(Scene& s, Vec3 at) {
  for (Enemy10_2* shot : s.findObjectsOfType<Enemy10_2>()) {
    const Vec3 q = shot->transform().position();
    auto* body = shot->gameObject().getComponent<Rigidbody2D>();
    if (!body || std::abs(q.x - at.x) > 16) continue;
    const Vec2 v = body->velocity();
    for (float t = 0; t < 1.1f; t += 0.02f) {
      const float up = t < 0.43f ? 4.1f * (1 - (0.43f - t) * (0.43f - t) / (0.43f * 0.43f))
                                 : 4.1f - 4.1f * (t - 0.43f) * (t - 0.43f) / (0.38f * 0.38f);
      const float hy = at.y + std::max(up, 0.0f);
      // From a standstill the run takes a moment to get going: somewhere between 4.5 and 7 a second.
      for (float run : {4.5f, 5.75f, 7.0f})
        if (std::abs(q.x + v.x * t - (at.x + run * t)) < 1.2f && std::abs(q.y + v.y * t - hy) < 1.0f) return true;
    }
  }
  return false;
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
  bool buttons = false, pipes = true, checkpointMode = false;
  int resumeWait = kStart;  // frames from the retry's load to the first step
  const bool trace = std::getenv("BRICKHOP_RUNNER_TRACE") != nullptr;  // the hero's way, on stderr
  std::string replayOut, note;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--buttons") buttons = true;
    else if (a == "--no-pipes") pipes = false;
    else if (a == "--note" && i + 1 < argc) note = argv[++i];
    else if (a == "--checkpoint") checkpointMode = true;
    else if (a == "--resume-wait" && i + 1 < argc) resumeWait = std::atoi(argv[++i]);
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
  bool swimUp = false, swimDown = false, water = false;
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
  bool volleyWait = false;                     // standing while a cannon ball goes by
  std::vector<std::pair<std::string, int>> volleys;  // cannons that fired at the hero in range, first frame
  int volleyCount = 0, volleyWaits = 0;
  std::vector<std::pair<std::string, int>> swoops;   // bats that took off at the hero, and when
  std::map<std::string, float> cannonCount;          // each cannon's count since its last volley
  std::vector<std::pair<int, int>> trophiesWon;      // trophy number, frame it was won
  bool boarding = false;                       // hopped towards a carrying platform, not yet down
  std::pair<int, Key> pipeKeyUp{-1, Key::S};   // when to let go of a pipe key
  runner::MoverLog moved;                      // lifts ridden, springs and gloves, pipes taken
  Vec3 start;
  std::string theme, flagPath, cameraY, themeSprite, dunesOrder;
  // The checkpoint run: the first life up to the checkpoint, then blind to a death, dead
  // (waiting to press retry), and the life resumed at the checkpoint.
  enum class Life { first, seekingDeath, dead, resumed } life = Life::first;
  int driveFrom = kStart, reachedAt = -1, diedAt = -1, retryReadyAt = -1, retryAt = -1, reloadAt = -1;
  SavedCheckpoint reached;
  std::string checkpointName, resumedCamera, resumedHero;
  float flagX = 1e9f;
  bool turnedBack = false;  // nothing deadly ahead of the blind run: it goes back for the rest
  uint64_t loads = engine.sceneLoads();
  const int maxFrames = checkpointMode ? kMaxCheckpointFrames : kMaxFrames;
  for (int f = 1; f <= maxFrames; ++f) {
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
    if (f == driveFrom) setDrive(1);
    if (cooldown > 0) --cooldown;
    if (life == Life::dead) {
      // Let go of everything, and press retry a moment after the panel's buttons wake.
      setDrive(0);
      if (swimUp && pressButton(s, "SwimUpBtn", false)) say(f, "release SwimUpBtn");
      if (swimDown && pressButton(s, "SwimDownBtn", false)) say(f, "release SwimDownBtn");
      swimUp = swimDown = false;
      if (retryAt > 0 && f == retryAt + 1) pressButton(s, "RetryBtn", false);
      GameObject* retry = s.find("RetryBtn");
      auto* button = retry ? retry->getComponent<Button>() : nullptr;
      if (retryReadyAt < 0 && button && retry->activeInHierarchy() && button->interactable) retryReadyAt = f;
      if (retryAt < 0 && retryReadyAt > 0 && f == retryReadyAt + 60) {
        // Pressed where a replay's tap lands, after the frame's clock has moved on: the retry's
        // load is scheduled from that moment.
        engine.onScriptedInput = [&engine] { pressButton(*engine.scene(), "RetryBtn", true); };
        say(f, "tap RetryBtn  # from the checkpoint");
        retryAt = f;
      }
    }
    const bool seekDeath = life == Life::seekingDeath;
    if (seekDeath && !turnedBack && at.x > flagX - 12) {
      turnedBack = true;
      std::printf("# nothing deadly up to the flag: back the other way at frame %d\n", f);
    }
    if (f > driveFrom && life != Life::dead && !p->deadlyDamage && flagAt < 0) {
      const Threat threat = nearestThreat(s, at, p->rb->velocity().x);
      // Throw at an enemy that a fireball or a blast gets rid of, and now and then while a power
      // lasts (the fire or bomb button, whichever shows).
      const char* btn = p->powers.firePower ? "FireBtn" : "BombBtn";
      GameObject* shown = (p->powers.firePower || p->powers.boombPower) && !seekDeath ? s.find(btn) : nullptr;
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
        if (flower && !chased && !seekDeath && fetch == Fetch::none && p->isGrounded && fetchTries < 3 && cooldown == 0) {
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
        wait = wait && !chased && !seekDeath;
        if (fetch == Fetch::none) wantDrive = turnedBack ? -1 : wait ? 0 : 1;
      }
      if (!p->inWater) {
        swimUp = false;  // leaving the water lets go of the swim buttons
        if (swimDown && pressButton(s, "SwimDownBtn", false)) say(f, "release SwimDownBtn");
        swimDown = false;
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
        bool block = blockToBump(s, *p, at, p->rb->velocity().x);
        // A trophy a jump overhead (in a coin room, say): jump so that the hero passes through it.
        for (TrophiesSc* t : s.findObjectsOfType<TrophiesSc>()) {
          const Vec3 tp = t->transform().position();
          const float rise = tp.y - at.y;
          if (rise < 0.5f || rise > 3.6f) continue;
          const float tt = (20.5f - std::sqrt(std::max(0.0f, 20.5f * 20.5f - 4 * 18.4f * rise))) / (2 * 18.4f);
          const float under = at.x + p->rb->velocity().x * tt;
          if (under > tp.x - 0.3f && under < tp.x + 0.3f) block = true;
        }
        // Platforms, pipes: what they ask comes first (level_runner_movers.h).
        const runner::MoverAdvice mover =
            fetch == Fetch::none && !seekDeath ? runner::moverAdvice(s, *p, pit, pipes) : runner::MoverAdvice{};
        if (mover.act != runner::MoverAdvice::none) {
          followMover(mover);
        } else if (boarding && !p->isGrounded && !seekDeath) {
          // In the air after hopping towards a carrier: come down on it, not past it.
          GameObject* carrier = runner::carrierAhead(s, {at.x - 3, at.y, at.z});
          wantDrive = carrier && at.x > carrier->transform().position().x - 0.2f ? 0 : 1;
        } else if ((fetch == Fetch::none && wantDrive >= 0 ? wantDrive : drive) == 1 && p->isGrounded && cooldown == 0 &&
                   (wall || (!seekDeath && (pit || hazard || block || enemy))) &&
                   !(wall && ridingLift(s, *p))) {
          // A cannon's ball crossing where the jump goes: stand at the edge and let it pass.
          if ((wall || pit) && shotInTheWay(s, at)) {
            if (!volleyWait) {
              out.push_back("# frame " + std::to_string(f) + ", x " + std::to_string(int(at.x)) + ": a cannon ball passes");
              ++volleyWaits;
            }
            volleyWait = true;
            wantDrive = 0;
          } else {
            volleyWait = false;
            jump(wall ? "wall" : pit ? "pit" : hazard ? "hazard" : block ? "block" : "enemy");
          }
        }
        if (p->isGrounded && cooldown < 20) boarding = false;
        if (fetch == Fetch::none && wantDrive >= 0) setDrive(wantDrive);
        if (cooldown == 23 && buttons) pressButton(s, "JumpBtn", false);
        if (cooldown == 22 && !buttons) engine.input().queueKey(Key::W, false);
      } else if (f > kStart + 20) {
        if (turnedBack) setDrive(-1);
        // Blind past the checkpoint: dive for the sea floor's trenches and thorns, over walls.
        const bool obstacle = swimObstacle(s, at, ground, turnedBack ? -1.0f : 1.0f);
        const bool want = obstacle || (!seekDeath && at.y < swimTarget(s, at, cruise) - 0.4f);
        const bool down = seekDeath && !obstacle;
        if (down && swimUp && pressButton(s, "SwimUpBtn", false)) {
          say(f, "release SwimUpBtn");
          swimUp = false;
        }
        if (down != swimDown && pressButton(s, "SwimDownBtn", down)) {
          say(f, down ? "press SwimDownBtn" : "release SwimDownBtn");
          swimDown = down;
        }
        if (want != swimUp && !swimDown && pressButton(s, "SwimUpBtn", want)) {
          say(f, want ? "press SwimUpBtn" : "release SwimUpBtn");
          swimUp = want;
        }
      }
    }
    if (trace && f % (std::getenv("BRICKHOP_RUNNER_TRACE")[0] == '2' ? 6 : 60) == 0)
      std::fprintf(stderr, "frame %d x %.2f y %.2f grounded %d drive %d riding %d\n", f, at.x, at.y, p->isGrounded, drive,
                   runner::riddenPlatform(*p) != nullptr);
    engine.runFrame();
    engine.onScriptedInput = nullptr;
    Scene& now = *engine.scene();
    Player* q = now.findObjectOfType<Player>();
    if (checkpointMode) {
      if (engine.sceneLoads() != loads) {
        loads = engine.sceneLoads();
        if (life != Life::dead) {
          std::fprintf(stderr, "level_runner: the scene changed at frame %d without a retry\n", f);
          return 1;
        }
        reloadAt = f;
        driveFrom = f + resumeWait;
        turnedBack = false;
        life = Life::resumed;
        std::printf("# retried at frame %d\n", f);
        continue;  // the new scene starts in the next frame
      }
      if (life == Life::first)
        if (auto saved = SavedCheckpoint::of(engine.prefs(), levelInGame)) {
          reached = *saved;
          reachedAt = f;
          life = Life::seekingDeath;
          for (Checkpoint* c : now.findObjectsOfType<Checkpoint>())
            if (c->reached()) checkpointName = c->gameObject().name();
          std::printf("# checkpoint at frame %d, x %.2f y %.2f, %d coins\n", f, reached.x, reached.y, reached.coins);
        }
      if (life == Life::seekingDeath && q->deadlyDamage) {
        diedAt = f;
        life = Life::dead;
        std::printf("# died after the checkpoint at frame %d, x %.2f y %.2f\n", f, q->transform().position().x,
                    q->transform().position().y);
        continue;
      }
      if (life == Life::seekingDeath && f > reachedAt + kMostFramesToDie) {
        std::fprintf(stderr, "level_runner: no death in %d s past the checkpoint\n", kMostFramesToDie / 240);
        break;  // no flag: the lines so far are printed, and the status says it failed
      }
      if (life == Life::dead) continue;
      if (life == Life::resumed && f == reloadAt + 30) {
        if (GameObject* cam = now.find("Main Camera")) resumedCamera = num(cam->transform().position().x);
        resumedHero = num(q->transform().position().x);
      }
    }
    if (f == 2) start = q->transform().position();
    if (f == 30)
      if (GameObject* cam = now.find("Main Camera")) cameraY = num(cam->transform().position().y);
    if (f == 60) {
      // What the level's zone set when the hero entered it, for the replay to check.
      if (Level* z = zoneOf(now, level)) {
        theme = z->classInfo().field("background")->write(z).get<std::string>();
        if (z->flag) flagPath = z->flag->gameObject().path();
        if (z->flag) flagX = z->flag->transform().position().x;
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
    for (Enemy10* c : now.findObjectsOfType<Enemy10>()) {
      const std::string name = c->gameObject().name();
      auto it = cannonCount.find(name);
      if (it != cannonCount.end() && c->fireTimePointer < it->second && c->dist < c->triggerDist) {
        ++volleyCount;
        if (std::none_of(volleys.begin(), volleys.end(), [&](auto& v) { return v.first == name; }))
          volleys.push_back({name, f});
      }
      cannonCount[name] = c->fireTimePointer;
    }
    for (int n = 0; n < 64; ++n)  // a trophy is won the moment it is touched ("trS<n>" = "tr<n>")
      if (engine.prefs().getString("trS" + std::to_string(n)) == "tr" + std::to_string(n) &&
          std::none_of(trophiesWon.begin(), trophiesWon.end(), [&](auto& t) { return t.first == n; })) {
        trophiesWon.push_back({n, f});
        std::printf("# trophy %d won at frame %d\n", n, f);
      }
    for (Enemy5* b : now.findObjectsOfType<Enemy5>())
      if (stateOf(*b, "isFlying") &&
          std::none_of(swoops.begin(), swoops.end(), [&](auto& e) { return e.first == b->gameObject().name(); }))
        swoops.push_back({b->gameObject().name(), f});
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
      for (Enemy10_2* shot : now.findObjectsOfType<Enemy10_2>())  // a cannon's ball flies on layer 0
        if ((shot->transform().position() - q->transform().position()).xy().length() < 3)
          std::printf("#   near: a cannon ball at x %.2f y %.2f\n", shot->transform().position().x,
                      shot->transform().position().y);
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
  if (checkpointMode && (reachedAt < 0 || reloadAt < 0)) {
    std::fprintf(stderr, "level_runner: the flag was reached without %s\n", reachedAt < 0 ? "a checkpoint" : "a retry");
    return 1;
  }
  if (replayOut.empty()) return 0;

  // A whole replay: the input, then what a level replay checks (docs/levels.md).
  const int end = flagAt + kSlack;
  std::ostringstream r;
  r << "# Level scene " << sceneIndex << ", level " << level << " (" << theme << "): played by tools/level_runner"
    << (checkpointMode ? " --checkpoint" : "") << "\n"
    << "# (" << (water ? "swims right, swim-up over obstacles" : "runs right, jumps at walls and pits")
    << (buttons ? ", with the touch buttons" : ", with the keyboard") << ") to its flag"
    << (pipes ? "" : ", walking past the secret pipes")
    << (checkpointMode ? ", dying once past its checkpoint and retrying from there" : "") << ".\n"
    << (note.empty() ? "" : "# " + note + "\n") << "#\n"
    << "# Frames are 1/240 s. The controls appear 2 s in (frame 480); the input starts at frame " << kStart << ".\n"
    << "version 1\nscene " << sceneIndex << "\nlevel " << level << "\n\n";
  for (const auto& l : out) r << l << "\n";
  if (checkpointMode) {
    const std::string x = num(reached.x), y = num(reached.y);
    r << "\n# passing the checkpoint saves its spot, the coins counted then and the level, whole\n"
      << "expect at " << reachedAt - 1 << ": pref float xPosition == 0\n"
      << "expect at " << reachedAt << ": pref float xPosition == " << x << "\n"
      << "expect at " << reachedAt << ": pref float yPosition == " << y << "\n"
      << "expect at " << reachedAt << ": pref int checkpointCoins == " << reached.coins << "\n"
      << "expect at " << reachedAt << ": pref int checkpointLevel == " << levelInGame << "\n";
    if (!checkpointName.empty()) r << "expect at " << reachedAt << ": " << checkpointName << ".Checkpoint.reached == true\n";
    r << "\n# then runs on blind into the next pit or hazard: a real death\n"
      << "expect at " << diedAt - 1 << ": Player.deadlyDamage == false\n"
      << "expect at " << diedAt << ": Player.deadlyDamage == true\n"
      << "expect at " << retryAt << ": GameOverPanel.active == true\n"
      << "\n# the retry starts on the checkpoint, the camera on it, with the coins as saved\n"
      << "expect at " << reloadAt + 2 << ": Player.deadlyDamage == false\n"
      << "expect at " << reloadAt + 2 << ": Hero.x > " << num(reached.x - 0.05f) << "\n"
      << "expect at " << reloadAt + 2 << ": Hero.x < " << num(reached.x + 0.05f) << "\n"
      << "expect at " << reloadAt + 2 << ": Hero.y > " << num(reached.y - 0.5f) << "\n"
      << "expect at " << reloadAt + 2 << ": Hero.y < " << num(reached.y + 0.5f) << "\n"
      << "expect at " << reloadAt + 2 << ": ScoreText.coin == " << reached.coins << "\n"
      << "expect at " << reloadAt + 2 << ": pref int checkpointCoins == " << reached.coins << "\n";
    if (!checkpointName.empty()) r << "expect at " << reloadAt + 2 << ": " << checkpointName << ".Checkpoint.reached == true\n";
    if (!resumedCamera.empty())
      r << "expect at " << reloadAt + 30 << ": \"Main Camera.x\" == " << resumedCamera << "  # the hero at x "
        << resumedHero << "\n";
    r << "\n# and from there to the flag, which forgets the checkpoint\n"
      << "expect by " << end << ": pref int completedLevels >= " << levelInGame << "\n";
    if (!flagPath.empty()) r << "expect by " << end << ": \"" << flagPath << ".Flag.reached\" == true\n";
    r << "expect at " << end << ": Player.deadlyDamage == false\n"
      << "expect at " << end << ": ScoreText.coin >= " << reached.coins << "\n"
      << "expect at " << end << ": pref float xPosition == 0\n"
      << "expect at " << end << ": pref float yPosition == 0\n"
      << "expect at " << end << ": pref int checkpointCoins == 0\n"
      << "expect at " << end << ": EndPanel.active == true\n"
      << "frames " << end + 1 << "\n";
    return writeReplay(replayOut, r.str());
  }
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
  if (!volleys.empty()) {
    r << "\n# the cannons fire at it while it is in their range (" << volleyCount << " volleys); it jumps between "
      << "the balls" << (volleyWaits ? ", waiting at an edge " + std::to_string(volleyWaits) + " times for one to pass" : "")
      << (hurtAt < 0 ? ", and is never hit" : "") << "\n";
    for (const auto& [name, frame] : volleys) r << "expect at " << frame << ": " << name << ".Enemy10.fireTimePointer < 0.01\n";
    r << "expect at " << end << ": sound cannon >= " << volleyCount << "\n";
  }
  if (!swoops.empty()) {
    r << "\n# the bats swoop at it as it passes under them\n";
    for (const auto& [name, frame] : swoops) r << "expect by " << frame << ": " << name << ".Enemy5.isFlying == true\n";
  }
  if (!trophiesWon.empty()) {
    r << "\n# the trophies it finds and wins\n";
    for (const auto& [n, frame] : trophiesWon)
      r << "expect by " << frame << ": pref string trS" << n << " == \"tr" << n << "\"\n"
        << "expect by " << frame << ": pref string trM == \"trM1\"\n";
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
  return writeReplay(replayOut, r.str());
}
