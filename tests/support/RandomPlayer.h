#pragma once
// A seeded random player for the stuck-hero search. It may take over from a lead-in (the first
// frames of a level's shipped replay, so that runs begin all along the level), and plays in bursts of 0.1-1.4 s, each
// running right, left or not at all, tapping or holding jump or not, holding a swim key (the
// arrows swim in water) or not. In most bursts it also has a beginner's care: it jumps when
// it runs at a wall or a pit edge, so that it gets through a level instead of dying at its
// first pit. It plays with the keyboard and writes what it did as replay lines, so a run can
// be played again exactly.
#include <cstdint>
#include <set>
#include <string>

namespace bh {
class Engine;
}

namespace bh::testing {

// The action lines of the replay text `replay` before frame `until`, with everything still
// held let go at `until`: a lead-in after which another player takes over.
std::string leadIn(const std::string& replay, int until);

class RandomPlayer {
 public:
  // Plays from frame `from` on (counted from 1); earlier frames belong to a lead-in.
  explicit RandomPlayer(uint64_t seed, int from = 1) : state_(seed * 0x2545F4914F6CDD1Dull + 1), from_(from) {}
  // Queues this frame's input into engine.input(), before frame `frame` runs.
  void play(Engine& engine, int frame);
  // Replay action lines of everything played so far ("at F keydown D").
  const std::string& lines() const { return lines_; }

 private:
  uint64_t next();
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  void key(Engine& engine, int frame, const std::string& k, bool down);
  void newBurst(Engine& engine, int frame);
  uint64_t state_;
  int from_;
  std::string lines_;
  std::set<std::string> held_;
  int burstEnd_ = 0;
  std::string drive_, swim_;
  int tapEvery_ = 0;   // frames between jump taps; 0 = none
  bool careful_ = false;
  int nextTap_ = 0, tapUp_ = 0, cooldown_ = 0;
};

}  // namespace bh::testing
