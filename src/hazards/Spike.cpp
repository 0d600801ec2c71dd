/*
 * Runs a stationary hazard from three independent triggers. A self-scheduling nextFrame turns the
 * animation, update probes for the hero each frame, and the trigger callback deals with fireballs
 * flying in. The hero and the sprite display are looked up once in start and reused by the other
 * methods.
 */
#include "hazards/Spike.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/SpriteCycle.h"
#include "hazards/HazardSteps.h"
#include "hazards/HeroProbe.h"
#include "player/Player.h"

namespace bh {

void Spike::describe(ClassBuilder<Spike>& c) {
  c.summary("A fixed spike trap: hurts the hero by the hit rule in every frame the hero overlaps its probe, loops its "
            "frames, and bursts the fireballs that fly into it.")
      .state("playerChecked", &Spike::playerChecked, "the latest frame's hero probe found a collider on `checkLayer`")
      .field("checkOffset", &Spike::checkOffset, "centre of the hero probe from the spike, units")
      .field("checkRadius", &Spike::checkRadius, "radius of the hero probe, units")
      .field("checkLayer", &Spike::checkLayer, "layers the hero probe looks at (the hero's)")
      .state("player", &Spike::player_, "the hero, looked up at start")
      .field("time", &Spike::time, "seconds between two animation frames")
      .field("sprites", &Spike::sprites, "the animation frames, shown in a loop from the second (at least one)")
      .state("frameIndex", &Spike::frameIndex_, "the frame shown")
      .state("spriteRenderer", &Spike::spriteRenderer_, "its own sprite display, taken at start")
      .field("hitEffect", &Spike::hitEffect, "template created where a fireball bursts on it; none: the fireball just goes")
      .op("nextFrame", &Spike::nextFrame, "shows the next frame (scheduled on itself every `time` seconds)");
}
BH_REGISTER_COMPONENT(Spike)

void Spike::checkAuthoring(AuthoringCheck& check) const {
  check.require(!sprites.empty(), "sprites", "is empty: a spike must be seen before it hurts");
  requireProbe(check, checkRadius, "checkRadius", checkLayer, "checkLayer");
}

void Spike::start() {
  player_ = findObjectOfType<Player>();
  spriteRenderer_ = gameObject().getComponent<SpriteRenderer>();
  // Comes after the display lookup because nextFrame hands spriteRenderer_ on. This one direct
  // call sets the whole animation chain going; a second one would start a parallel chain and
  // double the pace.
  nextFrame();
}

void Spike::nextFrame() {
  showNextFrame(sprites, frameIndex_, spriteRenderer_);
  // Each step books the next, reading `time` afresh, so a changed value counts from the following
  // step. With 0.1 the spike shows about ten frames a second.
  invoke("nextFrame", time);
}

// The result is overwritten every frame, so playerChecked tells only about the latest probe and
// drops back to false once the hero leaves.
void Spike::update() { playerChecked = probeAndHitHero(*this, checkOffset, checkRadius, checkLayer, player_); }

void Spike::onTriggerEnter(Collider2D& other) { burstFireball(*this, other, hitEffect); }

}  // namespace bh
