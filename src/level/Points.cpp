/*
 * Answers three kinds of award event by creating a floating sign above the place of the award.
 */
#include "level/Points.h"

#include "engine/Component.h"
#include "game/LevelEvents.h"
#include "engine/Scene.h"
#include "level/ScoreSign.h"

namespace bh {

namespace {
void showSign(Scene&, const Award& award) {
  // An award without a sign or a place shows nothing, though the counter still adds its points.
  if (!award.sign || !award.where) return;
  const Vec3 at = award.where->transform().position() + Vec3(0, kPointsSignHeight, 0);
  if (GameObject* o = award.where->instantiate(award.sign, at))
    if (auto* s = o->getComponent<ScoreSign>()) s->i = award.signIndex;
}
// Initialising this array is what registers the listeners.
const bool kShowsSigns[] = {
    listen<EnemyDefeated>(Listener::signs, [](Scene& s, const EnemyDefeated& e) { showSign(s, e.award); }),
    listen<PowerUpTaken>(Listener::signs, [](Scene& s, const PowerUpTaken& e) { showSign(s, e.award); }),
    listen<BrickBroken>(Listener::signs, [](Scene& s, const BrickBroken& e) { showSign(s, e.award); }),
};
}  // namespace

}  // namespace bh
