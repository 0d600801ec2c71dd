#include "level/ScoreSign.h"

#include "engine/Registry.h"

namespace bh {

void ScoreSign::describe(ClassBuilder<ScoreSign>& c) {
  c.summary("A floating points sign where points were earned: drifts up, fades and goes after 3 s.")
      .field("amounts", &ScoreSign::amounts, "one sprite per points value: 0 for 50, 1 for 100, 2 for 150, 3 for 250")
      .field("i", &ScoreSign::i, "which of `amounts` it shows; set by whoever creates the sign");
}
BH_REGISTER_COMPONENT(ScoreSign)

void ScoreSign::start() { spriteRenderer_ = gameObject().getComponent<SpriteRenderer>(); }

void ScoreSign::update() {
  if (time().timeScale == 0.0f) return;  // paused: the sign holds still and keeps its colour
  if (spriteRenderer_) {
    if (i >= 0 && i < static_cast<int>(amounts.size())) spriteRenderer_->sprite = amounts[i];
  }
  Vec3 p = transform().position();
  transform().setPosition({p.x, p.y + 0.02f, p.z});
  if (spriteRenderer_) {
    float alpha = lerp(spriteRenderer_->color.a, 0.0f, 2.0f * time().deltaTime());
    spriteRenderer_->color = Color(1, 1, 1, alpha);
  }
  // Asked every frame; the first request wins, so the sign goes 3 s after it appeared.
  destroy(&gameObject(), 3.0f);
}

}  // namespace bh
