#include "beginner_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "level_runner_movers.h"
#include "platforms/PlatformFalling.h"
#include "platforms/PlatformR.h"
#include "player/Player.h"
#include "runner_sight.h"

namespace bh::beginner {
namespace {

constexpr int kStart = 500;          // the controls show 480 frames after a level's load
constexpr int kJumpHold = 6;         // frames the jump key stays down
constexpr int kJumpCooldown = 24;    // after a jump goes off, the next may be decided
constexpr int kJumpTries = 12;       // frames a jump waits to land before it is pressed anyway
constexpr int kPanelWait = 2400;     // frames to wait for the game-over panel, then its reload
constexpr float kFrame = 1.0f / 240;

// BRICKHOP_BOT_TRACE set: the hero's way and the bot's jumps, on stderr.
bool tracing() {
  static const bool on = std::getenv("BRICKHOP_BOT_TRACE") != nullptr;
  return on;
}

// The bot's own chance: a SplitMix64 stream, so a seed plays the same on every machine.
class Chance {
 public:
  explicit Chance(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) / double(1ull << 53); }
  int between(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }  // both included
  bool chance(double p) { return unit() < p; }

 private:
  uint64_t state_;
};

// An input the bot has decided on, and the frame (counted from the attempt's load) it goes in.
struct Planned {
  enum Kind { drive, jumpDown, jumpUp, swimUp, throwDown, throwUp, pipeDown, pipeUp } kind;
  int at = 0;
  int value = 0;  // drive: 0 or 1; swimUp: held or not; pipe keys: the key as a Key; jumpDown: tries
  bool wall = false;  // jumpDown: a jump at a wall
};

// Where the hero will be `t` seconds on, going on as now: on the ground, or coming down on the
// floor under that place (the jump's fall, about 18.4 t² at the hero's gravity).
struct Foresight {
  Vec3 at;
  bool grounded = false;
};
Foresight foresee(Scene& s, const Player& p, float t) {
  const Vec3 at = p.transform().position();
  const Vec2 v = p.rb ? p.rb->velocity() : Vec2{};
  Foresight out{{at.x + v.x * t, at.y, at.z}, p.isGrounded};
  if (p.isGrounded || p.transform().parent()) return out;
  const float y = at.y + v.y * t - 18.4f * t * t;
  const float top = runner::floorTop(s, out.at.x, at.y - 0.4f, std::min(y, at.y) - 0.6f);
  if (std::isnan(top) || y - 0.5f > top + 0.1f) return out;  // still in the air then
  out.at.y = top + 0.5f;
  out.grounded = true;
  return out;
}

// One attempt at the level, from a load of its scene to a death, the flag or the time limit.
class Attempt {
 public:
  Attempt(Engine& engine, Chance& chance, const Style& style) : engine_(engine), chance_(chance), style_(style) {}

  // Before frame `frame` of the attempt runs (from 1): what goes in now, then what to do next.
  void play(int frame) {
    Scene& s = *engine_.scene();
    Player* p = s.findObjectOfType<Player>();
    if (!p) return;
    frameNow_ = frame;
    applyDue(s, frame);
    if (frame < kStart || p->deadlyDamage) return;
    if (frame == kStart) decideDrive(frame, 1);
    if (p->inWater) swim(s, *p, frame);
    else run(s, *p, frame);
  }

  // Everything held goes up: the hero has died, and the panel comes next.
  void letGo() {
    Scene& s = *engine_.scene();
    if (drive_ == 1) engine_.input().queueKey(Key::D, false);
    if (swimming_) pressButton(s, "SwimUpBtn", false);
    for (Key k : {Key::W, Key::E, Key::S}) engine_.input().queueKey(k, false);
    drive_ = 0;
    swimming_ = false;
    plan_.clear();
  }

 private:
  void schedule(Planned::Kind kind, int at, int value = 0, bool wall = false) { plan_.push_back({kind, at, value, wall}); }

