#include "level/HintSign.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "player/Player.h"

namespace bh {

namespace {
// Reference pixels of the board per character and around the text: the font's glyphs are about
// six pixels wide, drawn at three or four times their size on the board's canvas.
constexpr float kCharWidth = 18.0f;
constexpr float kPadding = 32.0f;
constexpr float kScreenMargin = 12.0f;  // reference pixels kept clear at the screen's edges
constexpr float kAboveSign = 4.0f;  // units from the sign's centre to the board's foot: over a walking hero
constexpr float kTopClear = 0.82f;      // the board stays under the counters and the pause row
}  // namespace

void HintSign::describe(ClassBuilder<HintSign>& c) {
  c.summary("A signpost with a one-line hint, shown on a board over it while the hero is near; no body.")
      .field("text", &HintSign::text, "the hint: one line of 1 to 32 printable characters")
      .field("reach", &HintSign::reach, "units in x and in y between the hero and the sign that show the hint")
      .field("label", &HintSign::label,
             "template of the board: a canvas root whose child \"Board\" (UIRect) holds a Text")
      .state("shown", &HintSign::shown_, "the hint is on screen");
}
BH_REGISTER_COMPONENT(HintSign)

void HintSign::checkAuthoring(AuthoringCheck& check) const {
  // The template's own text is empty: only a placed sign must say something.
  if (!check.scenePlaced()) return;
  if (text.empty()) return check.problem("text", "the hint is empty");
  if (text.size() > kMaxLength)
    return check.problem("text", "the hint has " + std::to_string(text.size()) + " characters, more than " +
                                     std::to_string(kMaxLength) + " fit one line on a phone");
  for (unsigned char ch : text)
    if (ch < 32 || ch > 126)
      return check.problem("text", "the hint holds a character the pixel font cannot draw (code " +
                                       std::to_string(int(ch)) + "); keep it to one line of plain letters");
  check.require(reach > 0, "reach", "must be above 0 units");
  check.require(label != nullptr, "label", "no template for the board");
}

void HintSign::start() {
  player_ = findObjectOfType<Player>();
  if (!label) return;
  label_ = instantiate(label, {0, 0, 0});
  if (!label_) return;
  label_->setName(gameObject().name() + "Label");
  for (Transform* t : label_->transform().children())
    if (t->gameObject().name() == "Board") board_ = &t->gameObject();
  if (board_)
    for (Transform* t : board_->transform().children())
      if (auto* words = t->gameObject().getComponent<Text>()) words->setText(text);
  label_->setActive(false);
}

void HintSign::update() {
  if (!label_) return;
  bool near = false;
  if (player_) {
    Vec3 hero = player_->transform().position(), here = transform().position();
    near = std::fabs(hero.x - here.x) <= reach && std::fabs(hero.y - here.y) <= reach;
  }
  if (near != shown_) {
    shown_ = near;
    label_->setActive(near);
  }
  if (shown_) place();
}

// The board sits over the sign, as wide as its text wants and no wider than the screen, kept
// whole on screen when the sign is near an edge of the view.
void HintSign::place() {
  if (!board_) return;
  auto* rect = board_->getComponent<UIRect>();
  Camera* camera = mainCamera(scene());
  if (!rect || !camera) return;
  const Vec2 screen = engine().screenSize();
  const float scale = uiScaleFactor(*board_, screen);
  if (scale <= 0) return;
  const Vec2 refScreen{screen.x / scale, screen.y / scale};
  const float width = std::min(text.size() * kCharWidth + kPadding, refScreen.x - 2 * kScreenMargin);
  rect->size.x = width;
  Vec3 p = transform().position();
  Vec3 v = camera->worldToViewportPoint({p.x, p.y + kAboveSign, p.z});
  const float halfW = 0.5f * width / refScreen.x, margin = kScreenMargin / refScreen.x;
  rect->anchor.x = std::clamp(v.x, halfW + margin, std::max(halfW + margin, 1.0f - halfW - margin));
  rect->anchor.y = std::clamp(v.y, 0.0f, kTopClear - rect->size.y / refScreen.y);
}

}  // namespace bh
