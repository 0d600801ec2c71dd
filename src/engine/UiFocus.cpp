#include "engine/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace bh {

namespace {
void collect(GameObject& o, std::vector<Button*>& out) {
  if (!o.activeInHierarchy()) return;
  if (auto* b = o.getComponent<Button>(); b && b->enabled() && b->interactable && b->focusable) out.push_back(b);
  for (Transform* t : o.transform().children()) collect(t->gameObject(), out);
}

Vec2 centre(const Button& b, Vec2 screen) { return uiScreenRect(b.gameObject(), screen).center(); }
}  // namespace

std::vector<Button*> UiFocus::reachable(Scene& scene, Vec2 screen) {
  std::vector<Button*> all;
  for (GameObject* root : scene.roots())
    if (root->getComponent<Canvas>()) collect(*root, all);
  std::vector<Button*> out;
  for (Button* b : all) {
    const ScreenRect r = uiScreenRect(b->gameObject(), screen);
    if (r.w <= 0 || r.h <= 0) continue;
    // What a finger at its centre would press: covered buttons are out of reach.
    if (uiHitTest(scene, r.center()) == &b->gameObject()) out.push_back(b);
  }
  std::stable_sort(out.begin(), out.end(), [&](Button* a, Button* b) {
    const Vec2 pa = centre(*a, screen), pb = centre(*b, screen);
    if (std::fabs(pa.y - pb.y) > 4) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return out;
}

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

  const std::vector<Button*> reach = reachable(scene, screen);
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
