/*
 * Animates a thrown ball by its vertical speed and removes it after its fall. start takes the
 * body, display, hero and camera, then runs the first fastFrame; from there fastFrame and
 * slowFrame keep one chain of scheduled steps going, passing it to each other as isSlow_ changes.
 * update sets isSlow_ from the body's speed, and the flip made by fastFrame is what later lets
 * update remove the ball below the view.
 */
#include "hazards/Magmaball.h"

#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/SpriteCycle.h"
#include "hazards/HazardSteps.h"
#include "hazards/HeroProbe.h"
#include "player/Player.h"

namespace bh {

void Magmaball::describe(ClassBuilder<Magmaball>& c) {
  c.summary("A magma ball thrown up by its spawner: fast and slow frames, upside down once falling, hurts the hero by "
            "the hit rule; gone below the view once upside down, and 3 s after it was made in any case.")
      .field("sprites1", &Magmaball::sprites1, "frames while it moves fast (at least one)")
      .field("sprites2", &Magmaball::sprites2, "frames while it is slow near the top: vertical speed between -2 and 2")
      .field("time", &Magmaball::time, "seconds between two animation frames")
      .state("rb", &Magmaball::rb_, "its own body, taken at start")
      .state("spriteRenderer", &Magmaball::spriteRenderer_, "its own sprite display, taken at start")
      .state("frameIndex", &Magmaball::frameIndex_, "the frame shown, of whichever list (they share the counter)")
      .state("isSlow", &Magmaball::isSlow_, "the vertical speed was strictly between -2 and 2 in the latest frame")
      .state("mainCamera", &Magmaball::mainCamera_, "the main camera, looked up at start")
      .field("checkRadius", &Magmaball::checkRadius, "radius of the hero probe, units")
      .field("layer", &Magmaball::layer, "layers the hero probe looks at (the hero's)")
      .field("playerOffset", &Magmaball::playerOffset, "centre of the hero probe from the ball, units")
      .state("isHit", &Magmaball::isHit_, "the latest frame's hero probe found a collider on `layer`")
      .state("player", &Magmaball::player_, "the hero, looked up at start")
      .op("fastFrame", &Magmaball::fastFrame,
          "one step of the fast frames, or of the slow ones while it is slow (scheduled on itself every `time` s)")
      .op("slowFrame", &Magmaball::slowFrame,
          "one step of the slow frames, or of the fast ones once it is fast again (scheduled on itself)");
}
BH_REGISTER_COMPONENT(Magmaball)

void Magmaball::checkAuthoring(AuthoringCheck& check) const {
  check.require(!sprites1.empty(), "sprites1", "is empty: a magma ball must be seen before it hurts");
  requireProbe(check, checkRadius, "checkRadius", layer, "layer");
  const auto* body = gameObject().getComponent<Rigidbody2D>();
  check.require(body && body->bodyType == BodyType::Dynamic, "rb",
                "needs a dynamic Rigidbody2D on the ball's object: it flies by the launch impulse and gravity");
}

void Magmaball::start() {
  // Sets the limit for a ball that stays in view or has no display to flip.
  destroy(&gameObject(), kLifetime);
  rb_ = gameObject().getComponent<Rigidbody2D>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  player_ = findObjectOfType<Player>();
  mainCamera_ = mainCamera(scene());
  fastFrame();
}

void Magmaball::fastFrame() {
  // The speed may have changed since this step was scheduled. Handing over without an invoke here
  // keeps a single chain; the two methods test opposite values, so the handover cannot bounce
  // back.
  if (isSlow_) {
    slowFrame();
    return;
  }
  showNextFrame(sprites1, frameIndex_, spriteRenderer_);
  invoke("fastFrame", time);
  // Decided on fast steps only, and never undone: the ball turns over on its way down.
  if (rb_ && rb_->velocity().y < 0 && spriteRenderer_) spriteRenderer_->flipY = true;
}

void Magmaball::slowFrame() {
  if (!isSlow_) {
    fastFrame();
    return;
  }
  showNextFrame(sprites2, frameIndex_, spriteRenderer_);
  invoke("slowFrame", time);
}

// The flip doubles as the sign that the ball is on its way down: at -1 units/s it is slow and not
// yet flipped, at -3 the next fast step flips it. Without a display this stays false.
bool Magmaball::upsideDown() const { return spriteRenderer_ && spriteRenderer_->flipY; }

void Magmaball::update() {
  const float vy = rb_ ? rb_->velocity().y : 0;
  // Exactly 2 or -2 counts as fast; without a body the speed is taken as 0, which is slow.
  isSlow_ = vy < kSlowSpeed && vy > -kSlowSpeed;
  // Being upside down is required because a ball thrown from under the view is below it while
  // still rising.
  if (belowView(*this, mainCamera_) && upsideDown()) destroy(&gameObject());
  isHit_ = probeAndHitHero(*this, playerOffset, checkRadius, layer, player_);
}

}  // namespace bh
