#pragma once
// Screen-space interface: canvases, rectangles laid out with anchors against a reference
// resolution, images, text labels and buttons bound to public operations by name.
//
// Layout (y up inside the layout, screen pixels with (0,0) top-left in the results):
// - A Canvas sits on a root object. Its rect is the whole screen; its scale factor blends the
//   width ratio and the height ratio to the reference resolution geometrically by
//   matchWidthOrHeight (0 = follow the width, 1 = follow the height).
// - A UIRect places its object inside the parent's rect: the anchor point (0..1 of the parent
//   rect, (0,0) bottom-left) plus `position` (reference pixels) is where the pivot (0..1 of
//   the own rect) lands; `size` is in reference pixels. With anchorMax set (>= 0), the rect
//   stretches from `anchor` to `anchorMax` and `size` is added to that span (negative insets).
//   An object without a UIRect fills its parent's rect. The transform's local scale (x, y)
//   scales the rect about its pivot; its z rotation turns the drawn picture (hit tests use the
//   unturned rect).
// - A Canvas with a minimumSize never scales so far that this reference area would not fit
//   the screen: on a narrow or portrait window the whole layout shrinks instead of overlapping.
// - A UIRow places its shown children side by side, centred in its rect: a hidden child
//   leaves no gap.
// - Panels are plain objects shown and hidden with setActive.
//
// Pointers: every pointer (mouse = 0, touch fingers 1 + index) is tracked on its own. A press
// is a pointer going down inside a button's rect (topmost active raycast target wins; images
// block what lies beneath them); the release comes when that same pointer goes up, wherever
// it is. So one finger can hold "right" while another taps "jump".
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"

namespace bh {

class Scene;

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, (x, y) = top-left corner
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool operator==(const ScreenRect&) const = default;
};

class Canvas : public Component {
  BH_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  // Reference pixels the layout needs at the least (0: no limit). The scale is capped so that
  // this area always fits the screen, whatever matchWidthOrHeight asks for.
  Vec2 minimumSize{0, 0};
  int sortingOrder = 0;  // canvases draw in this order, over the world

  float scaleFactor(Vec2 screenSize) const;
};

class UIRect : public Component {
  BH_COMPONENT(UIRect)
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 anchorMax{-1, -1};  // < 0: same as anchor (a fixed-size rect)
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;           // reference pixels from the anchor point to the pivot
  Vec2 size{100, 100};     // reference pixels (added to the anchored span when stretched)
};

// Lays out the shown children that have a UIRect in one row, centred horizontally in this
// object's rect, `spacing` reference pixels apart. Each child keeps its size and its vertical
// placement (anchor, pivot and position in y); its horizontal anchor and position are unused.
class UIRow : public Component {
  BH_COMPONENT(UIRow)
 public:
  float spacing = 16;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
BH_ENUM_NAMES(FillMethod, "none", "horizontal", "vertical", "radial360")

class Image : public Component {
  BH_COMPONENT(Image)
 public:
  Sprite sprite;  // none: a flat rectangle in `color`
  Color color = Color::white();
  FillMethod fillMethod = FillMethod::None;
  bool preserveAspect = false;
  // Pixel art: the sprite is drawn at the largest whole multiple of its own size that fits the
  // rect (a whole fraction when even one does not), centred, so every sprite pixel becomes an
  // equal square of screen pixels.
  bool wholePixels = false;
  bool raycastTarget = true;  // blocks pointers over it (and presses the button it belongs to)

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);  // kept within 0..1
  // The colour it is drawn with: `color`, darkened while its button is held or greyed while
  // the button is not interactable, and faded by `drawFade`.
  Color displayColor() const;
  // A fade of the drawing alone (0 to 1), kept out of the object's fields: what depends on
  // the machine (is there a touch screen?) changes the picture and never a run's state.
  float drawFade() const { return drawFade_; }
  void setDrawFade(float f);

