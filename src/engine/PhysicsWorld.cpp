// The physics world of a scene: gravity, the per-layer collision switches, the step with its
// write-back of moved bodies, and the calls the scene makes in frame order.
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorldImpl.h"
#include "engine/Scene.h"

namespace bh {

PhysicsWorldImpl::PhysicsWorldImpl(Scene& s) : scene(s), world(b2Vec2(0.0f, -9.81f)) {
  world.SetContactFilter(this);
  world.SetContactListener(this);
  active.reserve(256);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components that outlive the world must not reach into it.
  for (PhysicsBodySlot* s : all) {
    if (s->rb) {
      s->rb->slot_ = nullptr;
      s->rb->body_ = nullptr;
    }
    for (Collider2D* c : s->colliders) {
      c->slot_ = nullptr;
      c->fixtures_.clear();
      c->pairRefs_ = 0;
    }
    delete s;
  }
}

Log& PhysicsWorldImpl::log() { return scene.engine().log(); }

void PhysicsWorldImpl::step(float dt) {
  for (size_t i = 0; i < active.size(); ++i) sync(*active[i], false);
  // Pair up what teleports, enabling and re-filtering put in the broadphase since the last
  // step, so that those contacts begin in this step rather than the next. Cheap when nothing
  // moved: it only visits the broadphase's move buffer.
  const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
  if (dt > 0) {
    ++stepSerial;
    sweepsLeftOut = 0;
    begunInStep.clear();
    stepping = true;
    world.Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    stepping = false;
    restoreSwept();
  }

  queryKinematicBodies();

  // Write moving bodies back. Children's local positions are all computed against their
  // parents' placement before any write, so a child on a moving body rides along whatever
  // the order.
  writes.clear();
  for (PhysicsBodySlot* s : active) {
    b2Body* b = s->body;
    b2BodyType type = b->GetType();
    if (type == b2_staticBody || !b->IsAwake()) continue;
    const b2Vec2& p = b->GetPosition();
    if (p.x == s->pos.x && p.y == s->pos.y && (b->IsFixedRotation() || b->GetAngle() == s->angle)) continue;
    if (Transform* parent = s->object->transform().parent())
      s->local = parent->inverseTransformPoint({p.x, p.y, s->z});
    writes.push_back(s);
  }
  for (PhysicsBodySlot* s : writes) {
    b2Body* b = s->body;
    Transform& t = s->object->transform();
    const b2Vec2& p = b->GetPosition();
    t.setLocalPosition(t.parent() ? s->local : Vec3{p.x, p.y, s->z});
    s->pos = {p.x, p.y};
    if (!b->IsFixedRotation() && b->GetAngle() != s->angle) {
      float a = b->GetAngle();
      Vec3 e = t.eulerAngles();
      e.z = (s->mirrored ? -a : a) / kDegToRad;
      t.setEulerAngles(e);
      s->angle = a;
      if (!t.parent()) {
        Vec3 le = t.localEulerAngles();
        s->key[0] = le.x, s->key[1] = le.y, s->key[2] = le.z;
      } else {
        Affine w = t.worldMatrix();
        s->key[0] = w.m[0][0], s->key[1] = w.m[0][1], s->key[2] = w.m[1][0], s->key[3] = w.m[1][1];
      }
    }
  }
  updateManual();
}


// ---- PhysicsWorld ----
PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<PhysicsWorldImpl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::close() { impl_->closing = true; }

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) {
  impl_->world.SetGravity(toB2(g));
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    impl_->log().engine("ignoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(layerA) + " and " +
                        std::to_string(layerB) + ")");
    return;
  }
  if (getIgnoreLayerCollision(layerA, layerB) == ignore) return;
  auto set = [&](int a, int b) {
    if (ignore) impl_->ignore[a] |= 1u << b;
    else impl_->ignore[a] &= ~(1u << b);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  impl_->everythingChanged = true;  // every kinematic body's triggers are found again
  // Re-filter what is on either layer: contacts end or begin in the next step.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    bool touched = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (layerOf(f) == layerA || layerOf(f) == layerB) {
        f->Refilter();
        touched = true;
      }
    if (touched && b->GetType() != b2_staticBody && b->IsEnabled()) b->SetAwake(true);
  }
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (impl_->ignore[layerA] >> layerB) & 1u;
}


void PhysicsWorld::step(float dt) { impl_->step(dt); }
void PhysicsWorld::deliverContacts() { impl_->deliver(); }

void PhysicsWorld::onActiveChanged(GameObject& o) {
  bool on = o.activeInHierarchy();
  for (auto& comp : o.components()) {
    if (auto* rb = asRigidbody(comp.get())) {
      if (rb->slot_) impl_->setEnabled(rb->slot_, on);
    } else if (auto* c = asCollider(comp.get())) {
      if (c->slot_) impl_->setEnabled(c->slot_, on);
    }
  }
  for (Transform* child : o.transform().children()) onActiveChanged(child->gameObject());
}

void PhysicsWorld::onLayerChanged(GameObject& o) {
  const auto layer = static_cast<int16>(o.layer());
  for (auto& comp : o.components()) {
    auto* c = asCollider(comp.get());
    if (!c || !c->slot_) continue;
    for (b2Fixture* f : c->fixtures_) {
      b2Filter filter = f->GetFilterData();
      impl_->forgetFixture(f, filter.groupIndex);
      filter.groupIndex = layer;
      f->SetFilterData(filter);  // re-filters its contacts
      impl_->noteFixture(f, layer);
    }
    impl_->wake(*c->slot_);
  }
}

int PhysicsWorld::activeBodyCount() const { return static_cast<int>(impl_->active.size()); }

int PhysicsWorld::touchingPairCount() const {
  int n = 0;
  for (const auto& p : impl_->pairs)
    if (p.used && p.count > 0) ++n;
  return n;
}

void PhysicsWorld::setSkipClearSweeps(bool skip) { impl_->sweepPruning = skip; }
bool PhysicsWorld::skipsClearSweeps() const { return impl_->sweepPruning; }
int PhysicsWorld::sweepsLeftOut() const { return impl_->sweepsLeftOut; }

b2World& PhysicsWorld::world() { return impl_->world; }

}  // namespace bh
