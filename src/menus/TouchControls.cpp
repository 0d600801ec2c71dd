/*
 * Fits a group of touch buttons to the saved settings and to the kind of input in use. The
 * authored positions, scales and alphas are recorded once in `start`, and `apply` computes from
 * those records, so repeated changes do not compound. Each `update` compares the current settings
 * and input with the last ones used and calls `apply` or `fade` only on a difference.
 */
#include "menus/TouchControls.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "game/Settings.h"

namespace bh {

void TouchControls::describe(ClassBuilder<TouchControls>& c) {
  c.summary("Applies the player's touch-button size and opacity, and the assist that hides them, to the play "
            "controls.")
      .field("controls", &TouchControls::controls, "the group of touch buttons");
}
BH_REGISTER_COMPONENT(TouchControls)

namespace {
// Visits the object itself first, then its descendants, depth first.
template <class F>
void walk(GameObject& o, F f) {
  f(o);
  for (Transform* t : o.transform().children()) walk(t->gameObject(), f);
}
}  // namespace

void TouchControls::start() {
  if (!controls) return;
  // The authored layout, which the settings scale from.
  walk(*controls, [&](GameObject& o) {
    if (auto* r = o.getComponent<UIRect>(); r && o.getComponent<Button>())
      placed_.push_back({r, o.getComponent<Button>(), r->position, o.transform().localScale()});
    if (auto* im = o.getComponent<Image>()) looks_.push_back({im, im->color.a});
  });
  // Brings in the saved settings at once. Values equal to the defaults of `size_`, `opacity_` and
  // `hidden_` change nothing, as the authored layout already matches them.
  update();
}

void TouchControls::update() {
  const float size = settingValue(prefs(), setting::touchButtonSize);
  const float opacity = settingValue(prefs(), setting::touchButtonOpacity);
  const bool hidden = assistOn(prefs(), Assist::hideTouch);
  if (size != size_ || opacity != opacity_ || hidden != hidden_) apply(size, opacity, hidden);
  const bool shown = input().touchScreen() || !input().keysSinceTouch();
  if (shown != shown_) fade(shown);
}

void TouchControls::fade(bool shown) {
  shown_ = shown;
  // Uses the draw fade and not the colour's alpha, which belongs to `apply`, so neither overwrites
  // the other.
  for (const auto& l : looks_) l.image->setDrawFade(shown ? 1.0f : 0.0f);
}

void TouchControls::apply(float size, float opacity, bool hidden) {
  size_ = size;
  opacity_ = opacity;
  hidden_ = hidden;
  for (const auto& p : placed_) {
    // At size 1.5, a button authored at (100, 80) moves to (150, 120).
    p.rect->position = p.position * size;
    p.rect->transform().setLocalScale({p.scale.x * size, p.scale.y * size, p.scale.z});
    p.button->setEnabled(!hidden);
  }
  for (const auto& l : looks_) {
    // An authored alpha of 0.8 at opacity 0.5 gives 0.4.
    l.image->color.a = hidden ? 0.0f : l.alpha * opacity;
  }
}

}  // namespace bh
