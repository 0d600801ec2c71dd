#include "world/Coin.h"

#include <algorithm>

#include "engine/Scene.h"
#include "level/ScoreText.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"

namespace bh {

void Coin::describe(ClassBuilder<Coin>& c) {
  c.field("sprites", &Coin::sprites)
      .field("time", &Coin::time)
      .field("collisionRadius", &Coin::collisionRadius)
      .field("layer", &Coin::layer)
      .field("blockOffset", &Coin::blockOffset)
      .field("iB", &Coin::iB)
      .field("particle", &Coin::particle)
      .field("coinSpeed", &Coin::coinSpeed)
      // Run-time state, readable by tests and replays.
      .field("frameIndex", &Coin::frameIndex_)
      .field("isHit", &Coin::isHit_)
      .field("particleObject", &Coin::particleObject_)
      .field("isCollected", &Coin::isCollected_)
      .field("isAttracted", &Coin::isAttracted_)
      .op("parct", &Coin::parct)
      .op("nextFrame", &Coin::nextFrame);
}
BH_REGISTER_COMPONENT(Coin)

void Coin::start() {
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  rb_ = gameObject().getComponent<Rigidbody2D>();
  soundManager_ = findObjectOfType<SoundManager>();
  player_ = findObjectOfType<Player>();
  Vec3 p = transform().position();
  transform().setPosition({p.x, p.y, 0});
  nextFrame();
}

void Coin::nextFrame() {
  const int count = static_cast<int>(sprites.size());
  frameIndex_ = frameIndex_ < count - 1 ? frameIndex_ + 1 : 0;
  if (spriteRenderer_ && frameIndex_ < count) spriteRenderer_->sprite = sprites[frameIndex_];
  invoke("nextFrame", time);
}

void Coin::update() {
  const float dt = Component::time().deltaTime();  // the field `time` hides the accessor

  // Magnet pull. A coin released by a block was already counted and is left alone.
  if (player_ && player_->magnetActive && !iB) {
    Vec3 hero = player_->transform().position();
    float distance = (transform().position() - hero).length();
    if (distance < 6.0f) isAttracted_ = true;
    if (isAttracted_) {
      if (coinSpeed <= 14.0f) coinSpeed += 4.0f * dt;
      if (player_->secLocTp) transform().setPosition(hero);
      transform().setPosition(moveTowards(transform().position(), hero, coinSpeed * dt));
    }
  }

  Vec3 pos = transform().position();
  isHit_ = scene().physics().overlapCircle(pos.xy() + blockOffset, collisionRadius, layer) != nullptr;

  if (particleObject_ && !particleObject_->isDestroyed()) particleObject_->transform().setPosition(pos);

  if (isHit_ && !isCollected_) {
    parct();
    if (soundManager_) soundManager_->coinA();
    if (rb_) {
      rb_->setGravityScale(3.0f);
      rb_->addImpulse({0, 8});
    }
    isCollected_ = true;
  }

  if (!spriteRenderer_) return;
  if (rb_ && rb_->velocity().y < -1.0f) {
    float alpha = spriteRenderer_->color.a * (1.0f - std::min(1.0f, 15.0f * dt));
    spriteRenderer_->color = Color(1, 1, 1, alpha);
  }
  if (spriteRenderer_->color.a <= 0.1f) destroy(&gameObject());
}

void Coin::parct() {
  if (particle) particleObject_ = instantiate(particle, transform().position());
  scoreText_ = findObjectOfType<ScoreText>();
  if (!scoreText_) return;
  scoreText_->coin += 1;
  scoreText_->c += 1;
  scoreText_->score += 10;
}

}  // namespace bh
