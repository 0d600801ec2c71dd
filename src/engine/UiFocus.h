#pragma once
// Keyboard and gamepad focus over the interface: one focused button, drawn with a frame,
// moved by the arrows or the d-pad (or the left stick) to the nearest button that way,
// pressed with Enter, Space or A exactly as a pointer would press it. It works over every
// button of every page with no code of the page's own: the buttons it can reach are the
// shown, interactable ones a pointer at their centre would press (so a page's dim takes the
// page beneath out of reach), except those marked `focusable: false` (the touch controls of
// play). Each page shows it on a button marked `focusFirst` when it has one, else on its
// first in reading order; when the focused button goes (its page closed), the focus moves to
// the new page's. A pointer press hides it until the next arrow or Enter, which only brings
// it back. The picture compares objects with the focused one and never follows the pointer,
// so a button removed in a frame leaves nothing dangling.
//
// What the focus reaches is worked out again only when it may have changed: a menu key came,
// the scene changed shape (Scene::changeCount), or a value the layout and the presses depend
// on moved (a button made uninteractable, a rect moved, the screen resized). Checking those
// values costs a pass over the shown interface objects; working out the reach costs hit tests.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace bh {

class Button;
class Canvas;
class GameObject;
class Image;
class Input;
class Scene;
class UIRect;
class UIRow;

class UiFocus {
 public:
  // Runs in the frame's input phase, after the pointer events reached the interface.
  void frame(Scene& scene, const Input& input, Vec2 screen, uint64_t sceneLoads);
  // The focused button's object while the focus shows, else null.
  GameObject* focused() const { return visible_ ? focused_ : nullptr; }
  // Shows the focus on a button (one it can reach, or the next frame moves it away).
  void focus(GameObject& button) {
    focused_ = &button;
    visible_ = true;
  }

  // The buttons the focus can reach now, in reading order (top to bottom, left to right).
  static std::vector<Button*> reachable(Scene& scene, Vec2 screen);
  // How many times the reach was worked out since this focus was made (the rest of the frames
  // reused it).
  uint64_t reachCount() const { return reachCount_; }

  static constexpr int kPointerId = -200;  // the focus presses buttons with a pointer of its own
  // While held (a key being rebound takes the arrows and Enter), the focus stays put.
  void hold(bool held) { held_ = held; }

 private:
  // One shown object under a canvas root, with the parts of it the reach depends on.
  struct Part {
    GameObject* object;
    Button* button;
    const Image* image;
    const UIRect* rect;
    const UIRow* row;
    const Canvas* canvas;
  };
  // The shown interface: its objects root by root (roots in creation order, each depth first).
  struct Interface {
    std::vector<Part> parts;
    std::vector<size_t> rootStarts;  // where each root's objects begin in `parts`
    void gather(Scene& scene);
    // Every value the reach depends on, in order, as plain words.
    void describe(Vec2 screen, Vec2 hitScreen, std::vector<uint32_t>& out) const;
    std::vector<Button*> reachable(Vec2 screen, Vec2 hitScreen) const;
  };
  const std::vector<Button*>& reach(Scene& scene, Vec2 screen, bool keyCame);
  Button* current(const std::vector<Button*>& reach) const;
  ObjectRef focused_;  // compared, never followed, until found among the reachable (null once freed)
  bool visible_ = true;
  bool held_ = false;
  uint64_t sceneLoads_ = 0;

  // The reach as last worked out, and what it was worked out from.
  const Scene* scene_ = nullptr;
  uint64_t sceneChanges_ = 0;
  Interface shown_;
  std::vector<uint32_t> described_, describing_;
  std::vector<Button*> reach_;
  bool reachKnown_ = false;
  uint64_t reachCount_ = 0;
};

}  // namespace bh
