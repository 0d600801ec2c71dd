#include "hazards/BubbleSpawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Interval.h"
#include "game/Layers.h"
#include "hazards/Bubble.h"
#include "hazards/HazardSteps.h"
#include "player/Player.h"

namespace bh {

namespace {
// Box2D keeps this skin around a polygon, and a trigger touches the box within it: a bubble's
// contact with the water ends only once its circle is this far past the surface.
constexpr float kPolygonSkin = 0.01f;
}  // namespace

void BubbleSpawner::describe(ClassBuilder<BubbleSpawner>& c) {
  c.summary("Makes a bubble at its own position each time more than `time` seconds have gathered; the hero's own "
            "(`enemy` false) counts only while the hero is in water.")
      .state("player", &BubbleSpawner::player_, "the hero, looked up at start")
      .field("bubble", &BubbleSpawner::bubble,
             "the bubble it makes: a template with a Bubble, a sprite display and a collider, whose look, speed and "
             "size its bubbles take (they are drawn as particles, without bodies)")
      .field("time", &BubbleSpawner::time, "seconds between two bubbles (one physics step more, as it counts in steps)")
      .field("timePointer", &BubbleSpawner::timePointer,
             "seconds gathered since the last bubble; authored: a head start, so spawners side by side do not pulse "
             "together")
      .field("enemy", &BubbleSpawner::enemy,
             "true: bubbles all the time (a vent, a fish); false: only while the hero is in water")
      .state("made", &BubbleSpawner::made_, "bubbles made so far")
      .shownState("bubbles", [](const BubbleSpawner& s) { return s.bubblesInPlay(); }, "its bubbles still rising")
      .shownState("oldestY", [](const BubbleSpawner& s) { return s.oldestBubbleY(); },
                  "height of its oldest bubble still rising (0 when there is none)");
}
BH_REGISTER_COMPONENT(BubbleSpawner)

void BubbleSpawner::checkAuthoring(AuthoringCheck& check) const {
  check.require(bubble != nullptr, "bubble", "names no template, so the spawner would make nothing");
  check.require(!bubble || templateCarries(bubble, "Bubble"), "bubble",
                "names a template without a Bubble: its bubbles would never be removed");
}

int BubbleSpawner::bubblesInPlay() const { return stream_ ? static_cast<int>(stream_->particles().size()) : 0; }

float BubbleSpawner::oldestBubbleY() const {
  if (!stream_ || stream_->particles().empty()) return 0;
  return stream_->particles().front().position.y;
}

void BubbleSpawner::start() {
  player_ = findObjectOfType<Player>();
  learnLook();
  if (!look_.known) return;
  GameObject* o = scene().createObject(gameObject().name() + " bubbles");
  auto& ps = o->addComponent<ParticleSystem>();
  ps.emissionRate = 0;
  ps.sprite = look_.sprite;
  ps.frames = look_.frames;
  ps.frameTime = look_.frameTime;
  ps.sortingOrder = look_.sortingOrder;
  ps.startSize = ps.endSize = look_.size;
  ps.startColor = ps.endColor = look_.color;
  stream_ = &ps;
}

void BubbleSpawner::learnLook() {
  if (!bubble) return;
  // Spawners of one template share what it looks like: the level's vents wake together.
  for (BubbleSpawner* other : scene().findObjectsOfType<BubbleSpawner>())
    if (other != this && other->bubble == bubble && other->look_.known) {
      look_ = other->look_;
      return;
    }
  // An instance under a hidden parent never wakes: no body, no hooks, just its fields.
  GameObject* holder = scene().createObject("bubble pattern");
  holder->setActive(false);
  GameObject* pattern = scene().instantiate(*bubble, {0, 0, 0}, holder);
  scene().destroy(holder);
  if (!pattern) return;
  const auto* b = pattern->getComponent<Bubble>();
  const auto* sr = pattern->getComponent<SpriteRenderer>();
  if (!b || !sr) return;
  const Vec3 scale = pattern->transform().localScale();
  look_.sprite = sr->sprite;
  look_.sortingOrder = sr->sortingOrder;
  look_.color = sr->color;
  look_.size = sr->sprite.size().x * std::fabs(scale.x);
  // Its flicker: a presentation component, above this layer, read by its registered fields.
  if (const Component* anim = pattern->getComponent("FrameAnimation")) {
    const FieldInfo* sprites = anim->classInfo().field("sprites");
    const FieldInfo* every = anim->classInfo().field("time");
    const Json ids = sprites ? sprites->write(anim) : Json();
    if (every && ids.is_array() && ids.size() > 1) {
      for (const Json& id : ids)
        if (id.is_string())
          if (const SpriteAsset* a = engine().assets().loaded(id.get<std::string>())) look_.frames.push_back(Sprite{a});
      look_.frameTime = every->write(anim).get<float>();
    }
  }
  if (const auto* circle = pattern->getComponent<CircleCollider2D>())
    look_.radius = circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  look_.speed = b->v;
  look_.up = ownAxis(pattern->transform(), {0, 1, 0}).xy();
  look_.known = true;
}

void BubbleSpawner::fixedUpdate() {
  if (!enemy && !(player_ && player_->inWater)) return;  // the count stands still out of water
  if (intervalOver(timePointer, time, Component::time().deltaTime())) makeBubble();
}

void BubbleSpawner::makeBubble() {
  ++made_;
  if (!stream_) return;
  const float dt = Component::time().deltaTime();
  const Vec2 at = transform().position().xy();
  ParticleSystem::Particle p;
  p.velocity = look_.up * look_.speed;
  // Made before this frame's update, which moves it: it shows where it was made.
  p.position = at - p.velocity * dt;
  p.life = lifeAt(at, dt);
  stream_->add(p);
}

float BubbleSpawner::lifeAt(Vec2 at, float dt) const {
  // The water zones it starts in; it pops when it leaves the first of them it leaves.
  const float reach = look_.radius + kPolygonSkin;
  const auto zones = scene().physics().overlapCircleAll(at, reach, LayerMask::of(layer::water));
  // Shown in the frame it was made, and then in each frame until the first in which it is out:
  // its particle goes once its age passes the middle of the frame after that.
  auto framesShown = [&](int steps) { return (static_cast<float>(steps) + 1.5f) * dt; };
  if (zones.empty() || dt <= 0) return framesShown(0);
  const Vec2 step = look_.up * (look_.speed * dt);
  if (step.x == 0 && step.y == 0) return std::numeric_limits<float>::infinity();
  int first = std::numeric_limits<int>::max();
  for (const Collider2D* zone : zones) {
    const Vec2 lo = zone->boundsMin(), hi = zone->boundsMax();
    Vec2 p = at;
    // (A zone is at most a level tall: the count ends long before the limit.)
    for (int j = 0; j < first && j < 1 << 22; ++j) {
      const Vec2 d{std::clamp(p.x, lo.x, hi.x) - p.x, std::clamp(p.y, lo.y, hi.y) - p.y};
      if (d.x * d.x + d.y * d.y >= reach * reach) {
        first = j;
        break;
      }
      p = p + step;
    }
  }
  return first == std::numeric_limits<int>::max() ? std::numeric_limits<float>::infinity() : framesShown(first);
}

}  // namespace bh
