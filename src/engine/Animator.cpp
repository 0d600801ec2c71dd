#include "engine/Animator.h"

#include "engine/Render.h"
#include "engine/Ui.h"

namespace bh {

void AnimatorState::describe(RecordBuilder<AnimatorState>& r) {
  r.field("offset", &AnimatorState::offset)
      .field("scale", &AnimatorState::scale)
      .field("alpha", &AnimatorState::alpha)
      .field("duration", &AnimatorState::duration)
      .field("animatePosition", &AnimatorState::animatePosition)
      .field("animateScale", &AnimatorState::animateScale)
      .field("animateAlpha", &AnimatorState::animateAlpha);
}

void Animator::describe(ClassBuilder<Animator>& c) {
  c.field("parameter", &Animator::parameter)
      .field("whenFalse", &Animator::whenFalse)
      .field("whenTrue", &Animator::whenTrue)
      .field("unscaledTime", &Animator::unscaledTime);
}
BH_REGISTER_COMPONENT(Animator)

void Animator::setBool(const std::string& name, bool value) {
  auto it = params_.find(name);
  bool old = it != params_.end() && it->second;
  params_[name] = value;
  if (name == parameter && value != old && started()) begin(value, false);
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

float Animator::progress() const { return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f; }

Animator::Pose Animator::current() const {
  Pose p;
  if (auto* r = gameObject().getComponent<UIRect>())
    p.offset = Vec3(r->position - basePosition_.xy(), 0);
  else
    p.offset = transform().localPosition() - basePosition_;
  p.scale = transform().localScale();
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
  from_ = current();
  to_ = from_;
  if (target_->animatePosition) to_.offset = target_->offset;
  if (target_->animateScale) to_.scale = target_->scale;
  if (target_->animateAlpha) to_.alpha = target_->alpha;
  elapsed_ = 0;
  duration_ = snap ? 0 : target_->duration;
  apply(duration_ > 0 ? 0.0f : 1.0f);
}

void Animator::apply(float t) {
  if (!target_) return;
  // Smoothstep: panels ease in and settle without a jolt.
  float e = t * t * (3 - 2 * t);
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
  if (!target_ || elapsed_ >= duration_) return;
  elapsed_ += unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  apply(progress());
}

}  // namespace bh
