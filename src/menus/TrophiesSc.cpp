/*
 * Runs one collectible trophy from its start to its pickup. A trophy already stored as won is
 * destroyed in `start`; otherwise `update` bobs it, probes for the hero and, on a hit, stores the
 * win, plays the effects and destroys the object. The saved value written on a hit is what keeps
 * the trophy away the next time.
 */
#include "menus/TrophiesSc.h"

#include "engine/AudioSource.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/Probe.h"

namespace bh {

void TrophiesSc::describe(ClassBuilder<TrophiesSc>& c) {
  c.summary("A trophy hidden in a level: bobs 0.2 up and down and is won when the hero touches it (\"trS\" + "
            "n = \"tr\" + n, \"trM\" = \"trM1\"); one won before is gone before its first frame.")
      .field("trophyNumber", &TrophiesSc::trophyNumber, "the trophy's number n, from 0; also its slot on the trophy page")
      .field("effect", &TrophiesSc::effect, "template created where the trophy is won")
      .field("newTrophySound", &TrophiesSc::newTrophySound, "played when the trophy is won")
      .state("startPosition", &TrophiesSc::startPosition_, "position at start; the middle of the bobbing")
      .state("bobSpeed", &TrophiesSc::bobSpeed_, "vertical speed of the bobbing, units/s; flips at the ends")
      .state("checkRadius", &TrophiesSc::checkRadius_, "radius of the hero probe around the trophy, units")
      .state("playerMask", &TrophiesSc::playerMask_, "the hero's layer, the only one that wins it")
      .state("isHit", &TrophiesSc::isHit_, "this frame's hero probe found the hero");
}
BH_REGISTER_COMPONENT(TrophiesSc)

bool TrophiesSc::won(const Prefs& prefs, int n) { return trophyWon(prefs, n); }

void TrophiesSc::start() {
  startPosition_ = transform().position();
  playerMask_ = LayerMask::of(layer::hero);
  if (won(prefs(), trophyNumber)) destroy(&gameObject());
}

void TrophiesSc::update() {
  Vec3 at = transform().position();
  at.y += bobSpeed_ * time().deltaTime();
  transform().setPosition(at);

  // Probes after the move, and only on the hero's layer, so other objects that touch the trophy do
  // not win it.
  isHit_ = probe(*this, {}, checkRadius_, playerMask_) != nullptr;
  if (isHit_) {
    {
      auto saving = prefs().batch();  // the trophy and the menu's mark land together
      prefs().setString(key(trophyNumber), wonValue(trophyNumber));
      // One mark shared by all trophies, unlike the key above, which is made from the trophy's
      // number.
      prefs().setString("trM", "trM1");
    }
    // The batch has ended with the inner block, so the win is written before the effect, the sound
    // and the destruction.
    if (effect) instantiate(effect, transform().position());
    if (newTrophySound) newTrophySound->play();
    destroy(&gameObject());
  }

  // Turns round once the trophy has passed either limit: from a start height of 3 it rises until
  // just above 3.2, then sinks until just below 2.8.
  if (at.y > startPosition_.y + kBobRange || at.y < startPosition_.y - kBobRange) bobSpeed_ = -bobSpeed_;
}

}  // namespace bh