  void applyDue(Scene& s, int frame) {
    Player* hero = s.findObjectOfType<Player>();
    std::vector<Planned> later;
    for (const Planned& a : plan_) {
      if (a.at != frame) continue;
      switch (a.kind) {
        case Planned::drive: setDrive(a.value); break;
        case Planned::jumpDown:
          // A jump at a wall is let be when it finds the hero riding a lift up that wall.
          // Otherwise it is pressed the moment it can go off (a press in the air is lost): on
          // the ground, just after leaving it, or on landing within a few frames.
          if (a.wall && hero && runner::ridingLift(s, *hero)) break;
          if (hero && (hero->isGrounded || hero->motion.coyoteJump || a.value >= kJumpTries)) {
            engine_.input().queueKey(Key::W, true);
            later.push_back({Planned::jumpUp, frame + kJumpHold});
          } else {
            later.push_back({Planned::jumpDown, frame + 1, a.value + 1, a.wall});
          }
          break;
        case Planned::jumpUp: engine_.input().queueKey(Key::W, false); break;
        case Planned::swimUp:
          if (pressButton(s, "SwimUpBtn", a.value != 0)) swimming_ = a.value != 0;
          else swimDecided_ = swimming_;  // the button was not there: decide again
          break;
        case Planned::throwDown: engine_.input().queueKey(Key::E, true); break;
        case Planned::throwUp: engine_.input().queueKey(Key::E, false); break;
        case Planned::pipeDown: engine_.input().queueKey(Key(a.value), true); break;
        case Planned::pipeUp: engine_.input().queueKey(Key(a.value), false); break;
      }
    }
    std::erase_if(plan_, [&](const Planned& a) { return a.at <= frame; });
    plan_.insert(plan_.end(), later.begin(), later.end());
    if (hesitateUntil_ == frame && decided_ == 1) setDrive(1);
  }

  // The drive actually held: D down (1) or nothing (0). A hesitation holds it at 0 meanwhile.
  void setDrive(int want) {
    if (frameNow_ < hesitateUntil_) want = 0;
    if (want == drive_) return;
    engine_.input().queueKey(Key::D, want == 1);
    drive_ = want;
  }
  void decideDrive(int frame, int want) {
    if (want == decided_) return;
    decided_ = want;
    schedule(Planned::drive, frame + style_.reactionFrames, want);
  }
  void decideJump(int frame, const char* why) {
    if (tracing()) std::fprintf(stderr, "  at %d decide jump: %s\n", frame, why);
    const int at = frame + style_.reactionFrames + chance_.between(0, style_.lateJumpFrames);
    schedule(Planned::jumpDown, at, 0, std::string(why) == "wall");
    jumpFree_ = at + kJumpCooldown;
  }

  // Now and then the bot lets go of the way on for a moment (0.15 to 0.6 s), where `may`.
  void hesitate(int frame, bool may) {
    if (may && drive_ == 1 && frame >= hesitateUntil_ && chance_.chance(style_.hesitationsPerMinute / (60.0 * 240.0))) {
      hesitateUntil_ = frame + chance_.between(36, 144);
      setDrive(0);
    }
  }

