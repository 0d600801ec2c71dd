/*
 * Cuts a replay text off at a frame and makes up seeded keyboard play. The play goes in bursts:
 * when one ends, a new one draws its direction, swim key, tap rhythm and care, and the frames in
 * between only time the jumps and look at the ground ahead. Each key change goes through one
 * method, which keeps the held set, the engine's input queue and the written lines in step. Frames
 * must be played in rising order, because burst ends, taps and releases are stored as frame
 * numbers.
 */
#include "support/RandomPlayer.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "player/Player.h"

namespace bh::testing {

// With until 40, "at 10 hold D 50" would end at 60, so it becomes a keydown at 10 and a keyup at
// 40. A hold that ends before until is copied whole and needs no closing line.
std::string leadIn(const std::string& replay, int until) {
  std::istringstream in(replay);
  std::string line, out;
  std::set<std::string> keys, buttons;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string at, verb, what;
    int frame = 0;
    if (!(words >> at >> frame >> verb >> what) || at != "at" || frame >= until) continue;
    if (verb == "hold") {  // "hold K n": down now, up n frames later
      int n = 0;
      words >> n;
      if (frame + n < until) {
        out += "at " + std::to_string(frame) + " hold " + what + " " + std::to_string(n) + "\n";
        continue;
      }
      verb = "keydown";
    }
    if (verb == "keydown") keys.insert(what);
    if (verb == "keyup") keys.erase(what);
    if (verb == "press") buttons.insert(what);
    if (verb == "release") buttons.erase(what);
    // The verb was overwritten above, so the text of the line tells a cut hold from a real
    // keydown, which is copied as it stands.
    out += (verb == "keydown" && line.find(" hold ") != std::string::npos)
               ? "at " + std::to_string(frame) + " keydown " + what + "\n"
               : line + "\n";
  }
  for (const auto& k : keys) out += "at " + std::to_string(until) + " keyup " + k + "\n";
  for (const auto& b : buttons) out += "at " + std::to_string(until) + " release " + b + "\n";
  return out;
}

// splitmix64: small, and the same numbers on every platform and standard library.
uint64_t RandomPlayer::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void RandomPlayer::key(Engine& engine, int frame, const std::string& k, bool down) {
  // A request that changes nothing is neither queued nor written, so callers need not know what is
  // held.
  if (down == (held_.count(k) > 0)) return;
  if (down) held_.insert(k);
  else held_.erase(k);
  static const std::pair<const char*, Key> kKeys[] = {
      {"D", Key::D}, {"A", Key::A}, {"W", Key::W}, {"Up", Key::Up}, {"Down", Key::Down}};
  for (const auto& [name, code] : kKeys)
    if (k == name) engine.input().queueKey(code, down);
  lines_ += "at " + std::to_string(frame) + (down ? " keydown " : " keyup ") + k + "\n";
}

void RandomPlayer::newBurst(Engine& engine, int frame) {
  burstEnd_ = frame + 24 + below(312);
  const int h = below(100), v = below(100), j = below(100);
  drive_ = h < 65 ? "D" : h < 80 ? "A" : "";  // run right mostly, sometimes left, sometimes stop
  swim_ = v < 25 ? "Up" : v < 40 ? "Down" : "";
  careful_ = below(100) < 85;
  // Old keys go up before new ones go down. A key that both bursts want stays down and gets no new
  // line.
  for (const char* k : {"D", "A", "Up", "Down"})
    if (held_.count(k) && drive_ != k && swim_ != k) key(engine, frame, k, false);
  // A tap still under way keeps its own release frame; with none pending, W can only be down from
  // a long hold, which ends here.
  if (tapUp_ == 0) key(engine, frame, "W", false);
  if (!drive_.empty()) key(engine, frame, drive_, true);
  if (!swim_.empty()) key(engine, frame, swim_, true);
  tapEvery_ = j < 50 ? 20 + below(160) : 0;
  nextTap_ = tapEvery_ ? frame + below(tapEvery_) : 0;
  if (j >= 50 && j < 58) key(engine, frame, "W", true);  // one long hold
}

void RandomPlayer::play(Engine& engine, int frame) {
  // Nothing is drawn before from_, so the length of a lead-in does not shift the random sequence.
  if (frame < from_) return;
  if (frame >= burstEnd_) newBurst(engine, frame);
  if (tapUp_ && frame >= tapUp_) {
    key(engine, frame, "W", false);
    tapUp_ = 0;
  }
  bool jump = tapEvery_ && frame >= nextTap_;
  if (jump) nextTap_ = frame + tapEvery_;

  // A beginner's care: jump at a wall or a pit edge just ahead, and no idle jump into a pit
  // that is coming (wait for its edge).
  Scene* scene = engine.scene();
  Player* hero = scene ? scene->findObjectOfType<Player>() : nullptr;
  if (cooldown_ > 0) --cooldown_;
  if (careful_ && hero && hero->isGrounded && !hero->inWater && !drive_.empty()) {
    const float ahead = drive_ == "D" ? 1.0f : -1.0f;
    const Vec3 at = hero->transform().position();
    auto solid = [&](float dx, float dy, float r) {
      return scene->physics().overlapCircle({at.x + ahead * dx, at.y + dy}, r, hero->ground) != nullptr;
    };
    auto pitAt = [&](float dx) {
      // Five probes, from 0.75 to 4.75 below the hero's centre; one that meets ground is enough to
      // rule out a pit.
      for (float d = -0.75f; d > -5.0f; d -= 1.0f)
        if (solid(dx, d, 0.1f)) return false;
      return true;
    };
    bool wall = solid(0.85f, -0.2f, 0.2f) || solid(0.85f, 0.3f, 0.2f);
    bool edge = pitAt(0.7f);
    if ((wall || edge) && cooldown_ == 0) {
      jump = true;
      // The next careful jump can come 24 frames later at the earliest.
      cooldown_ = 24;
    } else if (jump && (pitAt(1.7f) || pitAt(2.7f))) {
      jump = false;
    }
  }
  if (jump && tapUp_ == 0 && !held_.count("W")) {
    key(engine, frame, "W", true);
    // The tap lasts 1 to 12 frames.
    tapUp_ = frame + 1 + below(12);
  }
}

}  // namespace bh::testing
