#pragma once
// A small state machine driven by one boolean parameter. Two states, authored in data, give
// for each value of the parameter a target local position offset, local scale and alpha, and
// how long the move there takes. On a UI object (with a UIRect) the offset moves the rect's
// position (reference pixels); otherwise the transform's local position (units). The alpha is
// applied to the object's Image, SpriteRenderer or Text. Used for panels that slide or fade
// in when, for example, "panel" becomes true.
#include <map>
#include <string>

#include "engine/Component.h"

namespace bh {

struct AnimatorState {
  static constexpr const char* kRecordName = "AnimatorState";
  Vec3 offset;              // from the position the object had when the animator started
  Vec3 scale{1, 1, 1};
  float alpha = 1.0f;
  float duration = 0.25f;   // seconds; 0 snaps
  bool animatePosition = true;
  bool animateScale = false;
  bool animateAlpha = false;
  static void describe(RecordBuilder<AnimatorState>& r);
};

class Animator : public Component {
  BH_COMPONENT(Animator)
 public:
  std::string parameter = "panel";
  AnimatorState whenFalse;
  AnimatorState whenTrue;
  bool unscaledTime = true;  // interface motion runs on while the game is paused

  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  // 0..1 progress of the current transition (1 when settled).
  float progress() const;

  void start() override;
  void update() override;

 private:
  void begin(bool value, bool snap);
  void apply(float t);
  struct Pose {
    Vec3 offset;
    Vec3 scale{1, 1, 1};
    float alpha = 1;
  };
  Pose current() const;
  std::map<std::string, bool> params_;
  Vec3 basePosition_;
  Pose from_, to_;
  const AnimatorState* target_ = nullptr;
  float elapsed_ = 0;
  float duration_ = 0;
  bool based_ = false;
};

}  // namespace bh