  void run(Scene& s, Player& p, int frame) {
    if (swimming_ || swimDecided_) {  // out of the water, the swim button goes
      if (swimming_) pressButton(s, "SwimUpBtn", false);
      swimming_ = swimDecided_ = false;
    }
    const LayerMask ground = LayerMask::of(layer::solid).with(layer::brick);
    const Vec3 at = p.transform().position();
    const float vx = p.rb ? p.rb->velocity().x : 0;
    // Where the hero will be when what is decided now goes in: the bot knows its own way, not
    // where the enemies and balls will have got to by then.
    const Foresight ahead = foresee(s, p, style_.reactionFrames * kFrame);
    const Vec3 seen = ahead.at;
    const bool chased = runner::chasedByWall(s, at);

    hesitate(frame, p.isGrounded && !chased);  // never with a spike wall behind
    const bool hesitating = frame < hesitateUntil_;

    const bool pit = runner::pitAhead(s, seen, ground);
    int want = 1;
    // Stand at an edge while an enemy walks where the jump comes down, or a flyer passes over
    // it; wait before a lava pool while its ball flies.
    const bool edge = ahead.grounded && runner::takeOffAhead(s, seen, ground);
    if (edge && watched_ < 6 * 240 &&
        (runner::enemyBetween(s, seen.x + 3, seen.x + 8, seen.y) || runner::flyerInTheWay(s, seen))) {
      want = 0;
      ++watched_;
    } else if (!edge) {
      watched_ = 0;
    }
    if (ahead.grounded && runner::magmaComing(s, seen)) want = 0;
    if (chased) want = 1;

    const runner::MoverAdvice mover = moverAdvice(s, p, seen, pit);
    bool jump = false;
    const char* why = mover.why;
    using A = runner::MoverAdvice;
    if (mover.act != A::none) {
      want = mover.act == A::go || mover.act == A::jump ? 1 : 0;
      jump = mover.act == A::jump;
      if (jump && frame >= jumpFree_) boarding_ = std::string(mover.why) == "board";
      if ((mover.act == A::pipeDown || mover.act == A::pipeUp) && frame >= jumpFree_) {
        const Key k = mover.act == A::pipeUp ? Key::W : Key::S;
        schedule(Planned::pipeDown, frame + style_.reactionFrames, int(k));
        schedule(Planned::pipeUp, frame + style_.reactionFrames + 6, int(k));
        jumpFree_ = frame + style_.reactionFrames + 60;
      }
    } else if (boarding_ && !p.isGrounded) {
      // In the air after hopping towards a carrier: come down on it, not past it.
      if (GameObject* carrier = runner::carrierAhead(s, {at.x - 3, at.y, at.z}))
        want = seen.x > foreseen(*carrier).x - 0.2f ? 0 : 1;
    } else if (!hesitating && ahead.grounded && want == 1) {
      const bool wall = runner::wallAhead(s, seen, ground);
      const runner::Threat threat = runner::nearestThreat(s, seen, vx);
      bool enemy = false;
      if (threat.answer != runner::Answer::none && threat.closing > 0.5f)
        enemy = threat.dx / threat.closing < (threat.answer == runner::Answer::stomp ? 0.78f : 0.45f);
      const bool hazard = (runner::spikeAhead(s, seen, 0.6f, 1.2f) || runner::fireAhead(s, seen, 1.5f, 2.1f)) &&
                          (!p.powers.unlimitedPower || p.unkillable);
      const bool block = runner::blockToBump(s, p, seen, vx);
      jump = (wall || pit || hazard || block || enemy) && !(wall && runner::ridingLift(s, p));
      why = wall ? "wall" : pit ? "pit" : hazard ? "hazard" : block ? "block" : "enemy";
      // Throw at an enemy a fireball or a blast gets rid of, with the power's button showing.
      GameObject* shown = p.powers.firePower ? s.find("FireBtn") : p.powers.boombPower ? s.find("BombBtn") : nullptr;
      if (shown && shown->activeInHierarchy() && threat.shootable && threat.dx > 1.5f && threat.dx < 6.5f &&
          frame >= throwFree_) {
        schedule(Planned::throwDown, frame + style_.reactionFrames);
        schedule(Planned::throwUp, frame + style_.reactionFrames + 2);
        throwFree_ = frame + style_.reactionFrames + 120;
      }
    }
    if (jump && (ahead.grounded || mover.act == A::jump) && frame >= jumpFree_) decideJump(frame, why);
    if (p.isGrounded && frame >= jumpFree_) boarding_ = false;
    decideDrive(frame, want);
    watchPlatforms(s);
  }

