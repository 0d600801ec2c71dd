#pragma once
// The level runner's ways with the things that move the hero (tools/level_runner.cpp): ride
// platforms (wait for a carrying one at the pit's edge, hop on, stand still while it carries,
// step or jump off where the far side is in reach), take a secret pipe with its arrow and come
// back, and leave springs and gloves to throw the hero while it keeps running. A runner of
// other content calls moverAdvice() each frame before its own rules and follows what it says.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "hazards/BoxingGlove.h"
#include "level/SecLocT.h"
#include "platforms/PlatformFalling.h"
#include "platforms/PlatformR.h"
#include "platforms/Trampoline.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"

namespace bh::runner {

struct MoverAdvice {
  enum Act { none, wait, go, jump, pipeDown, pipeUp } act = none;
  const char* why = "";
};

// The platform the hero rides (it is the platform's child), or null.
inline GameObject* riddenPlatform(const Player& p) {
  Transform* parent = p.transform().parent();
  if (!parent) return nullptr;
  GameObject& g = parent->gameObject();
  return (g.getComponent<PlatformR>() || g.getComponent<PlatformFalling>()) ? &g : nullptr;
}

// The top of the solid ground in the column at x, searched from `from` down to `to`; NAN if none.
inline float floorTop(Scene& s, float x, float from, float to) {
  const LayerMask ground = LayerMask::of(layer::solid);
  if (s.physics().overlapCircle({x, from}, 0.05f, ground)) return NAN;  // a wall, not a floor
  for (float y = from; y > to; y -= 0.125f)
    if (s.physics().overlapCircle({x, y}, 0.05f, ground)) return y;
  return NAN;
}

// Riding: the hero stands still on the platform until the ground beyond its leading edge is
// level with its feet (step off: a lift at the top of its cliff) or within a jump (a circling
// platform nearing the far bank).
// The same seen from where the hero and the platform are (or will be) in the world.
inline MoverAdvice rideAdvice(Scene& s, Vec3 at, Vec3 platformAt) {
  const float feet = at.y - 0.5f;
  const float edge = platformAt.x + 1.5f;
  const float nearX = std::max(edge + 0.3f, at.x + 0.6f);
  const float step = floorTop(s, nearX, feet + 0.6f, feet - 0.8f);
  if (!std::isnan(step)) return {MoverAdvice::go, "step off"};
  for (float x = nearX; x < at.x + 4.0f; x += 0.25f) {
    const float top = floorTop(s, x, feet + 1.5f, feet - 2.5f);
    if (!std::isnan(top)) return {MoverAdvice::jump, "jump off"};
  }
  return {MoverAdvice::wait, "ride"};
}
inline MoverAdvice rideAdvice(Scene& s, const Player& p, const GameObject& platform) {
  return rideAdvice(s, p.transform().position(), platform.transform().position());
}

// A carrying platform that is the way over the pit ahead: one whose centre is up to 14 units
// ahead and within 7 of the hero's height. Null when the pit is simply jumped.
inline GameObject* carrierAhead(Scene& s, Vec3 at) {
  for (PlatformR* r : s.findObjectsOfType<PlatformR>()) {
    const Vec3 q = r->transform().position();
    if (q.x - at.x > -1.5f && q.x - at.x < 14.0f && std::abs(q.y - at.y) < 7.0f) return &r->gameObject();
  }
  return nullptr;
}

// At a pit's edge with a carrier coming: wait until it is close ahead with its top a little
// below the feet up to a jump above them, then hop on.
inline MoverAdvice boardAdvice(Vec3 at, Vec3 q) {
  const float top = q.y + 0.25f - (at.y - 0.5f);
  const float dx = q.x - at.x;
  if (dx > 1.0f && dx < 3.8f && top > -1.0f && top < 2.0f) return {MoverAdvice::jump, "board"};
  return {MoverAdvice::wait, "wait for the platform"};
}
inline MoverAdvice boardAdvice(const Player& p, const GameObject& carrier) {
  return boardAdvice(p.transform().position(), carrier.transform().position());
}

// A secret pipe whose arrow shows under the hero: press it, down or up as the pipe goes.
inline MoverAdvice pipeAdvice(Scene& s, const Player& p) {
  if (p.pM) return {MoverAdvice::wait, "in the pipe"};
  GameObject* arrow = s.find("PipeBtn");
  if (!arrow || !arrow->activeInHierarchy() || !p.isGrounded) return {};
  const Vec3 at = p.transform().position();
  for (SecLocT* pipe : s.findObjectsOfType<SecLocT>()) {
    const Vec3 q = pipe->transform().position();
    if (std::abs(q.x - at.x) < 1.2f && at.y > q.y + 1.5f && at.y < q.y + 2.6f)
      return {pipe->up ? MoverAdvice::pipeUp : MoverAdvice::pipeDown, "secret pipe"};
  }
  return {};
}

// What the movers ask for this frame; `pitAhead` is the runner's own view of the ground ahead.
inline MoverAdvice moverAdvice(Scene& s, const Player& p, bool pitAhead) {
  if (MoverAdvice pipe = pipeAdvice(s, p); pipe.act != MoverAdvice::none) return pipe;
  if (!p.isGrounded) return {};
  if (GameObject* ridden = riddenPlatform(p)) return rideAdvice(s, p, *ridden);
  if (pitAhead)
    if (GameObject* carrier = carrierAhead(s, p.transform().position())) return boardAdvice(p, *carrier);
  return {};
}

// What the movers did on the way, as the expectations that say so: each lift the hero rode
// going up, each spring and glove that threw it (its animation ran), and each trip through a
// secret pipe (the slide, then the camera's bounds on arrival).
class MoverLog {
 public:
  void pressedPipe(int frame) { presses_.push_back(frame); }

