/*
 * Places objects in a tree and tracks which of them are active. Position, angles and matrix in
 * world terms are worked out on demand by walking up the parents, so moving an ancestor needs no
 * update below it. Activity works the other way round: each object caches its result, and
 * refreshActiveInHierarchy must push it down the tree whenever a switch or a parent changes. The
 * scene is told of changes to layer, parent, activity and components through its callbacks.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

// ---- Affine ----
Vec3 Affine::apply(Vec3 p) const { return applyLinear(p) + t; }

Vec3 Affine::applyLinear(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The product applies `o` first and this transform second, which is why a parent stands on the
// left. With a parent of scale 2 at x = 10 and a child at local x = 3, the translation becomes 2 *
// 3 + 10 = 16.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  r.t = apply(o.t);
  return r;
}

// Divides the cofactors by the determinant, then carries the translation back through the inverted
// linear part. Scale 2 at x = 10 gives scale 0.5 at x = -5, which takes world x = 16 back to local
// 3.
Affine Affine::inverse() const {
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Affine r;
  // The limit is on the determinant, a product of three scales: a uniform scale of 0.00005 gives
  // 1.25e-13 and counts as zero too.
  if (std::fabs(det) < 1e-12f) {  // a zero scale: no inverse; keep positions finite
    r.t = Vec3() - t;
    return r;
  }
  float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  Vec3 nt = r.applyLinear(t);
  r.t = Vec3() - nt;
  return r;
}

Affine Affine::from(Vec3 p, Vec3 e, Vec3 s) {
  // Rotation applied z first, then x, then y: R = Ry * Rx * Rz.
  float cx = cosOf(e.x * kDegToRad), sx = sinOf(e.x * kDegToRad);
  float cy = cosOf(e.y * kDegToRad), sy = sinOf(e.y * kDegToRad);
  float cz = cosOf(e.z * kDegToRad), sz = sinOf(e.z * kDegToRad);
  // Exact values at the right angles the game uses keep mirrored positions free of drift.
  auto snap = [](float& v) {
    if (std::fabs(v) < 1e-6f) v = 0;
    if (std::fabs(v - 1) < 1e-6f) v = 1;
    if (std::fabs(v + 1) < 1e-6f) v = -1;
  };
  for (float* v : {&cx, &sx, &cy, &sy, &cz, &sz}) snap(*v);
  float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
  float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
  float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  float t1[3][3], r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t1[i][j] = rx[i][0] * rz[0][j] + rx[i][1] * rz[1][j] + rx[i][2] * rz[2][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = ry[i][0] * t1[0][j] + ry[i][1] * t1[1][j] + ry[i][2] * t1[2][j];
  Affine a;
  float sc[3] = {s.x, s.y, s.z};
  // Scaling whole columns means the scale acts along the object's own axes, before the rotation.
  // An x scale of -1 flips only the first column.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * sc[j];
  a.t = p;
  return a;
}

// ---- Transform ----
Affine Transform::worldMatrix() const {
  Affine local = localMatrix();
  return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->worldMatrix().apply(localPosition_);
}

void Transform::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = parent_->worldMatrix().inverse().apply(world);
}

// Adds the angles up the parent chain axis by axis instead of extracting them from the matrix: 30
// about z under a parent at 60 reads 90. setEulerAngles subtracts the same sum, so the two agree.
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEuler_;
  for (Transform* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
  return e;
}

void Transform::setEulerAngles(Vec3 world) {
  Vec3 parentE = parent_ ? parent_->eulerAngles() : Vec3();
  localEuler_ = world - parentE;
}

Vec3 Transform::right() const { return worldMatrix().applyLinear({1, 0, 0}); }

bool Transform::isMirrored() const {
  Affine w = worldMatrix();
  // The x axis of the object, seen on screen, points left when the xy determinant is negative
  // (a mirror) — a plain half turn about z keeps it positive.
  return w.m[0][0] * w.m[1][1] - w.m[0][1] * w.m[1][0] < 0;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Both must be read while the old parent is still linked, since they are computed through it.
  // When worldPositionStays is false they go unused and the local values simply take effect under
  // the new parent.
  Vec3 world = position();
  Vec3 worldE = eulerAngles();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(world);
    setEulerAngles(worldE);
  }
  owner_.scene().onParentChanged(&owner_);
  // The new parent may be inactive or active where the old one was not, so activity is worked out
  // again after the link is in place.
  if (owner_.refreshActiveInHierarchy()) owner_.scene().onActiveChanged(&owner_);
}

// Searches direct children only, one path segment per level: "a/b" looks for "a" here and then "b"
// inside it. If one "a" has no "b", the loop goes on to the next child named "a". Destroyed
// children are skipped.
Transform* Transform::find(const std::string& childName) const {
  auto slash = childName.find('/');
  std::string head = childName.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.name() == head && !c->owner_.isDestroyed()) {
      if (slash == std::string::npos) return c;
      if (Transform* t = c->find(childName.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

// ---- GameObject ----
GameObject::GameObject(Scene& scene, std::string name, uint64_t id)
    : scene_(scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() {
  // Holders of the shared cell outlive the object and see null from here on. The cell exists only
  // if life() was ever called.
  if (life_) *life_ = nullptr;
}

const std::shared_ptr<GameObject*>& GameObject::life() {
  if (!life_) life_ = std::make_shared<GameObject*>(this);
  return life_;
}

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31 || layer == layer_) return;
  layer_ = layer;
  scene_.onLayerChanged(this);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  if (refreshActiveInHierarchy()) scene_.onActiveChanged(this);
}

void GameObject::setSleeping(bool sleeping) {
  // Only going to sleep is refused for a kept-awake object; waking always passes this last test,
  // which setKeepAwake relies on.
  if (sleeping_ == sleeping || destroyed_ || (sleeping && keepAwake_)) return;
  sleeping_ = sleeping;
  if (refreshActiveInHierarchy()) scene_.onActiveChanged(this);
}

void GameObject::setKeepAwake(bool keep) {
  keepAwake_ = keep;
  if (keep) setSleeping(false);
}

bool GameObject::refreshActiveInHierarchy() {
  bool parentActive = !transform_.parent_ || transform_.parent_->owner_.activeInHierarchy_;
  bool now = activeSelf_ && !sleeping_ && parentActive;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  // Must come after this object's own flag is stored, because each child reads it as parentActive.
  // The return value covers this object alone, not changes further down.
  for (Transform* c : transform_.children_) c->owner_.refreshActiveInHierarchy();
  return changed;
}

Component& GameObject::addComponent(const ClassInfo& info) {
  auto c = info.create();
  Component& ref = *c;
  attach(std::move(c));
  return ref;
}

Component* GameObject::getComponent(const std::string& className) const {
  // Matches the exact class name, and the first component attached wins among duplicates.
  for (auto& c : components_)
    if (c->classInfo().name == className) return c.get();
  return nullptr;
}

const std::vector<Component*>& GameObject::contactListeners() {
  if (listenersStale_) {
    listeners_.clear();
    for (auto& c : components_)
      if (c->contactHooks()) listeners_.push_back(c.get());
    listenersStale_ = false;
  }
  return listeners_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  // Owner and class index are set before the scene hears of the component, so its callback can use
  // both.
  c->owner_ = this;
  c->classIndex_ = c->classInfo().index;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (!listenersStale_) listeners_.push_back(raw);  // heard at once, even during a delivery
  scene_.onComponentAdded(this, raw);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (Transform* t = transform_.parent_; t; t = t->parent_) p = t->owner_.name() + "/" + p;
  return p;
}

}  // namespace bh