  // What the moving platforms ask (level_runner_movers.h), seen where they and the hero will be
  // when the answer goes in: a beginner has watched a platform go to and fro before trusting it.
  runner::MoverAdvice moverAdvice(Scene& s, const Player& p, Vec3 seen, bool pit) {
    if (runner::MoverAdvice pipe = runner::pipeAdvice(s, p); pipe.act != runner::MoverAdvice::none) return pipe;
    if (!p.isGrounded) return {};
    if (GameObject* ridden = runner::riddenPlatform(p)) {
      // A lift is left at its top, where it stops: it needs no foresight, and its start
      // under the hero's weight would mislead it.
      const bool lift = ridden->getComponent<PlatformFalling>() != nullptr;
      const Vec3 drift = lift ? Vec3{} : foreseen(*ridden) - ridden->transform().position();
      return runner::rideAdvice(s, p.transform().position() + drift, ridden->transform().position() + drift);
    }
    if (pit)
      if (GameObject* carrier = runner::carrierAhead(s, seen)) return runner::boardAdvice(seen, foreseen(*carrier));
    return {};
  }
  // A platform's place a reaction time on, at the speed it went last frame.
  Vec3 foreseen(const GameObject& g) const {
    const Vec3 now = g.transform().position();
    const auto was = platformsSeen_.find(&g);
    if (was == platformsSeen_.end()) return now;
    return now + (now - was->second) * float(style_.reactionFrames);
  }
  void watchPlatforms(Scene& s) {
    for (PlatformR* r : s.findObjectsOfType<PlatformR>()) platformsSeen_[&r->gameObject()] = r->transform().position();
    for (PlatformFalling* f : s.findObjectsOfType<PlatformFalling>())
      platformsSeen_[&f->gameObject()] = f->transform().position();
  }

  void swim(Scene& s, Player& p, int frame) {
    const LayerMask ground = LayerMask::of(layer::solid).with(layer::brick);
    const Vec3 at = p.transform().position();
    const float vx = p.rb ? p.rb->velocity().x : 0;
    const Vec3 seen{at.x + vx * style_.reactionFrames * kFrame, at.y, at.z};
    const int startPoint = LevelAddress::savedStartPoint(engine_.prefs());
    const float cruise = LevelAddress::height(startPoint) + 9 - 9.5f;  // mid-water in a sea level
    const bool want = runner::swimUpWanted(s, seen, ground, cruise);
    if (want != swimDecided_) {
      swimDecided_ = want;
      schedule(Planned::swimUp, frame + style_.reactionFrames + chance_.between(0, style_.lateJumpFrames), want);
    }
    hesitate(frame, true);
    decideDrive(frame, 1);
  }

  Engine& engine_;
  Chance& chance_;
  const Style& style_;
  std::vector<Planned> plan_;
  int frameNow_ = 0;
  int drive_ = 0, decided_ = 0;
  bool swimming_ = false, swimDecided_ = false, boarding_ = false;
  std::unordered_map<const GameObject*, Vec3> platformsSeen_;  // where each was last frame
  int jumpFree_ = 0, throwFree_ = 0, hesitateUntil_ = 0, watched_ = 0;
};

// "x 27.4 y -3.1 by Enemy0.1": the hero's place at its death and the enemies and hazards near.
std::string whereDied(Scene& s) {
  const Player* p = s.findObjectOfType<Player>();
  const Vec3 at = p->transform().position();
  char b[64];
  std::snprintf(b, sizeof b, "x %.1f y %.1f", at.x, at.y);
  std::string out = b;
  for (GameObject* o : s.objects())
    if ((o->layer() == layer::enemy || o->layer() == layer::slidingShell || o->layer() == layer::hazard) &&
        !o->isDestroyed() && std::abs(o->transform().position().x - at.x) < 3)
      out += " by " + o->name();
  return out;
}

uint64_t mix(uint64_t seed, int scene, int level) {
  return seed * 0x2545F4914F6CDD1Dull ^ (uint64_t(scene) << 40) ^ (uint64_t(level) << 32);
}

}  // namespace