  void note(Scene& s, const Player& p, int frame) {
    if (GameObject* ridden = riddenPlatform(p))
      if (auto* pf = ridden->getComponent<PlatformFalling>(); pf && pf->type == PlatformFallingType::rising)
        once(ridden->name() + ".PlatformFalling.up == true", frame);  // a sinking one is in noteMoversUsed
    for (Trampoline* t : s.findObjectsOfType<Trampoline>())
      if (intField(*t, "frameIndex") > 0) once(t->gameObject().name() + ".Trampoline.frameIndex > 0", frame);
    for (BoxingGlove* g : s.findObjectsOfType<BoxingGlove>())
      if (intField(*g, "frameIndex") > 0) once(g->gameObject().name() + ".BoxingGlove.frameIndex > 0", frame);
    if (inPipe_ && !p.pM)
      if (auto* follow = s.findObjectOfType<CameraFollow>()) arrivals_.push_back({frame, follow->minX});
    inPipe_ = p.pM;
  }

  bool empty() const { return seen_.empty() && presses_.empty(); }

  // The expectation lines, for a replay that ends at frame `end`.
  std::vector<std::string> expectations(int end) const {
    std::vector<std::string> out;
    for (const auto& [what, frame] : seen_) out.push_back("expect by " + std::to_string(frame) + ": " + what);
    for (size_t i = 0; i < presses_.size(); ++i) {
      out.push_back("expect at " + std::to_string(presses_[i] + 2) + ": Player.pM == true");
      if (i < arrivals_.size()) {
        char bound[32];
        std::snprintf(bound, sizeof bound, "%g", arrivals_[i].second);
        out.push_back("expect by " + std::to_string(arrivals_[i].first) + ": CameraFollow.minX == " + bound);
      }
    }
    if (!presses_.empty())
      out.push_back("expect at " + std::to_string(end) + ": log startMove == " + std::to_string(presses_.size()));
    return out;
  }

 private:
  template <class C>
  static int intField(const C& c, const char* field) {
    return c.classInfo().field(field)->write(&c).template get<int>();
  }
  void once(const std::string& what, int frame) {
    if (std::none_of(seen_.begin(), seen_.end(), [&](const auto& e) { return e.first == what; }))
      seen_.push_back({what, frame});
  }
  std::vector<std::pair<std::string, int>> seen_;
  std::vector<int> presses_;
  std::vector<std::pair<int, float>> arrivals_;  // frame the slide ended, the camera's left bound then
  bool inPipe_ = false;
};

}  // namespace bh::runner
