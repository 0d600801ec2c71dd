/*
 * Spins a coin, pulls it to a hero with the magnet, collects it on contact and fades it out as it
 * falls. Each update moves the coin first and probes afterwards, so a coin pulled onto the hero
 * can be collected in the same frame. Counting and taking are separate events, since parct can
 * also be called on its own.
 */
#include "world/Coin.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelEvents.h"
#include "game/SpriteCycle.h"
#include "player/Player.h"

namespace bh {

void Coin::describe(ClassBuilder<Coin>& c) {
  c.summary("A spinning coin, collected when the hero touches its probe: one coin and 10 points, then it jumps, "
            "falls and fades. The coin magnet pulls it.")
      .field("sprites", &Coin::sprites, "frames of the spin, shown in a loop from the second one")
      .field("time", &Coin::time, "seconds between spin frames")
      .field("collisionRadius", &Coin::collisionRadius, "radius of the pick-up probe, units")
      .field("layer", &Coin::layer, "layers whose colliders collect the coin (the hero's)")
      .field("blockOffset", &Coin::blockOffset, "centre of the probe from the coin's position, units")
      .field("iB", &Coin::iB, "came out of a question block: already counted, never pulled by the magnet")
      .field("particle", &Coin::particle, "template of the sparkle created when the coin is counted")
      .state("coinSpeed", &Coin::coinSpeed, "speed of the magnet pull, units/s; grows by 4 units/s each second while at most 14")
      .state("frameIndex", &Coin::frameIndex_, "spin frame shown")
      .state("isHit", &Coin::isHit_, "this frame's probe found a collider on `layer`")
      .state("particleObject", &Coin::particleObject_, "the sparkle of the last count; it follows the coin")
      .state("isCollected", &Coin::isCollected_, "its own probe has collected it")
      .state("isAttracted", &Coin::isAttracted_, "came within 6 units of a hero with the magnet: pulled from then on")
      .op("parct", &Coin::parct, "counts the coin (1 coin, 10 points) and creates its sparkle")
      .op("nextFrame", &Coin::nextFrame, "shows the next spin frame (scheduled on itself every `time` seconds)");
}
BH_REGISTER_COMPONENT(Coin)

void Coin::start() {
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  rb_ = gameObject().getComponent<Rigidbody2D>();
  player_ = findObjectOfType<Player>();
  Vec3 p = transform().position();
  // Depth is cleared because the magnet measures its distance in three dimensions.
  transform().setPosition({p.x, p.y, 0});
  nextFrame();
}

void Coin::nextFrame() {
  showNextFrame(sprites, frameIndex_, spriteRenderer_);
  invoke("nextFrame", time);
}

void Coin::update() {
  const float dt = Component::time().deltaTime();  // the field `time` hides the accessor

  // Magnet pull. A coin released by a block was already counted and is left alone.
  if (player_ && player_->powers.magnetActive && !iB) {
    Vec3 hero = player_->transform().position();
    float distance = (transform().position() - hero).length();
    if (distance < 6.0f) isAttracted_ = true;
    // Once attracted, the coin is pulled at any distance while the magnet lasts. The limit is
    // tested before the addition, so the speed, from 0, takes about 3.5 s to reach 14 and may end
    // slightly above it: at most 14.08 with frames of 0.02 s.
    if (isAttracted_) {
      if (coinSpeed <= 14.0f) coinSpeed += 4.0f * dt;
      if (player_->secLocTp) transform().setPosition(hero);
      transform().setPosition(moveTowards(transform().position(), hero, coinSpeed * dt));
    }
  }

  Vec3 pos = transform().position();
  isHit_ = scene().physics().overlapCircle(pos.xy() + blockOffset, collisionRadius, layer) != nullptr;

  if (particleObject_ && !particleObject_->isDestroyed()) particleObject_->transform().setPosition(pos);

  // The coin stays in the scene while it jumps and falls, so isCollected_ keeps a lasting overlap
  // from counting it again.
  if (isHit_ && !isCollected_) {
    parct();
    publish(scene(), CoinTaken{this});
    if (rb_) {
      rb_->setGravityScale(3.0f);
      rb_->addImpulse({0, 8});
    }
    isCollected_ = true;
  }

  if (!spriteRenderer_) return;
  // Only the falling speed is tested, so the coin stays opaque while it rises. With frames of 0.02
  // s alpha keeps 0.7 of itself each time and drops below 0.1 on the seventh; the min stops a
  // frame longer than 1/15 s from making it negative.
  if (rb_ && rb_->velocity().y < -1.0f) {
    float alpha = spriteRenderer_->color.a * (1.0f - std::min(1.0f, 15.0f * dt));
    spriteRenderer_->color = Color(1, 1, 1, alpha);
  }
  if (spriteRenderer_->color.a <= 0.1f) destroy(&gameObject());
}

// Leaves isCollected_ alone; a further count replaces the sparkle that update moves along.
void Coin::parct() {
  if (particle) particleObject_ = instantiate(particle, transform().position());
  publish(scene(), CoinCounted{this});
}

}  // namespace bh
