#include "world/BlockMove.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Travel.h"

namespace bh {

namespace {

std::string point(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
  return buf;
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Whether a block travelling from `from` along `d` meets the point `d` (x and y), allowing for
// the rounding of the numbers in the data.
bool onPath(Vec2 from, Vec2 d) {
  const Vec2 rest = d - from;
  if (rest.length() == 0) return true;
  const float len = d.length();
  if (len == 0) return false;
  const Vec2 u = d / len;
  return dot(u, rest) > 0 && std::fabs(cross(u, rest)) <= 1e-3f;
}

}  // namespace

void BlockMove::describe(ClassBuilder<BlockMove>& c) {
  c.summary("A chain of moving blocks: the current block travels along its waypoint's vector until it stands on "
            "it, a new block is created there for the next waypoint; after the last one it logs \"Done\".")
      .field("speed", &BlockMove::speed, "travel of the current block, units per frame (not per second)")
      .field("directs", &BlockMove::directs,
             "the waypoints: each is the direction of travel of its step and the point (x, y) where the step ends")
      .field("blocks", &BlockMove::blocks, "the blocks of the chain: the data gives the first; each reached waypoint adds one")
      .field("block", &BlockMove::block, "index of the current step and of its block in `blocks` (0 at the start)")
      .field("moveBlock", &BlockMove::moveBlock, "template of the block created at each reached waypoint")
      .state("lastBlock", &BlockMove::lastBlock_, "the block created most recently")
      .field("move", &BlockMove::move, "the chain moves only while this is set")
      .state("isDone", &BlockMove::isDone_, "every step is finished (\"Done\" was logged)");
}
BH_REGISTER_COMPONENT(BlockMove)

void BlockMove::checkAuthoring(AuthoringCheck& check) const {
  const int steps = static_cast<int>(directs.size());
  if (block < 0) return check.problem("block", "must be 0 or more");
  if (block >= steps) return;  // done from the start
  // The chain's blocks are scene objects: a template checked on its own has them empty.
  if (!check.scenePlaced()) return;
  if (block >= static_cast<int>(blocks.size()) || !blocks[block])
    return check.problem("blocks", "the chain's current block (entry " + std::to_string(block) + ") is missing");
  if (!(speed > 0)) return check.problem("speed", "must be above 0 units per frame");
  if (!moveBlock) return check.problem("moveBlock", "no template for the blocks laid on the waypoints");
  Vec2 from = blocks[block]->transform().position().xy();
  for (int i = block; i < steps; ++i) {
    const Vec2 d = directs[i].xy();
    if (!onPath(from, d))
      return check.problem("directs", "entry " + std::to_string(i) + " " + point(d) + " is never reached: from " +
                                          point(from) + " the block travels along " + point(d) +
                                          " and passes it by (each entry is both the direction of travel and the "
                                          "end point, so it must lie ahead on the line from the previous point along "
                                          "the entry itself)");
    from = d;
  }
}

void BlockMove::update() {
  if (isDone_) return;
  const int steps = static_cast<int>(directs.size());
  // The blocks stand still while the game is paused.
  if (move && block < steps && atFullSpeed(*this)) {
    GameObject* b = block < static_cast<int>(blocks.size()) ? blocks[block] : nullptr;
    if (!b || b->isDestroyed()) {
      move = false;  // the load check makes this a chain broken at run time: stop, do not crash
    } else {
      const Vec3 d = directs[block];
      Transform& t = b->transform();
      const Vec3 p = t.position();
      if (p.x == d.x && p.y == d.y) {
        lastBlock_ = instantiate(moveBlock, p);
        if (lastBlock_) lastBlock_->transform().setPosition(p);
        blocks.push_back(lastBlock_);
        block += 1;
      } else {
        Vec3 next = moveTowards(p, p + d, frameStep(*this, speed));
        // The step that would pass the waypoint ends on it, so rounding never lets a block slip by.
        const Vec2 rest = d.xy() - p.xy();
        if (rest.length() <= (next - p).length()) next = {d.x, d.y, next.z};
        t.setPosition(next);
      }
    }
  }
  if (block >= steps) {
    move = false;
    isDone_ = true;
    log().write("Done");
  }
}

}  // namespace bh
