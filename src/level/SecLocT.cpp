#include "level/SecLocT.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Layers.h"
#include "game/OwnSound.h"
#include "game/Visibility.h"
#include "player/Player.h"
#include "presentation/CameraFollow.h"
#include "presentation/Parallax.h"

namespace bh {

namespace {
constexpr float kDepth = 2.5f;        // a downward slide ends this far below the entrance marker
constexpr float kRiseAbove = 1.5f;    // an upward slide reaches the exit once this far above it...
constexpr float kComeOut = 0.2f;      // ...then rises from 1.5 below the exit to this far above it
constexpr int kSlideOrder = 1;        // behind the pipe and the ground while it slides

SpriteRenderer* heroSprite(Player& p) { return p.gameObject().getComponentInChildren<SpriteRenderer>(); }
}  // namespace

void SecLocT::describe(ClassBuilder<SecLocT>& c) {
  c.summary("A secret pipe: the hero in its trigger area gets the arrow button; pressing it slides the hero down "
            "(or up) through the pipe, untouchable and behind the scenery, to `point2`, and gives the camera the "
            "bounds minX..maxX. Once per scene.")
      .state("ready", &SecLocT::ready_, "the hero is inside the trigger area")
      .state("startMove", &SecLocT::startMove_, "the slide is running")
      .field("point1", &SecLocT::point1, "entrance marker: a downward slide ends 2.5 units below it")
      .field("point2", &SecLocT::point2,
             "exit marker: a downward slide puts the hero here; an upward one brings it out of the pipe here, ending "
             "0.2 above it")
      .field("speed", &SecLocT::speed, "sliding speed, units/s")
      .field("minX", &SecLocT::minX, "the camera's new left bound on arrival (a downward slide also puts the camera here)")
      .field("maxX", &SecLocT::maxX, "the camera's new right bound on arrival")
      .field("button", &SecLocT::button,
             "the arrow button that calls Player.secLocBtn, turned to point down or up (left empty: the object named "
             "\"PipeBtn\", the in-level interface's)")
      .field("up", &SecLocT::up, "direction: false slides down into the pipe, true up out of it")
      .state("player", &SecLocT::player_, "the hero, looked up before the first frame")
      .state("cameraFollow", &SecLocT::cameraFollow_, "the camera follow, looked up before the first frame")
      .state("b", &SecLocT::b_, "this pipe has been used: its button never shows again in the scene")
      .state("c", &SecLocT::c_, "the hero has been inside since it last left (leaving clears a pending press)")
      .state("t", &SecLocT::t_, "the upward exit placement has been made")
      .state("a", &SecLocT::a_, "the hero has arrived and the exit step is pending");
}
BH_REGISTER_COMPONENT(SecLocT)

void SecLocT::checkAuthoring(AuthoringCheck& check) const {
  // The markers are scene objects: a template checked on its own has them empty.
  if (check.scenePlaced()) {
    check.require(point2 != nullptr, "point2", "the pipe has no exit: name the object where the hero comes out");
    check.require(up || point1 != nullptr, "point1",
                  "a downward pipe needs its entrance marker (the slide ends 2.5 below it)");
  }
  check.require(speed > 0, "speed", "must be above 0 units/s, or the hero would never come out");
}

void SecLocT::start() {
  player_ = findObjectOfType<Player>();
  cameraFollow_ = findObjectOfType<CameraFollow>();
  // Pipes are placed in maps, which cannot name the scene's interface: they share its button.
  if (!button) button = find("PipeBtn");
}

void SecLocT::updateButton() {
  if (!button) return;
  if (!ready_ || b_) {
    hide(button);
    return;
  }
  // The arrow is drawn pointing left: a quarter turn either way points it down or up.
  button->transform().setEulerAngles(up ? Vec3(0, 0, -90) : Vec3(0, 0, 90));
  show(button);
}

void SecLocT::onTriggerEnter(Collider2D& other) {
  if (other.gameObject().layer() != layer::hero) return;
  if (!player_) player_ = other.gameObject().getComponent<Player>();  // made before the hero was
  ready_ = true;
  updateButton();
}

void SecLocT::onTriggerExit(Collider2D& other) {
  if (other.gameObject().layer() != layer::hero) return;
  ready_ = false;
  if (c_) {
    if (player_) player_->secLocTp = false;
    c_ = false;
  }
  updateButton();
}

void SecLocT::onTriggerStay(Collider2D& other) {
  if (other.gameObject().layer() != layer::hero) return;
  c_ = true;
  // (A pipe made at run time skips the load check: without its markers it stays shut.)
  if (!b_ && player_ && player_->secLocTp && point2 && (up || point1)) beginTransport();
}

void SecLocT::setHeroSolid(bool solid) {
  for (Collider2D* c : player_->gameObject().getComponents<Collider2D>()) c->setTrigger(!solid);
}

void SecLocT::beginTransport() {
  Player& hero = *player_;
  hero.pM = true;
  hero.transform().setParent(nullptr);  // off any platform it stood on
  if (hero.rb) {
    hero.rb->setBodyType(BodyType::Kinematic);
    // A kinematic body keeps moving at its velocity: the slide alone must move it.
    hero.rb->setVelocity({0, 0});
  }
  setHeroSolid(false);
  if (SpriteRenderer* sprite = heroSprite(hero)) {
    heroOrder_ = sprite->sortingOrder;
    sprite->sortingOrder = kSlideOrder;
  }
  startMove_ = true;
  hero.secLocTp = false;
  b_ = true;
  log().write("startMove");
  playOwnSound(*this);
}

void SecLocT::endTransport() {
  Player& hero = *player_;
  if (SpriteRenderer* sprite = heroSprite(hero)) sprite->sortingOrder = heroOrder_;
  setHeroSolid(true);
  if (hero.rb) hero.rb->setBodyType(BodyType::Dynamic);
  hero.immortal = false;
  startMove_ = false;
  hero.pM = false;
  a_ = false;
}

void SecLocT::freezeBackdrops() {
  if (!cameraFollow_) return;
  for (GameObject* layer : cameraFollow_->parallax) {
    if (!layer) continue;
    if (Transform* parent = layer->transform().parent()) {
      detached_.push_back({layer, parent});
      layer->transform().setParent(nullptr);
    }
    for (Parallax* p : layer->getComponents<Parallax>()) p->setEnabled(false);
  }
}

void SecLocT::releaseBackdrops() {
  if (!cameraFollow_) return;
  // Each backdrop goes back to the parent a downward pipe took it from.
  for (SecLocT* pipe : scene().findObjectsOfType<SecLocT>()) {
    for (auto& [layer, parent] : pipe->detached_)
      if (!layer->isDestroyed() && !parent->gameObject().isDestroyed()) layer->transform().setParent(parent);
    pipe->detached_.clear();
  }
  for (GameObject* layer : cameraFollow_->parallax)
    if (layer)
      for (Parallax* p : layer->getComponents<Parallax>()) p->setEnabled(true);
}

void SecLocT::update() {
  // On a keyboard or a gamepad, the swim-down keys (Down, S, the d-pad) on a downward pipe and
  // the swim-up ones (Up, the d-pad) or W on an upward one press the arrow button.
  if (ready_ && !b_ && player_ && button && button->activeInHierarchy()) {
    Input& in = input();
    bool pressed = up ? in.actionDown(Action::SwimUp) || in.getKeyDown(Key::W) : in.actionDown(Action::SwimDown);
    if (pressed) player_->secLocBtn();
  }
  if (!startMove_ || !player_) return;
  Player& hero = *player_;
  Transform& t = hero.transform();
  const float step = speed * time().deltaTime();
  if (!up) freezeBackdrops();
  t.setPosition(t.position() + Vec3(0, up ? step : -step, 0));
  hero.immortal = true;
  if (hero.rb) hero.rb->setVelocity({0, 0});

  const float y = t.position().y;
  if ((!up && point1 && y < point1->transform().position().y - kDepth) ||
      (up && y > point2->transform().position().y + kRiseAbove)) {
    if (cameraFollow_) {
      cameraFollow_->minX = minX;
      cameraFollow_->maxX = maxX;
    }
    a_ = true;
  }
  if (!a_) return;

  const Vec3 exit = point2->transform().position();
  if (!up) {
    t.setPosition(exit);
    endTransport();
    if (cameraFollow_) cameraFollow_->newCoord.x = minX;
    return;
  }
  if (!t_) {
    t.setPosition({exit.x, exit.y - kRiseAbove, 0});
    t_ = true;
  }
  if (t.position().y >= exit.y + kComeOut) {
    endTransport();
    releaseBackdrops();
  }
  if (cameraFollow_) cameraFollow_->newCoord.x = exit.x;
}

}  // namespace bh
