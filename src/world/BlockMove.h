#pragma once
// A chain of moving blocks: the current block travels along its waypoint's vector; when it
// stands on the waypoint it stays there, a new block is created on the same spot and becomes the
// current block for the next waypoint. After the last waypoint it logs "Done" and stops for
// good, leaving a trail of blocks, one on each waypoint.
//
// Each waypoint is both the direction of travel of its step and the point where the step ends,
// so it must lie ahead on the line from the step's start along the waypoint's own direction
// (in practice: a straight line through the world's origin). The load refuses a list that
// breaks this, naming the waypoint.
#include <vector>

#include "engine/Component.h"

namespace bh {

class BlockMove : public Component {
  BH_COMPONENT(BlockMove)
 public:
  float speed = 0;
  std::vector<Vec3> directs;
  std::vector<ObjectRef> blocks;
  int block = 0;
  const Template* moveBlock = nullptr;
  bool move = false;

  void update() override;
  void checkAuthoring(AuthoringCheck& check) const override;

 private:
  ObjectRef lastBlock_;
  bool isDone_ = false;
};

}  // namespace bh
