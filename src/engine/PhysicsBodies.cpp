// Body slots and their Box2D bodies: creation and release with the object's activity, the sync
// of moved transforms into bodies, the authored mass; and Rigidbody2D, the component over them.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorldImpl.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Positions of child objects go through a parent's inverse and back, which costs a few ulps;
// a difference below this is that round trip, not a move.
inline bool moved(Vec2 a, Vec2 b) {
  float tol = 2e-6f * (1.0f + std::max(std::fabs(a.x), std::fabs(a.y)));
  return std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol;
}

inline float angleDelta(float a, float b) { return std::fabs(std::remainder(a - b, kTwoPi)); }

}  // namespace

// A slot lives as long as its components; its Box2D body only while the object is active.
// Box2D 2.4 walks every body of the world in each step, disabled ones included, so an
// inactive object's body is released and made anew on activation: inactive objects cost
// nothing per step.
PhysicsBodySlot* PhysicsWorldImpl::createSlot(GameObject& o, Rigidbody2D* rb) {
  auto* s = new PhysicsBodySlot;
  s->impl = this;
  s->object = &o;
  s->rb = rb;
  s->allIndex = static_cast<int>(all.size());
  all.push_back(s);
  if (o.activeInHierarchy()) makeBody(*s);
  return s;
}

void PhysicsWorldImpl::makeBody(PhysicsBodySlot& s) {
  b2BodyDef def;
  def.type = b2_staticBody;
  if (Rigidbody2D* rb = s.rb) {
    def.type = rb->bodyType == BodyType::Dynamic ? b2_dynamicBody
               : rb->bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
    def.linearDamping = rb->linearDrag;
    def.gravityScale = rb->gravityScale;
    def.fixedRotation = rb->fixedRotation;
    def.linearVelocity = toB2(rb->pendingVelocity_);
    def.angularVelocity = s.angularVelocity;
  }
  def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
  s.body = world.CreateBody(&def);
  if (s.rb) s.rb->body_ = s.body;
  sync(s, true);
  for (Collider2D* c : s.colliders) c->buildShapes(s.scale, s.mirrored);
  updateMass(s);
  addActive(&s);
}

// Ends the body's contacts silently and lets it go; the slot keeps its velocity.
void PhysicsWorldImpl::releaseBody(PhysicsBodySlot& s) {
  if (!s.body) return;
  if (s.rb) s.rb->pendingVelocity_ = fromB2(s.body->GetLinearVelocity());
  s.angularVelocity = s.body->GetAngularVelocity();
  ++suppress;
  dropManual(s);
  forgetFixtures(s);
  world.DestroyBody(s.body);
  --suppress;
  s.body = nullptr;
  if (s.rb) s.rb->body_ = nullptr;
  for (Collider2D* c : s.colliders) {
    c->fixtures_.clear();
    if (c->pairRefs_ > 0) purgeCollider(*c);
  }
  removeActive(&s);
}

void PhysicsWorldImpl::addActive(PhysicsBodySlot* s) {
  if (s->activeIndex >= 0) return;
  s->activeIndex = static_cast<int>(active.size());
  active.push_back(s);
}

void PhysicsWorldImpl::removeActive(PhysicsBodySlot* s) {
  if (s->activeIndex < 0) return;
  PhysicsBodySlot* last = active.back();
  active[s->activeIndex] = last;
  last->activeIndex = s->activeIndex;
  active.pop_back();
  s->activeIndex = -1;
}

void PhysicsWorldImpl::destroySlot(PhysicsBodySlot* s) {
  releaseBody(*s);
  for (Collider2D* c : s->colliders) {
    c->slot_ = nullptr;
    if (c->pairRefs_ > 0) purgeCollider(*c);
  }
  if (s->rb) s->rb->slot_ = nullptr;
  PhysicsBodySlot* last = all.back();
  all[s->allIndex] = last;
  last->allIndex = s->allIndex;
  all.pop_back();
  delete s;
}

void PhysicsWorldImpl::setEnabled(PhysicsBodySlot* s, bool on) {
  if ((s->body != nullptr) == on) return;
  if (on) {
    makeBody(*s);  // where the object is now: it may have moved while inactive
    wake(*s);
  } else {
    releaseBody(*s);
  }
}