 private:
  float fillAmount_ = 1.0f;  // authored as the field fillAmount
  float drawFade_ = 1.0f;
};

enum class TextAlign { Left, Center, Right };
BH_ENUM_NAMES(TextAlign, "left", "center", "right")

// A label drawn with the pixel font (assets/fonts/pixel.*) at a whole multiple of its 8-pixel
// cell, inside its rect, centred vertically.
class Text : public Component {
  BH_COMPONENT(Text)
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 32;  // reference pixels (line height)
  TextAlign alignment = TextAlign::Center;

  void setText(const std::string& t) { text = t; }
};

// Bindings are "ObjectName/ComponentClass.operation" (the object by name, or by path
// "Canvas/Panel/Obj/Class.op") or "ComponentClass.operation" (the first live component of
// that class). They are resolved through the registry each time the button fires; an unknown
// one logs one engine warning and does nothing.
class Button : public Component {
  BH_COMPONENT(Button)
 public:
  std::vector<std::string> onPress;
  std::vector<std::string> onRelease;
  bool interactable = true;
  bool focusable = true;    // the keyboard and gamepad focus reaches it (UiFocus.h)
  bool focusFirst = false;  // where the focus starts on its page
  bool clicks = true;       // a press is heard as the interface click; the play controls are silent
  Color pressedTint{0.7f, 0.7f, 0.7f, 1.0f};
  Color disabledTint{0.5f, 0.5f, 0.5f, 0.6f};

  bool isPressed() const { return !pointers_.empty(); }
  bool heldBy(int pointerId) const { return pointers_.count(pointerId) != 0; }

  // Pointer bookkeeping: the first pointer down fires onPress, the last one up fires onRelease.
  void pointerDown(int pointerId);
  void pointerUp(int pointerId);
  // Calls every binding of a list now.
  void fire(const std::vector<std::string>& bindings);

  void onDestroy() override { pointers_.clear(); }

 private:
  std::set<int> pointers_;
  std::set<std::string> warned_;
};

// Calls one binding ("Obj/Class.op" or "Class.op"); false (with one warning per `warnOnce`
// set entry) when it cannot be resolved.
bool callBinding(Scene& scene, const std::string& binding, std::set<std::string>* warnOnce = nullptr);

// Layout queries (pure: the same with or without a window).
float uiScaleFactor(const GameObject& o, Vec2 screenSize);  // of the object's canvas
ScreenRect uiScreenRect(const GameObject& o, Vec2 screenSize);
// Where an image's picture lands: its rect, narrowed by preserveAspect or wholePixels.
ScreenRect uiImageRect(const Image& im, Vec2 screenSize);
// The canvas root an object belongs to, or null when it is not under a Canvas.
Canvas* canvasOf(const GameObject& o);

// Turns this frame's pointer events into button presses and releases. Called in the frame's
// input phase, so presses are part of the deterministic game frame (headless and replays too).
void dispatchPointerEvents(Scene& scene, const std::vector<PointerEvent>& events, Vec2 screenSize);
// The topmost active UI object that takes the pointer at a screen position (a Button or a
// raycast-target Image), or null.
GameObject* uiHitTest(Scene& scene, Vec2 screenPos);
// The same over canvas roots found before (uiCanvasRoots), for a caller that keeps them.
GameObject* uiHitTest(const std::vector<GameObject*>& canvasRoots, Vec2 screenPos, Vec2 screenSize);
// The roots that carry a Canvas, in draw order (by sortingOrder, then creation).
std::vector<GameObject*> uiCanvasRoots(const Scene& scene);
// Presses (down) or releases (!down) the button on the named object exactly as a pointer
// would, with a pointer of its own. False when there is no such active, interactable button
// (down), or it was not held by that pointer (up).
bool pressButton(Scene& scene, const std::string& objectName, bool down);
constexpr int kScriptedPointerId = -100;

}  // namespace bh
