/*
 * Lays out the screen-space interface, finds what lies under a pointer and turns pointer events
 * into calls of registered operations. A rectangle is worked out on request by recursing from an
 * object up to its canvas, in pixels with y up, and is flipped to a top-left origin only at the
 * end. Hit tests walk the canvases in draw order over those same rectangles. A button keeps the
 * set of pointer ids holding it, which real pointers and scripted presses share, and fires its
 * bindings when that set stops or starts being empty. Bindings are looked up by name at each call,
 * so a failed lookup is logged and skipped.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

// ---- registration ----
void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.summary("The root of a screen-space interface, laid out against a reference resolution on any screen shape.")
      .field("referenceResolution", &Canvas::referenceResolution, "the screen size the layout is authored for, pixels")
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight,
             "how the layout scales: 0 follows the screen width, 1 its height, between a blend")
      .field("minimumSize", &Canvas::minimumSize,
             "reference pixels the layout needs at the least: the scale never grows past what keeps this area on "
             "screen (0: no limit)")
      .field("sortingOrder", &Canvas::sortingOrder, "canvases draw in this order, all over the world");
}
BH_REGISTER_COMPONENT(Canvas)

void UIRect::describe(ClassBuilder<UIRect>& c) {
  c.summary("Places an interface object inside its parent's rectangle by anchors; without one it fills the parent.")
      .field("anchor", &UIRect::anchor, "point of the parent's rectangle it hangs from, 0 to 1 from the bottom-left")
      .field("anchorMax", &UIRect::anchorMax,
             "with values of 0 or more, the rectangle stretches from `anchor` to this point; below 0: a fixed size")
      .field("pivot", &UIRect::pivot, "point of its own rectangle placed at the anchor, 0 to 1 from the bottom-left")
      .field("position", &UIRect::position, "pivot's offset from the anchor point, reference pixels")
      .field("size", &UIRect::size, "width and height, reference pixels (added to the span when stretched)");
}
BH_REGISTER_COMPONENT(UIRect)

void UIRow::describe(ClassBuilder<UIRow>& c) {
  c.summary("Lines up its shown children side by side, centred in its rectangle; a hidden child leaves no gap.")
      .field("spacing", &UIRow::spacing, "gap between neighbours, reference pixels");
}
BH_REGISTER_COMPONENT(UIRow)

void Image::describe(ClassBuilder<Image>& c) {
  c.summary("An interface picture (or a flat colour) filling its rectangle, optionally only partly.")
      .field("sprite", &Image::sprite, "the picture; none: a flat rectangle in `color`")
      .field("color", &Image::color, "tint, alpha included")
      .field("fillAmount", &Image::fillAmount_, "share of the picture shown, 0 to 1, the way `fillMethod` says")
      .field("fillMethod", &Image::fillMethod, "how a partial `fillAmount` is cut")
      .field("preserveAspect", &Image::preserveAspect, "keeps the picture's proportions inside the rectangle")
      .field("wholePixels", &Image::wholePixels,
             "draws the sprite at the largest whole multiple of its size that fits the rectangle, centred, so pixel "
             "art keeps even pixels")
      .field("raycastTarget", &Image::raycastTarget,
             "takes pointers over it (blocking what lies beneath, pressing the button it belongs to)");
}
BH_REGISTER_COMPONENT(Image)

void Text::describe(ClassBuilder<Text>& c) {
  c.summary("A text label in the game's pixel font, centred vertically in its rectangle.")
      .field("text", &Text::text, "what it shows")
      .field("color", &Text::color, "text colour")
      .field("fontSize", &Text::fontSize, "line height, reference pixels (drawn at a whole multiple of the 8-pixel font)")
      .field("alignment", &Text::alignment, "horizontal placement in the rectangle");
}
BH_REGISTER_COMPONENT(Text)

void Button::describe(ClassBuilder<Button>& c) {
  c.summary("A touch or mouse button that calls operations by name when pressed and released.")
      .field("onPress", &Button::onPress,
             "operations called when the first pointer goes down on it: \"Object/Class.op\" or \"Class.op\"")
      .field("onRelease", &Button::onRelease, "operations called when the last pointer holding it goes up")
      .field("interactable", &Button::interactable, "takes presses; false greys it out")
      .field("focusable", &Button::focusable,
             "the keyboard and gamepad focus reaches it (false for the touch controls of play)")
      .field("focusFirst", &Button::focusFirst, "the focus starts here when its page opens")
      .field("clicks", &Button::clicks, "a press plays the interface click (false for the touch controls of play)")
      .field("pressedTint", &Button::pressedTint, "tint of its image while held")
      .field("disabledTint", &Button::disabledTint, "tint of its image while not interactable");
}
BH_REGISTER_COMPONENT(Button)

// ---- Canvas, Image ----
float Canvas::scaleFactor(Vec2 screen) const {
  // Ratios of sizes that are zero or negative have no usable logarithm, so such a screen or
  // reference gets a neutral scale.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // A geometric blend, so a window twice as wide and half as high at 0.5 keeps scale 1.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // With a 1280x720 reference, a 2560x720 screen gives lw = 1 and lh = 0; at a match of 0.5 the
  // scale is 2^0.5, about 1.41.
  float scale = std::exp2(lerp(lw, lh, matchWidthOrHeight));
  // Each axis can only lower the scale. A minimum width of 960 on a screen 480 wide caps it at
  // 0.5, whatever the blend gave.
  if (minimumSize.x > 0) scale = std::min(scale, screen.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, screen.y / minimumSize.y);
  return scale;
}

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

static Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Image::setDrawFade(float f) { drawFade_ = std::clamp(f, 0.0f, 1.0f); }

// Looks for a button on the image's own object only, so an icon on a child object keeps its
// colour. The disabled tint wins over the pressed one when a held button stops being interactable.
Color Image::displayColor() const {
  Color c = color;
  if (auto* b = gameObject().getComponent<Button>(); b && b->enabled()) {
    if (!b->interactable) c = multiply(color, b->disabledTint);
    else if (b->isPressed()) c = multiply(color, b->pressedTint);
  }
  // The fade touches alpha alone and comes last, so it applies on top of either tint.
  c.a *= drawFade_;
  return c;
}

// ---- layout ----
Canvas* canvasOf(const GameObject& o) {
  // The search starts at the object itself, so a canvas object finds its own canvas, and the
  // nearest one wins.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
  return nullptr;
}

float uiScaleFactor(const GameObject& o, Vec2 screenSize) {
  Canvas* c = canvasOf(o);
  return c ? c->scaleFactor(screenSize) : 1.0f;
}

namespace {
// One object's rectangle while the recursion runs. The size may be negative, for instance when
// insets exceed the span; uiScreenRect turns it into a proper rectangle.
struct Layout {
  Vec2 min;              // bottom-left, pixels, y up from the bottom of the screen
  Vec2 size;
  Vec2 scale{1, 1};      // accumulated local scale of the interface chain
};

// The left edge of a row's child, in pixels from the row's left edge, and the row's width.
struct RowSlot {
  float left = 0, total = 0;
};

// Walks the children in order, adding up widths and gaps. `step` is screen pixels per reference
// pixel. With step 2, spacing 16 and children 100 and 50 wide, the second child gets left = 200 +
// 32 = 232 and the total is 332.
RowSlot rowSlot(const Transform& row, const GameObject& child, float step, float spacing) {
  RowSlot slot;
  bool first = true;
  for (const Transform* t : row.children()) {
    const GameObject& c = t->gameObject();
    const UIRect* cr = c.getComponent<UIRect>();
    // Must agree with the row case in layoutOf: a child skipped here has no slot and takes up no
    // gap.
    if (!c.activeSelf() || !cr) continue;
    // The gap goes before each shown child but the first, so none trails at the end and the row
    // centres evenly.
    if (!first) slot.total += spacing * step;
    first = false;
    if (&c == &child) slot.left = slot.total;
    slot.total += cr->size.x * step * std::fabs(t->localScale().x);
  }
  return slot;
}

// Recurses to the parent first, since anchors are shares of the parent's finished rectangle.
// Nothing is cached: each call climbs the whole chain again.
Layout layoutOf(const GameObject& o, Vec2 screen, float canvasScale) {
  const Transform* parent = o.transform().parent();
  // The recursion ends at a canvas, or at a root without one, with the whole screen and scale 1;
  // the local scale of that object is therefore not applied.
  if (o.getComponent<Canvas>() || !parent) return {{0, 0}, screen, {1, 1}};
  Layout p = layoutOf(parent->gameObject(), screen, canvasScale);
  const UIRect* r = o.getComponent<UIRect>();
  Vec3 ls = o.transform().localScale();
  Vec2 scale{p.scale.x * ls.x, p.scale.y * ls.y};
  // Without a UIRect the object's own scale leaves its rectangle alone but is still handed on to
  // its children.
  if (!r) return {p.min, p.size, scale};
  // A hidden child, or one in a row that is disabled, falls through to the ordinary anchor layout
  // below.
  if (const UIRow* row = parent->gameObject().getComponent<UIRow>(); row && row->enabled() && o.activeSelf()) {
    RowSlot slot = rowSlot(*parent, o, canvasScale * p.scale.x, row->spacing);
    float w = r->size.x * canvasScale * p.scale.x * std::fabs(ls.x);
    float h = r->size.y * canvasScale * p.scale.y * std::fabs(ls.y);
    float pivotY = p.min.y + p.size.y * r->anchor.y + r->position.y * canvasScale * p.scale.y;
    // Centres the whole row, then moves to this child's slot. In a rectangle 800 wide, a total of
    // 332 starts at 234, so a child with left = 232 lands at 466.
    return {{p.min.x + (p.size.x - slot.total) * 0.5f + slot.left, pivotY - h * r->pivot.y}, {w, h}, scale};
  }
  Vec2 amin = r->anchor;
  // One negative component is enough to make the rectangle fixed in both axes; the span is then
  // zero and `size` alone counts.
  Vec2 amax = (r->anchorMax.x < 0 || r->anchorMax.y < 0) ? r->anchor : r->anchorMax;
  Vec2 spanMin{p.min.x + p.size.x * amin.x, p.min.y + p.size.y * amin.y};
  Vec2 span{p.size.x * (amax.x - amin.x), p.size.y * (amax.y - amin.y)};
  // Sizes and offsets are reference pixels, scaled by the canvas and by the parents' scale.
  Vec2 size{(span.x + r->size.x * canvasScale * p.scale.x) * std::fabs(ls.x),
            (span.y + r->size.y * canvasScale * p.scale.y) * std::fabs(ls.y)};
  // The pivot picks its place within the span too. Stretched from 0 to 1 over 1280 pixels with
  // size -40, pivot 0.5 and scale 1, the pivot sits at 640, the width is 1240 and the left edge is
  // 640 - 620 = 20.
  Vec2 pivotAt{spanMin.x + span.x * r->pivot.x + r->position.x * canvasScale * p.scale.x,
               spanMin.y + span.y * r->pivot.y + r->position.y * canvasScale * p.scale.y};
  // Stepping back from the pivot by its share of the scaled size makes local scale grow the
  // rectangle about the pivot.
  return {{pivotAt.x - size.x * r->pivot.x, pivotAt.y - size.y * r->pivot.y}, size, scale};
}
}  // namespace

ScreenRect uiScreenRect(const GameObject& o, Vec2 screenSize) {
  Layout l = layoutOf(o, screenSize, uiScaleFactor(o, screenSize));
  float w = std::fabs(l.size.x), h = std::fabs(l.size.y);
  // A negative size means `min` is the far edge: min 100 with size -40 becomes x = 60, w = 40.
  float x = l.size.x < 0 ? l.min.x + l.size.x : l.min.x;
  float yb = l.size.y < 0 ? l.min.y + l.size.y : l.min.y;
  // Flips y to count down from the top: on a screen 720 high, a bottom edge at 100 and a height of
  // 50 give y = 570.
  return {x, screenSize.y - (yb + h), w, h};
}

ScreenRect uiImageRect(const Image& im, Vec2 screenSize) {
  ScreenRect r = uiScreenRect(im.gameObject(), screenSize);
  const SpriteAsset* a = im.sprite.asset;
  // With no usable sprite size, an empty rectangle or neither fitting option set, the picture
  // fills the rectangle. This also keeps the divisions below away from zero.
  if (!a || a->w <= 0 || a->h <= 0 || r.w <= 0 || r.h <= 0 || (!im.preserveAspect && !im.wholePixels)) return r;
  float k = std::min(r.w / a->w, r.h / a->h);
  // Art of 16x16 in a 100x60 rectangle has k = 3.75, cut to 3, so it is drawn 48x48. In a 10x10
  // rectangle k = 0.625 becomes 1 / ceil(1.6) = 1/2, drawn 8x8.
  if (im.wholePixels) k = k >= 1 ? std::floor(k) : 1.0f / std::ceil(1.0f / k);
  float w = a->w * k, h = a->h * k;
  // Whole pixels land on whole screen pixels, so no row of the art comes out thicker.
  float x = r.x + (r.w - w) * 0.5f, y = r.y + (r.h - h) * 0.5f;
  if (im.wholePixels) {
    x = std::round(x);
    y = std::round(y);
  }
  return {x, y, w, h};
}

// ---- bindings ----
namespace {
void warnOnce(Scene& scene, const std::string& binding, const std::string& why, std::set<std::string>* warned) {
  // The key is the binding's text alone, so a later failure of the same binding for another reason
  // stays silent. Without a set, each failure is logged.
  if (warned && !warned->insert(binding).second) return;
  scene.engine().log().engine("button binding \"" + binding + "\": " + why);
}
}  // namespace

bool callBinding(Scene& scene, const std::string& binding, std::set<std::string>* warned) {
  // Splits at the last dot and then at the last slash: "Canvas/Panel/Obj/Class.op" gives operation
  // "op", class "Class" and object "Canvas/Panel/Obj". An empty part on either side of the dot is
  // refused.
  auto dot = binding.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == binding.size()) {
    warnOnce(scene, binding, "expected \"Object/Class.operation\" or \"Class.operation\"", warned);
    return false;
  }
  std::string opName = binding.substr(dot + 1);
  std::string left = binding.substr(0, dot);
  auto slash = left.rfind('/');
  std::string cls = slash == std::string::npos ? left : left.substr(slash + 1);
  // Class and operation are checked before any object is sought, so a misspelt name is reported as
  // such even when the object is absent too.
  const ClassInfo* info = Registry::instance().find(cls);
  if (!info) {
    warnOnce(scene, binding, "no component class \"" + cls + "\"", warned);
    return false;
  }
  const OpInfo* op = info->op(opName);
  if (!op) {
    warnOnce(scene, binding, cls + " has no operation \"" + opName + "\"", warned);
    return false;
  }
  Component* target = nullptr;
  if (slash != std::string::npos) {
    std::string objName = left.substr(0, slash);
    GameObject* o = scene.find(objName);
    if (!o) {
      warnOnce(scene, binding, "no object named \"" + objName + "\"", warned);
      return false;
    }
    target = o->getComponent(cls);
    if (!target) {
      warnOnce(scene, binding, "object \"" + objName + "\" has no " + cls, warned);
      return false;
    }
  } else {
    target = scene.findObjectOfType(cls);
    if (!target) {
      warnOnce(scene, binding, "no live " + cls + " in the scene", warned);
      return false;
    }
  }
  // The operation runs at once, inside the caller's loop, and may change the scene or the button
  // that called it.
  op->call(*target);
  return true;
}

void Button::fire(const std::vector<std::string>& bindings) {
  // A copy: an operation may edit this button's lists.
  std::vector<std::string> list = bindings;
  for (const auto& b : list) callBinding(scene(), b, &warned_);
}

// `first` is read before the insert, which would make the set non-empty. A repeated down of the
// same id does nothing, and a second finger is recorded as holding without firing onPress again.
void Button::pointerDown(int id) {
  bool first = pointers_.empty();
  if (!pointers_.insert(id).second) return;
  if (!first) return;
  if (clicks) playEffect(engine(), "click");
  fire(onPress);
}

// An id that does not hold the button is ignored. It is erased before firing, so isPressed() is
// already false when the onRelease operations run.
void Button::pointerUp(int id) {
  if (pointers_.erase(id) == 0) return;
  if (pointers_.empty()) fire(onRelease);
}

// ---- pointer dispatch ----
// Interface roots in draw order: canvases by sortingOrder, then creation order.
std::vector<GameObject*> uiCanvasRoots(const Scene& scene) {
  std::vector<GameObject*> roots;
  for (auto* o : scene.roots())
    if (o->getComponent<Canvas>()) roots.push_back(o);
  // The sort must be stable: canvases with equal sortingOrder keep the order of the scene's roots.
  // The comparison relies on the filter above, which let in only objects with a Canvas.
  std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
    return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
  });
  return roots;
}

namespace {
// Visits a parent before its children, in drawing order, and lets each later match overwrite
// `hit`; stopping at the first match would return the lowest one instead.
void hitWalk(GameObject* o, Vec2 pos, Vec2 screen, GameObject*& hit) {
  // An inactive object hides its whole branch from pointers.
  if (!o->activeInHierarchy()) return;
  bool target = false;
  if (auto* b = o->getComponent<Button>(); b && b->enabled()) target = true;
  if (auto* im = o->getComponent<Image>(); im && im->enabled() && im->raycastTarget) target = true;
  if (target && uiScreenRect(*o, screen).contains(pos)) hit = o;  // later in draw order = on top
  // Children are tested even when the point misses their parent, since they may reach outside its
  // rectangle.
  for (auto* c : o->transform().children()) hitWalk(&c->gameObject(), pos, screen, hit);
}

GameObject* hitTest(Scene& scene, Vec2 pos, Vec2 screen) { return uiHitTest(uiCanvasRoots(scene), pos, screen); }
}  // namespace

GameObject* uiHitTest(const std::vector<GameObject*>& canvasRoots, Vec2 pos, Vec2 screen) {
  GameObject* hit = nullptr;
  // `hit` carries over from one canvas to the next, so a match on a later canvas replaces one on
  // an earlier canvas.
  for (auto* root : canvasRoots) hitWalk(root, pos, screen, hit);
  if (!hit) return nullptr;
  // The hit belongs to the nearest button at or above it (an icon inside a button presses it).
  for (Transform* t = &hit->transform(); t; t = t->parent())
    if (auto* b = t->gameObject().getComponent<Button>(); b && b->enabled()) return &t->gameObject();
  // An image with no enabled button above it is still returned; that is how a plain panel blocks
  // the buttons beneath it.
  return hit;
}

namespace {
// A finger that slides off a touch control of play onto another (from one arrow to the other)
// lets go of the first and presses the second, without lifting. Menu buttons take no sliding
// finger: a menu button is pressed where the finger went down.
void slideBetweenControls(Scene& scene, const PointerEvent& e, Vec2 screen) {
  Button* held = nullptr;
  for (auto* o : scene.objects()) {
    for (auto* b : o->getComponents<Button>())
      if (b->heldBy(e.id)) held = b;
    if (held) break;
  }
  // `focusable` is what tells menu buttons from touch controls here, for the held button and again
  // for the one slid onto.
  if (!held || held->focusable) return;
  GameObject* o = hitTest(scene, e.position, screen);
  Button* over = o ? o->getComponent<Button>() : nullptr;
  // Sliding onto empty space or an unsuitable button keeps the first one held, until the finger
  // reaches another control or lifts.
  if (!over || over == held || over->focusable || !over->enabled() || !over->interactable) return;
  // Release comes before press, so the first control's onRelease operations finish before the
  // second one's onPress begins.
  held->pointerUp(e.id);
  over->pointerDown(e.id);
}
}  // namespace

GameObject* uiHitTest(Scene& scene, Vec2 screenPos) { return hitTest(scene, screenPos, scene.engine().screenSize()); }

// Handles events strictly in list order, so a down and an up of one pointer in the same frame
// still fire both lists.
void dispatchPointerEvents(Scene& scene, const std::vector<PointerEvent>& events, Vec2 screenSize) {
  for (const auto& e : events) {
    if (e.kind == PointerEvent::Kind::Down) {
      GameObject* o = hitTest(scene, e.position, screenSize);
      Button* b = o ? o->getComponent<Button>() : nullptr;
      // A button that is not interactable still takes the hit, so the press is swallowed and does
      // not reach what lies beneath.
      if (b && b->enabled() && b->interactable) b->pointerDown(e.id);
    } else if (e.kind == PointerEvent::Kind::Up) {
      // Whatever the pointer went down on hears it go up, even if it was hidden meanwhile.
      std::vector<Button*> held;
      for (auto* o : scene.objects())
        for (auto* b : o->getComponents<Button>())
          if (b->heldBy(e.id)) held.push_back(b);
      // The holders are gathered first, so operations run only after the walk over the scene's
      // objects has ended. Neither `interactable` nor the enabled state is asked here, so a button
      // disabled while held still gets its release.
      for (auto* b : held) b->pointerUp(e.id);
    } else if (e.kind == PointerEvent::Kind::Move) {
      slideBetweenControls(scene, e, screenSize);
    }
  }
}

// Goes through the same pointerDown and pointerUp as a real pointer but makes no hit test, so a
// button covered by another object can be pressed too.
bool pressButton(Scene& scene, const std::string& objectName, bool down) {
  GameObject* o = scene.find(objectName);
  Button* b = o ? o->getComponent<Button>() : nullptr;
  if (!b) {
    scene.engine().log().engine("pressButton: no button on an object named \"" + objectName + "\"");
    return false;
  }
  if (down) {
    if (!o->activeInHierarchy() || !b->enabled() || !b->interactable || b->heldBy(kScriptedPointerId)) return false;
    // The scripted id counts as one more pointer: if a finger already holds the button, this
    // returns true without firing onPress, and onRelease waits for both to let go.
    b->pointerDown(kScriptedPointerId);
    return true;
  }
  // A release asks only whether the scripted pointer holds the button, so one hidden or disabled
  // since the press can still be let go.
  if (!b->heldBy(kScriptedPointerId)) return false;
  b->pointerUp(kScriptedPointerId);
  return true;
}

}  // namespace bh