// Wakes what a change of this body may affect. A static body has no awake state: wake the
// bodies around it instead.
void PhysicsWorldImpl::wake(PhysicsBodySlot& s) {
  if (!s.body || closing) return;
  if (s.body->GetType() != b2_staticBody) {
    s.body->SetAwake(true);
    return;
  }
  for (Collider2D* c : s.colliders) wakeAround(*c, *s.body);
}


// Wakes the bodies around one collider of a static body.
void PhysicsWorldImpl::wakeAround(const Collider2D& c, const b2Body& body) {
  struct Waker final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f : c.fixtures_) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
    world.QueryAABB(&waker, box);
  }
}


// Reads the object's world placement and moves (or reshapes) the body when it changed.
void PhysicsWorldImpl::sync(PhysicsBodySlot& s, bool force) {
  const Transform& t = s.object->transform();
  const bool local = t.parent() == nullptr;
  float key[6];
  Vec2 pos;
  Affine w;
  if (local) {
    Vec3 p = t.localPosition(), e = t.localEulerAngles(), sc = t.localScale();
    pos = {p.x, p.y};
    s.z = p.z;
    key[0] = e.x, key[1] = e.y, key[2] = e.z, key[3] = sc.x, key[4] = sc.y, key[5] = sc.z;
  } else {
    w = t.worldMatrix();
    pos = {w.t.x, w.t.y};
    s.z = w.t.z;
    key[0] = w.m[0][0], key[1] = w.m[0][1], key[2] = w.m[1][0], key[3] = w.m[1][1], key[4] = 0, key[5] = 0;
  }
  bool teleport = force || (local ? (pos.x != s.pos.x || pos.y != s.pos.y) : moved(pos, s.pos));
  float angle = s.angle;
  bool linearChanged = force || local != s.keyLocal || !std::equal(key, key + 6, s.key);
  if (linearChanged) {
    s.keyLocal = local;
    std::copy(key, key + 6, s.key);
    if (local) w = t.localMatrix();
    // Columns of the xy part: (a, c) is the object's x axis, (b, d) its y axis.
    float a = w.m[0][0], b = w.m[0][1], c = w.m[1][0], d = w.m[1][1];
    bool mirrored = a * d - b * c < 0;
    Vec2 scale{std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)};
    // A mirrored body carries its shapes flipped in x, so its angle is that of the unflipped axis.
    angle = (a == 0 && c == 0) ? 0.0f : (mirrored ? atan2Of(-c, -a) : atan2Of(c, a));
    bool reshape = std::fabs(scale.x - s.scale.x) > 1e-6f * s.scale.x || std::fabs(scale.y - s.scale.y) > 1e-6f * s.scale.y;
    if (mirrored != s.mirrored)
      for (Collider2D* col : s.colliders) reshape = reshape || col->mirrorMatters();
    s.scale = scale;
    s.mirrored = mirrored;
    if (force || angleDelta(angle, s.angle) > 1e-6f) teleport = true;
    if (reshape && !force) {
      for (Collider2D* col : s.colliders) rebuildShapes(*col);
      updateMass(s);
      teleport = true;  // wakes it
    }
  }
  if (teleport) {
    // A static body's fixtures are filed by place for the probes: refiled where it goes.
    const bool filed = s.body->GetType() == b2_staticBody;
    if (filed) forgetPlaces(s);
    s.body->SetTransform(toB2(pos), angle);
    if (filed) notePlaces(s);
    s.pos = pos;
    s.angle = angle;
    if (!force) wake(s);
  }
}

// Box2D recomputes the mass from densities whenever fixtures or the body type change; the
// authored mass goes back on each time. Inertia follows the shapes (triggers included, so that
// making a collider a trigger changes nothing), scaled to the authored mass.
void PhysicsWorldImpl::updateMass(PhysicsBodySlot& s) {
  if (!s.rb || !s.body || s.body->GetType() != b2_dynamicBody) return;
  float m = s.rb->mass;
  if (!(m > 0)) {
    log().engine("Rigidbody2D on \"" + s.object->path() + "\": mass must be positive (got " + std::to_string(m) +
                 "); using 1");
    m = s.rb->mass = 1.0f;
  }
  float area = 0, inertia = 0;
  b2Vec2 center(0, 0);
  for (Collider2D* c : s.colliders)
    for (b2Fixture* f : c->fixtures_) {
      b2MassData md;
      f->GetShape()->ComputeMass(&md, 1.0f);
      area += md.mass;
      center += md.mass * md.center;
      inertia += md.I;
    }
  b2MassData out;
  out.mass = m;
  out.center.SetZero();
  out.I = 0;
  if (area > b2_epsilon) {
    center *= 1.0f / area;
    float aboutCenter = inertia - area * b2Dot(center, center);
    out.center = center;
    if (aboutCenter > b2_epsilon * area) out.I = inertia * (m / area);
  }
  s.body->SetMassData(&out);
}

