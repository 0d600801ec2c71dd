// Colliders and their fixtures: attaching them to their object's body, building the shapes
// (box, circle, capsule), the per-layer fixture lists probes use; Collider2D and its subclasses.
#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorldImpl.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

namespace {

// World bounds of a fixture's exact shape.
void exactBounds(const b2Fixture& f, b2Vec2& lo, b2Vec2& hi) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  const b2Shape* s = f.GetShape();
  if (s->m_type == b2Shape::e_circle) {
    const auto& c = static_cast<const b2CircleShape&>(*s);
    b2Vec2 p = b2Mul(xf, c.m_p);
    lo = b2Min(lo, p - b2Vec2(c.m_radius, c.m_radius));
    hi = b2Max(hi, p + b2Vec2(c.m_radius, c.m_radius));
  } else if (s->m_type == b2Shape::e_polygon) {
    const auto& poly = static_cast<const b2PolygonShape&>(*s);
    for (int i = 0; i < poly.m_count; ++i) {
      b2Vec2 p = b2Mul(xf, poly.m_vertices[i]);
      lo = b2Min(lo, p);
      hi = b2Max(hi, p);
    }
  }
}

}  // namespace

namespace {

void noteIn(PhysicsWorldImpl::LayerFixtures& l, b2Fixture* f) {
  ++l.count;
  if (!l.listed) return;
  if (l.list.size() < PhysicsWorldImpl::kFewFixtures) {
    l.list.push_back(f);
  } else {
    l.listed = false;
    l.list.clear();
  }
}

void forgetIn(PhysicsWorldImpl::LayerFixtures& l, b2Fixture* f) {
  --l.count;
  if (l.listed) l.list.erase(std::find(l.list.begin(), l.list.end(), f));
  if (l.count == 0) l.listed = true;
}

bool onStaticBody(const b2Fixture* f) { return f->GetBody()->GetType() == b2_staticBody; }

}  // namespace

void PhysicsWorldImpl::noteFixture(b2Fixture* f, int layer) {
  noteChange(f);
  noteIn(layers[layer], f);
  if (onStaticBody(f)) noteStatic(f);
  else noteIn(moving[layer], f);
}

void PhysicsWorldImpl::forgetFixture(b2Fixture* f, int layer) {
  noteChange(f);
  forgetIn(layers[layer], f);
  if (onStaticBody(f)) forgetStatic(f);
  else forgetIn(moving[layer], f);
}

void PhysicsWorldImpl::noteStatic(b2Fixture* f) {
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
  staticGrid.add(f, box, 1u << layerOf(f));
}

void PhysicsWorldImpl::forgetStatic(b2Fixture* f) { staticGrid.remove(f); }

void PhysicsWorldImpl::StaticGrid::add(b2Fixture* f, const b2AABB& box, uint32_t layerBit) {
  filed[f] = box;
  const Span s = spanOf(box);
  const bool small = int64_t(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) <= kMaxSpan;
  if (!small || !grow(s)) {
    loose.push_back({f, box, layerBit});
    return;
  }
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) cells[static_cast<size_t>(y - y0) * w + (x - x0)].push_back({f, box, layerBit});
}

void PhysicsWorldImpl::StaticGrid::remove(const b2Fixture* f) {
  auto it = filed.find(f);
  if (it == filed.end()) return;
  const Span s = spanOf(it->second);
  filed.erase(it);
  auto drop = [f](std::vector<StaticEntry>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [f](const StaticEntry& e) { return e.fixture == f; }), v.end());
  };
  drop(loose);
  const int cx0 = std::max(s.x0, x0), cy0 = std::max(s.y0, y0);
  const int cx1 = std::min(s.x1, x0 + w - 1), cy1 = std::min(s.y1, y0 + h - 1);
  for (int y = cy0; y <= cy1; ++y)
    for (int x = cx0; x <= cx1; ++x) drop(cells[static_cast<size_t>(y - y0) * w + (x - x0)]);
}

bool PhysicsWorldImpl::StaticGrid::grow(const Span& s) {
  if (w > 0 && s.x0 >= x0 && s.y0 >= y0 && s.x1 < x0 + w && s.y1 < y0 + h) return true;
  // Room for the span and some more on each side it grows towards, so that a map's tiles,
  // filed one by one, do not regrow the grid each time.
  constexpr int kSlack = 16;
  const int nx0 = w ? std::min(x0, s.x0 < x0 ? s.x0 - kSlack : x0) : s.x0 - kSlack;
  const int ny0 = w ? std::min(y0, s.y0 < y0 ? s.y0 - kSlack : y0) : s.y0 - kSlack;
  const int nx1 = w ? std::max(x0 + w - 1, s.x1 >= x0 + w ? s.x1 + kSlack : x0) : s.x1 + kSlack;
  const int ny1 = w ? std::max(y0 + h - 1, s.y1 >= y0 + h ? s.y1 + kSlack : y0) : s.y1 + kSlack;
  const int64_t nw = int64_t(nx1) - nx0 + 1, nh = int64_t(ny1) - ny0 + 1;
  if (nw * nh > kMaxCells) return false;
  std::vector<std::vector<StaticEntry>> next(static_cast<size_t>(nw * nh));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      next[static_cast<size_t>(y + y0 - ny0) * nw + (x + x0 - nx0)] = std::move(cells[static_cast<size_t>(y) * w + x]);
  cells = std::move(next);
  x0 = nx0, y0 = ny0, w = static_cast<int>(nw), h = static_cast<int>(nh);
  return true;
}

