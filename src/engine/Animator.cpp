/*
 * Blends an object from wherever it is now to one of two poses. A change of the watched parameter
 * calls begin, which captures the current pose as the start, works out the goal and resets the
 * clock; each update then advances the clock and apply writes the blended values. Offsets are
 * relative to the position captured in start, so parameter changes made earlier are only stored,
 * and start snaps to the pose they select.
 */
#include "engine/Animator.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace bh {

void AnimatorState::describe(RecordBuilder<AnimatorState>& r) {
  r.summary("One pose of an Animator: where, how large and how opaque the object is, and how long the move there takes.")
      .field("offset", &AnimatorState::offset,
             "from the position the object had when the animator started: reference pixels on a UI object, units otherwise")
      .field("scale", &AnimatorState::scale, "local scale")
      .field("alpha", &AnimatorState::alpha, "opacity of the object's image, sprite or text, 0 to 1")
      .field("duration", &AnimatorState::duration, "seconds the move into this pose takes; 0 snaps")
      .field("animatePosition", &AnimatorState::animatePosition, "the pose moves the object")
      .field("animateScale", &AnimatorState::animateScale, "the pose scales the object")
      .field("animateAlpha", &AnimatorState::animateAlpha, "the pose fades the object");
}

void Animator::describe(ClassBuilder<Animator>& c) {
  c.summary("Moves, scales or fades its object between two poses as one boolean parameter changes.")
      .field("parameter", &Animator::parameter, "name of the boolean parameter that picks the pose")
      .field("whenFalse", &Animator::whenFalse, "pose while the parameter is false")
      .field("whenTrue", &Animator::whenTrue, "pose while the parameter is true")
      .field("unscaledTime", &Animator::unscaledTime, "keeps moving while the game is paused (time scale 0)");
}
BH_REGISTER_COMPONENT(Animator)

void Animator::setBool(const std::string& name, bool value) {
  auto it = params_.find(name);
  bool old = it != params_.end() && it->second;
  params_[name] = value;
  // Setting the same value again does not restart a move. A parameter never set counts as false,
  // so a first set to false starts nothing either.
  if (name == parameter && value != old && started()) begin(value, false);
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

// A zero duration counts as finished, which also avoids dividing by zero. A late frame is capped:
// 0.3 s into a 0.25 s move gives 1, not 1.2.
float Animator::progress() const { return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f; }

Animator::Pose Animator::current() const {
  Pose p;
  if (auto* r = gameObject().getComponent<UIRect>())
    p.offset = Vec3(r->position - basePosition_.xy(), 0);
  else
    p.offset = transform().localPosition() - basePosition_;
  p.scale = transform().localScale();
  // One alpha stands for the object, read from the first of these found, while apply writes it to
  // all three; differing alphas become equal once a fading pose runs.
  if (auto* im = gameObject().getComponent<Image>())
    p.alpha = im->color.a;
  else if (auto* sr = gameObject().getComponent<SpriteRenderer>())
    p.alpha = sr->color.a;
  else if (auto* t = gameObject().getComponent<Text>())
    p.alpha = t->color.a;
  return p;
}

void Animator::start() {
  if (auto* r = gameObject().getComponent<UIRect>())
    basePosition_ = Vec3(r->position, 0);
  else
    basePosition_ = transform().localPosition();
  // The state of the parameter's value at start is where the object begins (no motion).
  begin(getBool(parameter), true);
}

void Animator::begin(bool value, bool snap) {
  target_ = value ? &whenTrue : &whenFalse;
  // Starting from the present pose keeps a reversal in mid-move from jumping; the way back still
  // takes the target's full duration.
  from_ = current();
  // What the target does not animate keeps its present value, even if that is halfway through an
  // earlier move.
  to_ = from_;
  if (target_->animatePosition) to_.offset = target_->offset;
  if (target_->animateScale) to_.scale = target_->scale;
  if (target_->animateAlpha) to_.alpha = target_->alpha;
  elapsed_ = 0;
  duration_ = snap ? 0 : target_->duration;
  // A snap has to be written here, because update returns at once when the duration is 0.
  apply(duration_ > 0 ? 0.0f : 1.0f);
}

void Animator::apply(float t) {
  if (!target_) return;
  // Smoothstep: panels ease in and settle without a jolt.
  float e = t * t * (3 - 2 * t);
  // For a move from offset 0 to 100, a quarter of the time gives e = 0.0625 * 2.5 = 0.156, so
  // about 15.6; half the time gives 50.
  if (target_->animatePosition) {
    Vec3 off = from_.offset + (to_.offset - from_.offset) * e;
    if (auto* r = gameObject().getComponent<UIRect>())
      r->position = basePosition_.xy() + off.xy();
    else
      transform().setLocalPosition(basePosition_ + off);
  }
  if (target_->animateScale) transform().setLocalScale(from_.scale + (to_.scale - from_.scale) * e);
  if (target_->animateAlpha) {
    float a = lerp(from_.alpha, to_.alpha, e);
    if (auto* im = gameObject().getComponent<Image>()) im->color.a = a;
    if (auto* sr = gameObject().getComponent<SpriteRenderer>()) sr->color.a = a;
    if (auto* tx = gameObject().getComponent<Text>()) tx->color.a = a;
  }
}

void Animator::update() {
  // The frame that reaches the duration has already applied progress 1, so a settled object is no
  // longer written to and other code may move it.
  if (!target_ || elapsed_ >= duration_) return;
  elapsed_ += unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  apply(progress());
}

}  // namespace bh