void PhysicsWorldImpl::createRigidbody(Rigidbody2D& rb) {
  if (rb.slot_) return;
  GameObject& o = rb.gameObject();
  PhysicsBodySlot* s = createSlot(o, &rb);
  rb.slot_ = s;
  // Colliders already awake sit on the object's static body: move them over.
  for (size_t i = 0; i < o.components().size(); ++i) {
    auto* c = asCollider(o.components()[i].get());
    if (!c || !c->serial_) continue;
    if (c->slot_) detachCollider(*c, false);
    c->slot_ = s;
    s->colliders.push_back(c);
    if (s->body) c->buildShapes(s->scale, s->mirrored);
  }
  updateMass(*s);
}

void PhysicsWorldImpl::changeType(PhysicsBodySlot& s, BodyType t) {
  b2BodyType bt = t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
  if (!s.body || s.body->GetType() == bt) return;
  // Our own trigger pairs of a kinematic body end; Box2D's contacts take over (or we find them
  // again after the next step), and an unchanged overlap reads as "stay".
  dropManual(s);
  forgetPlaces(s);  // filed by place while static, listed by layer while moving
  s.body->SetType(bt);
  notePlaces(s);
  updateMass(s);
  wake(s);
}

// ---- Rigidbody2D ----
Rigidbody2D::~Rigidbody2D() {
  if (slot_) slot_->impl->destroySlot(slot_);
}

void Rigidbody2D::awake() { scene().physics().impl_->createRigidbody(*this); }

void Rigidbody2D::onDestroy() {
  if (slot_) slot_->impl->destroySlot(slot_);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity(toB2(v));
  else pendingVelocity_ = v;
}

void Rigidbody2D::setGravityScale(float g) {
  gravityScale = g;
  if (body_) {
    body_->SetGravityScale(g);
    if (body_->IsEnabled() && body_->GetType() != b2_staticBody) body_->SetAwake(true);
  }
}

void Rigidbody2D::setLinearDrag(float d) {
  linearDrag = d;
  if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::setBodyType(BodyType t) {
  bodyType = t;
  if (slot_) slot_->impl->changeType(*slot_, t);
}

void Rigidbody2D::setMass(float m) {
  mass = m;
  if (slot_) {
    slot_->impl->updateMass(*slot_);
    slot_->impl->wake(*slot_);
  }
}

void Rigidbody2D::setFixedRotation(bool fixed) {
  fixedRotation = fixed;
  if (body_ && body_->IsFixedRotation() != fixed) {
    body_->SetFixedRotation(fixed);
    slot_->impl->updateMass(*slot_);
  }
}

void Rigidbody2D::addForce(Vec2 f) {
  if (body_) body_->ApplyForceToCenter(toB2(f), true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
  if (body_) body_->ApplyLinearImpulseToCenter(toB2(impulse), true);
  else if (bodyType == BodyType::Dynamic && mass > 0) pendingVelocity_ += impulse / mass;
}

Vec2 Rigidbody2D::position() const {
  return body_ ? fromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() / kDegToRad : 0.0f; }

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) {
  c.summary("The object's 2D physics body: its colliders move with it under gravity and impulses.")
      .field("bodyType", &Rigidbody2D::bodyType,
             "dynamic: moved by forces and contacts; kinematic: moved only by its own velocity; static: never moves")
      .field("mass", &Rigidbody2D::mass,
             "mass, kept whatever the colliders' sizes (an impulse changes the velocity by impulse / mass)")
      .field("gravityScale", &Rigidbody2D::gravityScale, "multiplier of the gravity (0, -9.81) units/s²")
      .field("linearDrag", &Rigidbody2D::linearDrag, "velocity damping per second: v becomes v / (1 + dt × drag)")
      .field("fixedRotation", &Rigidbody2D::fixedRotation, "the body never turns")
      .field("interpolate", &Rigidbody2D::interpolate,
             "accepted for compatibility; has no effect (the picture shows the latest step)");
}
BH_REGISTER_COMPONENT(Rigidbody2D)

}  // namespace bh
