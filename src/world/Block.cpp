/*
 * Runs a block that gives up its drop when hit from below. Each frame update probes under the
 * block; a hit on a block that is neither bouncing nor used up goes to bump, which releases the
 * drop and starts the bounce, and bounce then moves the block until it is back at rest.
 * `isBumped_` locks out new bumps for that time, `isEmpty_` for good. The look is driven apart
 * from this by nextFrame, a chain of delayed calls that also shows the used-up sprite.
 */
#include "world/Block.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/LevelEvents.h"
#include "game/Probe.h"
#include "player/Player.h"
#include "world/Coin.h"
#include "world/PowerUp.h"
#include "world/PowerUpBoomb.h"
#include "world/PowerUpFire.h"

namespace bh {

void Block::describe(ClassBuilder<Block>& c) {
  c.summary("The question block: bumped from below it releases its drop, bounces, shakes the camera, stops the hero's "
            "rise and sits on layer 12 for 0.05 s; used up, it shows `emptyBlock` and stays solid.")
      .field("blockDrop", &Block::blockDrop,
             "what a bump releases: a coin; a coin on each of four bumps (multicoin); or the power-up, fire or bomb pickup")
      .field("blockDropType", &Block::blockDropType,
             "its look until used up: box (the animated `sprites`) or block (the `brickBlock` sprite)")
      .field("sprites", &Block::sprites, "frames of the question-box animation (box type), at least one")
      .field("brickBlock", &Block::brickBlock, "its look until used up, for the block type")
      .field("emptyBlock", &Block::emptyBlock, "its look once used up")
      .field("time", &Block::time, "seconds between two animation frames")
      .field("moveSpeed", &Block::moveSpeed, "bounce speed, units/s")
      .field("scaleSpeed", &Block::scaleSpeed, "rate at which the bounce grows and shrinks it, per second")
      .field("collisionRadius", &Block::collisionRadius, "radius of the bump probe, units")
      .field("layer", &Block::layer, "layers whose colliders bump it (the hero's)")
      .state("spriteRenderer", &Block::spriteRenderer_, "its own sprite display, taken at start")
      .state("isBouncing", &Block::isBouncing_, "the bounce is running")
      .state("bounceRising", &Block::bounceRising_, "the bounce is in its upward phase")
      .state("bounceFalling", &Block::bounceFalling_, "the bounce is in its downward phase")
      .state("isHit", &Block::isHit_, "this frame's bump probe found a collider on `layer`")
      .state("isEmpty", &Block::isEmpty_, "the drop is used up: it shows `emptyBlock` and ignores bumps")
      .state("isBumped", &Block::isBumped_, "a bump is being handled; no new bump until the bounce ends")
      .field("blockOffset", &Block::blockOffset,
             "centre of the bump probe from the block, units; below it, so it is the hero's head that bumps")
      .state("startPosition", &Block::startPosition_, "its rest position, taken at start")
      .state("startScale", &Block::startScale_, "its rest scale, taken at start")
      .state("player", &Block::player_, "the hero, looked up at start")
      .field("powerUp", &Block::powerUp, "template released by the powerUp drop; carries a PowerUp")
      .field("powerUpFire", &Block::powerUpFire, "template released by the powerUpFire drop; carries a PowerUpFire")
      .field("powerUpBoomb", &Block::powerUpBoomb, "template released by the powerUpBoomb drop; carries a PowerUpBoomb")
      .field("coin", &Block::coin, "template of each released coin; carries a Coin and a body")
      .state("coinsLeft", &Block::coinsLeft_, "coins still to give for multicoin (always four to begin with)")
      .state("frameIndex", &Block::frameIndex_, "animation frame shown")
      .op("nextFrame", &Block::nextFrame, "one step of the box animation (scheduled on itself every `time` seconds)")
      .op("resetLayer", &Block::resetLayer, "puts it back on layer 8 (scheduled 0.05 s after a bump)")
      .op("spawnCoin", &Block::spawnCoin, "releases one coin, counted at once, with the coin sound");
}
BH_REGISTER_COMPONENT(Block)

void Block::checkAuthoring(AuthoringCheck& check) const {
  check.require(static_cast<bool>(emptyBlock), "emptyBlock", "names no sprite: a used-up block would be invisible");
  if (blockDropType == BlockDropType::box)
    check.require(!sprites.empty(), "sprites", "is empty: a box needs at least one animation frame");
  else
    check.require(static_cast<bool>(brickBlock), "brickBlock", "names no sprite: a block-type block needs its look");
  // Only the template that the chosen drop releases is required; the other template fields may
  // stay unset.
  switch (blockDrop) {
    case BlockDrop::coin:
    case BlockDrop::multicoin:
      check.require(coin != nullptr, "coin", std::string("names no template, but blockDrop is ") + enumName(blockDrop));
      break;
    case BlockDrop::powerUp:
      check.require(powerUp != nullptr, "powerUp", "names no template, but blockDrop is powerUp");
      break;
    case BlockDrop::powerUpFire:
      check.require(powerUpFire != nullptr, "powerUpFire", "names no template, but blockDrop is powerUpFire");
      break;
    case BlockDrop::powerUpBoomb:
      check.require(powerUpBoomb != nullptr, "powerUpBoomb", "names no template, but blockDrop is powerUpBoomb");
      break;
  }
}

// The rest position and scale are taken here and every bounce ends by restoring them, so a block
// moved later would snap back to this place after its next bump.
void Block::start() {
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  startPosition_ = transform().position();
  startScale_ = transform().localScale();
  player_ = findObjectOfType<Player>();
  if (blockDropType == BlockDropType::box) {
    invoke("nextFrame", time);
  } else if (spriteRenderer_) {
    // A block used up before its start gets its empty look here, because the sprite display is not
    // fetched until this method runs.
    spriteRenderer_->sprite = isEmpty_ ? emptyBlock : brickBlock;
  }
}

// Uses the block up without a bump: nothing is released, no bounce starts and no event is
// published.
void Block::useUp() {
  isEmpty_ = true;
  // A box's animation loop shows the empty look from its next step; a brick-look block has none.
  if (spriteRenderer_ && blockDropType != BlockDropType::box) spriteRenderer_->sprite = emptyBlock;
}

void Block::nextFrame() {
  // With four sprites the index runs 0, 1, 2, 3, 0. The size is cast before 1 is taken off, so an
  // empty list gives -1 and the index stays 0 instead of running on from a wrapped unsigned value.
  if (!isEmpty_) frameIndex_ = frameIndex_ < static_cast<int>(sprites.size()) - 1 ? frameIndex_ + 1 : 0;
  if (spriteRenderer_) {
    if (isEmpty_) spriteRenderer_->sprite = emptyBlock;
    else if (frameIndex_ < static_cast<int>(sprites.size())) spriteRenderer_->sprite = sprites[frameIndex_];
  }
  // The loop goes on after the block is used up, so a sprite set from elsewhere lasts only until
  // the next step.
  invoke("nextFrame", time);
}

void Block::resetLayer() { gameObject().setLayer(layer::solid); }

void Block::update() {
  isHit_ = probe(*this, blockOffset, collisionRadius, layer) != nullptr;
  // The probe keeps reporting the hero for as long as he touches it, so without `isBumped_` a
  // multicoin block would give a coin every frame instead of one per bounce.
  if (isHit_ && !isBumped_ && !isEmpty_) bump();
  // Component:: is needed because the block's own field `time` hides the engine clock. Running
  // after bump, the bounce makes its first step in the frame of the hit.
  if (isBouncing_) bounce(Component::time().deltaTime());
}

void Block::bump() {
  // The block leaves its solid layer for a moment only; resetLayer puts it back by timer,
  // independently of how long the bounce lasts.
  gameObject().setLayer(layer::bumpedBlock);
  invoke("resetLayer", kBumpedSeconds);
  publish(scene(), BlockBumped{this});
  switch (blockDrop) {
    case BlockDrop::coin:
      spawnCoin();
      makeEmpty();
      break;
    case BlockDrop::multicoin:
      spawnCoin();
      // The coin is released before the count drops: four coins go 3, 2, 1, 0, so the fourth bump
      // still pays and then empties the block.
      if (--coinsLeft_ <= 0) makeEmpty();
      break;
    case BlockDrop::powerUp: spawnPickup(powerUp); break;
    case BlockDrop::powerUpFire: spawnPickup(powerUpFire); break;
    case BlockDrop::powerUpBoomb: spawnPickup(powerUpBoomb); break;
  }
  isBumped_ = true;
  isBouncing_ = true;
  bounceRising_ = true;
  // Only the rise is cancelled: a hero moving at (5, 8) goes on at (5, 0), keeping his run.
  if (player_ && player_->rb) player_->rb->setVelocity({player_->rb->velocity().x, 0});
}

// Unlike useUp, this changes the sprite at once for both looks, since a bump has to show its
// result in the same frame.
void Block::makeEmpty() {
  isEmpty_ = true;
  // Shows the empty sprite now, and starts the loop for a block that had none running.
  nextFrame();
}

void Block::spawnPickup(const Template* t) {
  // bump runs only while the block is at rest and before the bounce moves it, so this is the rest
  // position and the pickup does not inherit any bounce height.
  const Vec3 at = transform().position();
  if (GameObject* o = instantiate(t, at)) {
    // Whichever pickup the template carries learns the block it rises out of.
    if (auto* p = o->getComponent<PowerUp>()) p->emergeFrom(at);
    if (auto* p = o->getComponent<PowerUpFire>()) p->emergeFrom(at);
    if (auto* p = o->getComponent<PowerUpBoomb>()) p->emergeFrom(at);
  }
  // Reached even when no object was created, so a pickup block is used up by its first bump in
  // either case.
  makeEmpty();
}

void Block::spawnCoin() {
  GameObject* o = instantiate(coin, transform().position());
  if (o) {
    if (auto* c = o->getComponent<Coin>()) {
      c->iB = true;  // counted here, never pulled by the magnet
      if (auto* rb = o->getComponent<Rigidbody2D>()) {
        // The stronger gravity and the upward kick make the coin pop out of the block and drop
        // back quickly.
        rb->setGravityScale(3);
        rb->addImpulse({0, 11});
      }
      c->parct();
    }
  }
  // Published outside the null check, so the bump counts as a coin taken even when no coin object
  // was made. The sound comes from SoundManager's listener for this event.
  publish(scene(), CoinTaken{this});
}

void Block::bounce(float dt) {
  Vec3 p = transform().position();
  // The cap matters on long frames: an uncapped step of 2 would make the shrink factor below 1 -
  // 2/2 = 0, and a larger one would turn the block inside out. Capped, one frame at most doubles
  // the scale or halves it.
  const float step = std::min(1.0f, dt * scaleSpeed);
  if (bounceRising_ && p.y < startPosition_.y + kBounceHeight) {
    transform().setPosition({p.x, p.y + moveSpeed * dt, p.z});
    transform().setLocalScale(transform().localScale() * (1 + step));
    // The limit is compared with the scale itself, not with growth over `startScale_`, so a block
    // whose rest scale is already above it turns round after one rising frame.
    if (transform().localScale().x > kBounceScale) {
      bounceRising_ = false;
      bounceFalling_ = true;
    }
  } else if (bounceRising_) {
    // Risen the whole way before growing enough (a small rest scale or a fast bounce): fall back
    // from here rather than stay up, locked.
    bounceRising_ = false;
    bounceFalling_ = true;
  } else if (bounceFalling_) {
    transform().setPosition({p.x, p.y - moveSpeed * dt, p.z});
    // Shrinks at half the rate of growth: a step of 0.1 multiplies by 1.1 on the way up and by
    // 0.95 on the way down.
    transform().setLocalScale(transform().localScale() * (1 - step / 2));
    // Growth and shrinkage do not cancel out and the last step overshoots, so both scale and
    // position are set back exactly; otherwise each bounce would leave the block slightly off.
    // Clearing `isBumped_` here is what allows the next bump. `moveSpeed` must be above 0, or the
    // block never gets below its rest height and stays locked.
    if (transform().position().y < startPosition_.y) {
      transform().setLocalScale(startScale_);
      transform().setPosition(startPosition_);
      bounceFalling_ = false;
      isBumped_ = false;
      isBouncing_ = false;
    }
  }
}

}  // namespace bh