void PhysicsWorldImpl::forgetPlaces(PhysicsBodySlot& s) {
  for (Collider2D* c : s.colliders)
    for (b2Fixture* f : c->fixtures_) {
      noteChange(f);
      if (onStaticBody(f)) forgetStatic(f);
      else forgetIn(moving[layerOf(f)], f);
    }
}

void PhysicsWorldImpl::notePlaces(PhysicsBodySlot& s) {
  for (Collider2D* c : s.colliders)
    for (b2Fixture* f : c->fixtures_) {
      noteChange(f);
      if (onStaticBody(f)) noteStatic(f);
      else noteIn(moving[layerOf(f)], f);
    }
}

void PhysicsWorldImpl::forgetFixtures(PhysicsBodySlot& s) {
  for (Collider2D* c : s.colliders)
    for (b2Fixture* f : c->fixtures_) forgetFixture(f, layerOf(f));
}

void PhysicsWorldImpl::attachCollider(Collider2D& c) {
  if (c.slot_) return;
  if (!c.serial_) c.serial_ = nextSerial++;
  GameObject& o = c.gameObject();
  if (auto* rb = o.getComponent<Rigidbody2D>()) {
    if (rb->slot_) addToSlot(c, *rb->slot_);
    return;  // otherwise the body comes with the Rigidbody2D's awake and takes this collider
  }
  PhysicsBodySlot* s = nullptr;
  for (auto& comp : o.components())
    if (auto* other = asCollider(comp.get()); other && other != &c && other->slot_) {
      s = other->slot_;
      break;
    }
  if (!s) s = createSlot(o, nullptr);
  addToSlot(c, *s);
}

void PhysicsWorldImpl::addToSlot(Collider2D& c, PhysicsBodySlot& s) {
  c.slot_ = &s;
  s.colliders.push_back(&c);
  if (s.body) c.buildShapes(s.scale, s.mirrored);
  updateMass(s);
  // A new collider on a static body (a tile layer gets hundreds) only touches what lies
  // around it; waking around all of them each time made building a layer quadratic.
  if (s.body && s.body->GetType() == b2_staticBody) wakeAround(c, *s.body);
  else wake(s);
}

void PhysicsWorldImpl::clearShapes(Collider2D& c) {
  if (!c.slot_) return;
  for (b2Fixture* f : c.fixtures_) {
    if (!manual.empty()) dropManual(f);
    forgetFixture(f, layerOf(f));
    c.slot_->body->DestroyFixture(f);
  }
  c.fixtures_.clear();
}

void PhysicsWorldImpl::rebuildShapes(Collider2D& c) {
  clearShapes(c);
  if (c.slot_->body) c.buildShapes(c.slot_->scale, c.slot_->mirrored);
}

// Takes a collider off its body. `quiet`: its contacts vanish without events (removal).
void PhysicsWorldImpl::detachCollider(Collider2D& c, bool quiet) {
  PhysicsBodySlot* s = c.slot_;
  if (!s) return;
  if (quiet) ++suppress;
  clearShapes(c);
  if (quiet) --suppress;
  s->colliders.erase(std::remove(s->colliders.begin(), s->colliders.end(), &c), s->colliders.end());
  c.slot_ = nullptr;
  if (quiet && c.pairRefs_ > 0) purgeCollider(c);
  if (!s->rb && s->colliders.empty()) {
    destroySlot(s);
  } else {
    updateMass(*s);
    wake(*s);
  }
}

// ---- Collider2D ----
Collider2D::~Collider2D() {
  if (slot_) slot_->impl->detachCollider(*this, true);
}

void Collider2D::awake() { scene().physics().impl_->attachCollider(*this); }

void Collider2D::onDestroy() {
  if (slot_) slot_->impl->detachCollider(*this, true);
}

void Collider2D::setTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  refresh();
}

