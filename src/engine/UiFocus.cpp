#include "engine/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace bh {

namespace {
// The bits of the value, so that a change as small as the last bit counts (no std::bit_cast in
// the browser build's library).
void push(std::vector<uint32_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  out.push_back(bits);
}
void push(std::vector<uint32_t>& out, Vec2 v) {
  push(out, v.x);
  push(out, v.y);
}
}  // namespace

void UiFocus::Interface::gather(Scene& scene) {
  parts.clear();
  rootStarts.clear();
  struct Walk {
    static void add(GameObject& o, std::vector<Part>& parts) {
      if (!o.activeInHierarchy()) return;
      parts.push_back({&o, o.getComponent<Button>(), o.getComponent<Image>(), o.getComponent<UIRect>(),
                       o.getComponent<UIRow>(), o.getComponent<Canvas>()});
      for (Transform* t : o.transform().children()) add(t->gameObject(), parts);
    }
  };
  // The shown canvas roots, in creation order, from the scene's index by class: no walk over
  // the whole scene.
  for (Canvas* c : scene.findObjectsOfType<Canvas>()) {
    GameObject& o = c->gameObject();
    if (o.transform().parent() || o.getComponent<Canvas>() != c) continue;
    rootStarts.push_back(parts.size());
    Walk::add(o, parts);
  }
}

void UiFocus::Interface::describe(Vec2 screen, Vec2 hitScreen, std::vector<uint32_t>& out) const {
  out.clear();
  push(out, screen);
  push(out, hitScreen);
  for (size_t s : rootStarts) out.push_back(static_cast<uint32_t>(s));
  for (const Part& p : parts) {
    // By id, never by address: an object made where a removed one was is another object.
    const uint64_t id = p.object->id();
    out.push_back(static_cast<uint32_t>(id));
    out.push_back(static_cast<uint32_t>(id >> 32));
    const Vec3 scale = p.object->transform().localScale();
    push(out, Vec2{scale.x, scale.y});
    if (const Button* b = p.button)
      out.push_back(1u | b->enabled() << 1 | b->interactable << 2 | b->focusable << 3 | b->focusFirst << 4);
    if (const Image* im = p.image) out.push_back(1u | im->enabled() << 1 | im->raycastTarget << 2);
    if (const UIRect* r = p.rect) {
      for (Vec2 v : {r->anchor, r->anchorMax, r->pivot, r->position, r->size}) push(out, v);
    }
    if (const UIRow* row = p.row) {
      out.push_back(row->enabled());
      push(out, row->spacing);
    }
    if (const Canvas* c = p.canvas) {
      push(out, c->referenceResolution);
      push(out, c->matchWidthOrHeight);
      push(out, c->minimumSize);
      out.push_back(static_cast<uint32_t>(c->sortingOrder));
    }
  }
}

std::vector<Button*> UiFocus::Interface::reachable(Vec2 screen, Vec2 hitScreen) const {
  // What a pointer may press, in draw order (canvases by sortingOrder, each depth first): the
  // last one under a point is the one on top.
  std::vector<size_t> order(rootStarts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return parts[rootStarts[a]].canvas->sortingOrder < parts[rootStarts[b]].canvas->sortingOrder;
  });
  struct Target {
    GameObject* object;
    ScreenRect rect;
  };
  std::vector<Target> targets;
  for (size_t i : order) {
    const size_t end = i + 1 < rootStarts.size() ? rootStarts[i + 1] : parts.size();
    for (size_t k = rootStarts[i]; k < end; ++k) {
      const Part& p = parts[k];
      if ((p.button && p.button->enabled()) || (p.image && p.image->enabled() && p.image->raycastTarget))
        targets.push_back({p.object, uiScreenRect(*p.object, hitScreen)});
    }
  }
  // As a pointer press finds it (uiHitTest): the topmost target, or the nearest button holding it.
  auto hitAt = [&](Vec2 pos) -> GameObject* {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
      if (!it->rect.contains(pos)) continue;
      for (Transform* t = &it->object->transform(); t; t = t->parent())
        if (auto* b = t->gameObject().getComponent<Button>(); b && b->enabled()) return &t->gameObject();
      return it->object;
    }
    return nullptr;
  };
  struct Reached {
    Button* button;
    Vec2 centre;
  };
  std::vector<Reached> out;
  for (const Part& p : parts) {
    Button* b = p.button;
    if (!b || !b->enabled() || !b->interactable || !b->focusable) continue;
    const ScreenRect r = uiScreenRect(*p.object, screen);
    if (r.w <= 0 || r.h <= 0) continue;
    // What a finger at its centre would press: covered buttons are out of reach.
    if (hitAt(r.center()) == p.object) out.push_back({b, r.center()});
  }
  std::stable_sort(out.begin(), out.end(), [](const Reached& a, const Reached& b) {
    if (std::fabs(a.centre.y - b.centre.y) > 4) return a.centre.y < b.centre.y;
    return a.centre.x < b.centre.x;
  });
  std::vector<Button*> buttons;
  buttons.reserve(out.size());
  for (const Reached& r : out) buttons.push_back(r.button);
  return buttons;
}