Run playRun(const std::string& assetRoot, int scene, int level, uint64_t seed, const Style& style) {
  Run out;
  EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 1;  // the game's own chance as in a replay: only the bot's differs from run to run
  cfg.quietLog = true;
  cfg.assetRoot = assetRoot;
  Engine engine(std::move(cfg));
  const LevelAddress address = LevelAddress::of(scene, level);
  address.save(engine.prefs());
  std::string err;
  if (!engine.loadBuildList(&err) || !engine.loadScene(scene, &err)) {
    out.error = err;
    return out;
  }
  Chance chance(mix(seed, scene, level));
  while (out.deaths < style.lives) {
    Attempt attempt(engine, chance, style);
    bool died = false;
    for (int f = 1; f <= style.attemptFrames && !died; ++f) {
      attempt.play(f);
      if (tracing() && f % 20 == 0)
        if (Player* h = engine.scene()->findObjectOfType<Player>())
          std::fprintf(stderr, "frame %d x %.2f y %.2f vx %.2f grounded %d riding %d\n", f, h->transform().position().x,
                       h->transform().position().y, h->rb ? h->rb->velocity().x : 0.0f, h->isGrounded,
                       runner::riddenPlatform(*h) != nullptr);
      engine.runFrame();
      ++out.frames;
      if (engine.prefs().getInt("completedLevels") >= address.number) {
        out.cleared = true;
        return out;
      }
      Player* p = engine.scene()->findObjectOfType<Player>();
      died = p && p->deadlyDamage;
    }
    if (!died) {
      out.stuck = true;
      return out;
    }
    ++out.deaths;
    out.deathsSeen.push_back(whereDied(*engine.scene()));
    attempt.letGo();
    if (out.deaths == style.lives) break;
    // Retry as a player does: the game-over panel's retry button, then its reload.
    const uint64_t loads = engine.sceneLoads();
    bool pressed = false;
    for (int f = 0; f < kPanelWait && engine.sceneLoads() == loads; ++f) {
      Scene& s = *engine.scene();
      if (!pressed) {
        GameObject* retry = s.find("RetryBtn");
        if (retry && retry->activeInHierarchy() && pressButton(s, "RetryBtn", true)) pressed = true;
      } else {
        pressButton(s, "RetryBtn", false);
      }
      engine.runFrame();
      ++out.frames;
    }
    if (engine.sceneLoads() == loads) {
      out.error = "the game-over panel's retry did not reload the level";
      return out;
    }
  }
  return out;
}

void Tally::add(const Run& r) {
  ++runs;
  cleared += r.cleared;
  deaths += r.deaths;
  stuck += r.stuck;
}

Tally playLevel(const std::string& assetRoot, int scene, int level, int runs, uint64_t firstSeed, const Style& style,
                const std::function<void(uint64_t, const Run&)>& each) {
  Tally t;
  t.scene = scene;
  t.level = level;
  t.number = LevelAddress::of(scene, level).number;
  for (int i = 0; i < runs; ++i) {
    const Run r = playRun(assetRoot, scene, level, firstSeed + i, style);
    if (!r.error.empty()) {
      t.error = r.error;
      return t;
    }
    t.add(r);
    if (each) each(firstSeed + i, r);
  }
  return t;
}

std::string csvHeader() { return "level,scene,start_point,runs,cleared,success_rate,deaths_per_run,stuck"; }

std::string csvLine(const Tally& t) {
  char b[160];
  std::snprintf(b, sizeof b, "%d,%d,%d,%d,%d,%.3f,%.3f,%d", t.number, t.scene, t.level, t.runs, t.cleared,
                t.successRate(), t.deathsPerRun(), t.stuck);
  return b;
}

}  // namespace bh::beginner