void Collider2D::refresh() {
  if (!slot_) return;
  slot_->impl->rebuildShapes(*this);
  slot_->impl->updateMass(*slot_);
  slot_->impl->wake(*slot_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (slot_) return slot_->rb;
  return gameObject().getComponent<Rigidbody2D>();
}

Vec2 Collider2D::boundsMin() const {
  if (fixtures_.empty()) return transform().position().xy();
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  for (b2Fixture* f : fixtures_) exactBounds(*f, lo, hi);
  return fromB2(lo);
}

Vec2 Collider2D::boundsMax() const {
  if (fixtures_.empty()) return transform().position().xy();
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  for (b2Fixture* f : fixtures_) exactBounds(*f, lo, hi);
  return fromB2(hi);
}

void Collider2D::addShape(const b2Shape& shape) {
  b2FixtureDef d;
  d.shape = &shape;
  d.density = 0.0f;  // the mass is authored on the body
  d.friction = kFriction;
  d.restitution = kRestitution;
  d.isSensor = isTrigger;
  d.filter.groupIndex = static_cast<int16>(gameObject().layer());
  d.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(slot_->body->CreateFixture(&d));
  slot_->impl->noteFixture(fixtures_.back(), d.filter.groupIndex);
}

float Collider2D::checkedExtent(float v, const char* what) {
  if (v >= kMinExtent) return v;
  if (!reported_) {
    reported_ = true;
    scene().engine().log().engine(std::string(classInfo().name) + " on \"" + gameObject().path() + "\": " + what +
                                  " must be positive (got " + std::to_string(v) + "); using " +
                                  std::to_string(kMinExtent));
  }
  return kMinExtent;
}

// ---- shapes ----
void BoxCollider2D::buildShapes(Vec2 scale, bool mirrored) {
  float hx = checkedExtent(size.x * scale.x, "size.x") * 0.5f;
  float hy = checkedExtent(size.y * scale.y, "size.y") * 0.5f;
  b2PolygonShape box;
  box.SetAsBox(hx, hy, toB2(bodyOffset(scale, mirrored)), 0.0f);
  addShape(box);
}

void CircleCollider2D::buildShapes(Vec2 scale, bool mirrored) {
  b2CircleShape circle;
  circle.m_p = toB2(bodyOffset(scale, mirrored));
  circle.m_radius = checkedExtent(radius * std::max(scale.x, scale.y), "radius");
  addShape(circle);
}

void CapsuleCollider2D::buildShapes(Vec2 scale, bool mirrored) {
  float w = checkedExtent(size.x * scale.x, "size.x");
  float h = checkedExtent(size.y * scale.y, "size.y");
  const bool vertical = direction == CapsuleDirection::Vertical;
  const float r = (vertical ? w : h) * 0.5f;
  const float half = (vertical ? h : w) * 0.5f - r;  // centre to the centre of an end
  b2Vec2 c = toB2(bodyOffset(scale, mirrored));
  b2CircleShape end;
  end.m_radius = r;
  if (half < b2_linearSlop) {
    end.m_p = c;
    addShape(end);
    return;
  }
  b2Vec2 axis = vertical ? b2Vec2(0, half) : b2Vec2(half, 0);
  end.m_p = c + axis;
  addShape(end);
  end.m_p = c - axis;
  addShape(end);
  // The middle box fills the waist between the ends. Box2D rounds every polygon outwards by
  // its skin (b2_polygonRadius) and lets shapes sink a little into each other, so a box as wide
  // as the ends would reach past them with square shoulders: a tile corner caught under a
  // shoulder holds the body up beside a wall while its round side presses the face. Narrowed by
  // both skins (its own and the tile's), the box never touches what the round ends do not.
  const float across = r - 2.0f * b2_polygonRadius;
  if (across < b2_linearSlop) return;  // the two ends alone are the capsule
  b2PolygonShape mid;
  mid.SetAsBox(vertical ? across : half, vertical ? half : across, c, 0.0f);
  addShape(mid);
}

void Collider2D::describe(ClassBuilder<Collider2D>& c) {
  c.field("offset", &Collider2D::offset,
          "centre of the shape from the object's position, units (scaled with the object, x mirrored with it)")
      .field("isTrigger", &Collider2D::isTrigger,
             "a trigger area: reports contacts and is seen by probes, but nothing collides with it");
}

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
  c.summary("A rectangle collider on the object's layer.")
      .base<Collider2D>()
      .field("size", &BoxCollider2D::size, "width and height, units (before the object's scale)");
}
BH_REGISTER_COMPONENT(BoxCollider2D)

void CircleCollider2D::describe(ClassBuilder<CircleCollider2D>& c) {
  c.summary("A circle collider on the object's layer.")
      .base<Collider2D>()
      .field("radius", &CircleCollider2D::radius, "radius, units (times the larger of the object's x and y scale)");
}
BH_REGISTER_COMPONENT(CircleCollider2D)

void CapsuleCollider2D::describe(ClassBuilder<CapsuleCollider2D>& c) {
  c.summary("A capsule collider (a box with round ends) on the object's layer.")
      .base<Collider2D>()
      .field("size", &CapsuleCollider2D::size,
             "full width and height, units; the round ends span the shorter side across `direction`")
      .field("direction", &CapsuleCollider2D::direction, "which way the capsule is long");
}
BH_REGISTER_COMPONENT(CapsuleCollider2D)

}  // namespace bh
