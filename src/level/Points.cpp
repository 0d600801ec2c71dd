#include "level/Points.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "level/ScoreSign.h"
#include "level/ScoreText.h"

namespace bh {

void earnPoints(const Component& where, ScoreText*& scoreText, const Template* sign, int points, int signIndex) {
  scoreText = where.findObjectOfType<ScoreText>();
  if (scoreText) scoreText->score += points;
  if (!sign) return;
  const Vec3 at = where.transform().position() + Vec3(0, kPointsSignHeight, 0);
  if (GameObject* o = where.instantiate(sign, at))
    if (auto* s = o->getComponent<ScoreSign>()) s->i = signIndex;
}

}  // namespace bh
