#include "level/Checkpoint.h"

#include <cmath>

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/LevelAddress.h"
#include "game/OwnSound.h"
#include "game/SavedCheckpoint.h"
#include "level/CoinSp.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "world/Block.h"
#include "world/Coin.h"

namespace bh {

namespace {
// A saved spot is this checkpoint's when it matches to well under a pixel.
constexpr float kSameSpot = 0.01f;
}  // namespace

void Checkpoint::describe(ClassBuilder<Checkpoint>& c) {
  c.summary("A checkpoint flag midway through a level: passed by the living hero, it saves the spot and the "
            "level's coins in one write; a retry after a death starts there with the coins as they were.")
      .field("pennant", &Checkpoint::pennant, "the pennant's sprite display, `unlit` until reached, then `lit`")
      .field("unlit", &Checkpoint::unlit, "the pennant's look before the hero has passed")
      .field("lit", &Checkpoint::lit, "the pennant's look once reached (and on a retry from it)")
      .field("sparkle", &Checkpoint::sparkle, "template made at the pennant when reached (optional)")
      .field("reach", &Checkpoint::reach,
             "the hero reaches it by passing its x within this many units above or below, units")
      .state("reached", &Checkpoint::reached_, "the hero has passed it, or the retry started from it")
      .state("player", &Checkpoint::player_, "the hero, looked up before the first frame");
}
BH_REGISTER_COMPONENT(Checkpoint)

bool Checkpoint::savedHere(const Prefs& prefs) const {
  const auto saved = SavedCheckpoint::of(prefs, LevelAddress::load(prefs).number);
  const Vec3 at = transform().position();
  return saved && std::fabs(saved->x - at.x) < kSameSpot && std::fabs(saved->y - at.y) < kSameSpot;
}

void Checkpoint::start() {
  player_ = findObjectOfType<Player>();
  if (savedHere(prefs())) {
    reached_ = true;
    if (pennant) pennant->sprite = lit;
  } else if (pennant) {
    pennant->sprite = unlit;
  }
}

void Checkpoint::update() {
  if (reached_ || !player_ || player_->deadlyDamage || player_->gameObject().layer() != layer::hero) return;
  const Vec3 at = transform().position();
  const Vec3 hero = player_->transform().position();
  if (hero.x > at.x && std::fabs(hero.y - at.y) < reach) light();
}

void Checkpoint::light() {
  reached_ = true;
  const auto* counter = findObjectOfType<ScoreText>();
  const Vec3 at = transform().position();
  SavedCheckpoint{at.x, at.y, counter ? counter->coin : 0, LevelAddress::load(prefs()).number}.save(prefs());
  if (pennant) pennant->sprite = lit;
  if (sparkle) instantiate(sparkle, pennant ? pennant->transform().position() : at);
  playOwnSound(*this);
}

void Checkpoint::resume(Player& hero, ScoreText* counter, float fromX) {
  const Vec3 at = transform().position();
  hero.transform().setPosition(at);
  if (auto saved = SavedCheckpoint::of(prefs(), LevelAddress::load(prefs()).number); saved && counter)
    counter->coin = saved->coins;
  // The way from the level's start to here, in this level's band (levels are stacked 18 units
  // apart, each centred on its camera height): a coin room behind the level's left wall lies
  // before its start and keeps its coins.
  const float spacing = static_cast<float>(LevelAddress::kLevelSpacing);
  const float band = std::round(at.y / spacing) * spacing;
  auto behind = [&](const Component& c) {
    const Vec3 p = c.transform().position();
    return p.x >= fromX && p.x < at.x && std::fabs(p.y - band) < spacing / 2;
  };
  // Every object, the sleeping and the hidden ones too: coin placeholders wait inactive until
  // their zone is entered, which is this very frame.
  for (GameObject* o : scene().objects()) {
    if (o->isDestroyed()) continue;
    if (auto* coin = o->getComponent<Coin>(); coin && behind(*coin)) destroy(o);
    if (auto* placeholder = o->getComponent<CoinSp>(); placeholder && behind(*placeholder)) placeholder->takeAway();
    if (auto* block = o->getComponent<Block>();
        block && behind(*block) && (block->blockDrop == BlockDrop::coin || block->blockDrop == BlockDrop::multicoin))
      block->useUp();
  }
}

}  // namespace bh