std::vector<Button*> UiFocus::reachable(Scene& scene, Vec2 screen) {
  Interface shown;
  shown.gather(scene);
  return shown.reachable(screen, scene.engine().screenSize());
}

const std::vector<Button*>& UiFocus::reach(Scene& scene, Vec2 screen, bool keyCame) {
  if (!reachKnown_ || &scene != scene_ || scene.changeCount() != sceneChanges_) {
    shown_.gather(scene);
    scene_ = &scene;
    sceneChanges_ = scene.changeCount();
  }
  const Vec2 hitScreen = scene.engine().screenSize();
  shown_.describe(screen, hitScreen, describing_);
  if (keyCame || !reachKnown_ || describing_ != described_) {
    reach_ = shown_.reachable(screen, hitScreen);
    described_.swap(describing_);
    reachKnown_ = true;
    ++reachCount_;
  }
  return reach_;
}

namespace {
Vec2 centre(const Button& b, Vec2 screen) { return uiScreenRect(b.gameObject(), screen).center(); }
}  // namespace

Button* UiFocus::current(const std::vector<Button*>& reach) const {
  for (Button* b : reach)
    if (&b->gameObject() == focused_) return b;
  return nullptr;
}

void UiFocus::frame(Scene& scene, const Input& input, Vec2 screen, uint64_t sceneLoads) {
  if (sceneLoads != sceneLoads_) {
    sceneLoads_ = sceneLoads;
    focused_ = nullptr;
    visible_ = true;
    held_ = false;
    reachKnown_ = false;
    scene_ = nullptr;
  }
  if (held_) return;
  for (const auto& e : input.pointerEvents())
    if (e.kind == PointerEvent::Kind::Down) visible_ = false;  // the mouse or a finger took over

  static constexpr MenuAction kMoves[] = {MenuAction::Up, MenuAction::Down, MenuAction::Left, MenuAction::Right};
  static constexpr Vec2 kWays[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  int move = -1;
  for (int i = 0; i < 4; ++i)
    if (input.menuDown(kMoves[i])) move = i;
  const bool confirm = input.menuDown(MenuAction::Confirm);
  // After a pointer, the first key only brings the focus back.
  const bool showOnly = !visible_ && (move >= 0 || confirm);
  if (showOnly) visible_ = true;
  if (!visible_) return;

  const std::vector<Button*>& reach = this->reach(scene, screen, move >= 0 || confirm);
  Button* now = current(reach);
  if (!now) {
    // A new page: the focus goes to its first button, and a key of this frame only shows it.
    auto first = std::find_if(reach.begin(), reach.end(), [](Button* b) { return b->focusFirst; });
    focused_ = reach.empty() ? nullptr : &(first != reach.end() ? *first : reach.front())->gameObject();
    return;
  }
  if (showOnly) return;
  if (move >= 0) {
    // The nearest button that way, a sideways step weighing twice a forward one.
    const Vec2 from = centre(*now, screen), way = kWays[move];
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : reach) {
      if (b == now) continue;
      const Vec2 d = centre(*b, screen) - from;
      const float ahead = d.x * way.x + d.y * way.y;
      if (ahead <= 1) continue;
      const float side = std::fabs(d.x * way.y - d.y * way.x);
      const float score = ahead + 2 * side;
      if (!best || score < bestScore) {
        best = b;
        bestScore = score;
      }
    }
    if (best) focused_ = &best->gameObject();
    return;
  }
  if (confirm) {
    now->pointerDown(kPointerId);
    now->pointerUp(kPointerId);
  }
}

}  // namespace bh
