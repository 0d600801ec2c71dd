#include "engine/Scene.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"

namespace bh {

namespace {
// Scheduled times are sums of float frame steps; a microsecond of slack keeps "after 0.4 s"
// on the 96th frame instead of the 97th.
constexpr double kDueSlack = 1e-6;
// Room for the timers of a busy level's first frame (every coin starts its spin), so it does
// not grow the heap step by step while it runs.
constexpr size_t kTimersReserved = 1024;
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), physics_(std::make_unique<PhysicsWorld>(*this)) {
  due_.reserve(kTimersReserved);
}

Scene::~Scene() {
  // Components end while the physics world still exists, so bodies go before their world.
  // By index: an onDestroy may still create objects or add components, and those end too.
  if (physics_) physics_->close();
  for (size_t i = 0; i < owned_.size(); ++i) {
    GameObject* o = owned_[i].get();
    if (o->destroyed_) continue;
    o->destroyed_ = true;
    for (size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->awoken_) c->onDestroy();  // a component that never woke has nothing to undo
    }
  }
  due_.clear();
  routines_.clear();
  owned_.clear();
  kept_.clear();
  physics_.reset();
}

GameObject* Scene::createObject(const std::string& name, GameObject* parent, bool constructed) {
  auto obj = std::make_unique<GameObject>(*this, name, nextId_++);
  GameObject* o = obj.get();
  o->constructed_ = constructed;
  ++changes_;
  owned_.push_back(std::move(obj));
  objects_.push_back(o);
  if (parent) {
    o->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&o->transform_);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    markListsDirty(o);
  } else if (!listsDirty_) {
    o->newRoot_ = true;
    newRoots_.push_back(o);
  }
  return o;
}

void Scene::finishConstruction(GameObject* root) {
  struct Walk {
    static void mark(GameObject* o) {
      o->constructed_ = true;
      for (Transform* c : o->transform_.children_) mark(&c->gameObject());
    }
  };
  Walk::mark(root);
  physics_->onActiveChanged(*root);
  if (root->activeInHierarchy()) awakeTree(root);
}

void Scene::awakeTree(GameObject* o) {
  if (!o->activeInHierarchy() || !o->constructed_) return;
  // Awake may add components or children; walk by index.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
      if (o->destroyed_) return;
    }
    if (!c->started_) pendingStart_.push_back(c);
  }
  auto children = o->transform_.children_;
  for (Transform* t : children) awakeTree(&t->gameObject());
}

void Scene::onComponentAdded(GameObject* o, Component* c) {
  c->serial_ = ++componentSerial_;
  ++changes_;
  index(c);
  markListsDirty(o);
  if (o->constructed_ && o->activeInHierarchy()) {
    c->awoken_ = true;
    c->awake();
    pendingStart_.push_back(c);
  }
}

void Scene::onActiveChanged(GameObject* o) {
  ++changes_;
  // What leaves play is skipped, then compacted away; what comes back needs its place.
  if (o->activeInHierarchy()) markListsDirty(o);
  physics_->onActiveChanged(*o);
  if (o->activeInHierarchy()) awakeTree(o);
}

void Scene::onLayerChanged(GameObject* o) { physics_->onLayerChanged(*o); }

// A new parent moves the tree in the update order (rare: the lists are made again).
void Scene::onParentChanged(GameObject*) {
  ++changes_;
  listsDirty_ = true;
}

// ---- the index by class

bool Scene::createdBefore(const Component* a, const Component* b) {
  uint64_t ia = a->owner_->id(), ib = b->owner_->id();
  return ia != ib ? ia < ib : a->serial_ < b->serial_;
}

void Scene::index(Component* c) {
  auto& list = byClass_[&c->classInfo()];
  // Nearly always the newest: appended.
  if (list.empty() || createdBefore(list.back(), c)) list.push_back(c);
  else list.insert(std::upper_bound(list.begin(), list.end(), c, createdBefore), c);
}

const std::vector<Component*>* Scene::instances(const ClassInfo& info) const {
  auto it = byClass_.find(&info);
  return it == byClass_.end() ? nullptr : &it->second;
}

Component* Scene::firstLive(const ClassInfo& info) const {
  if (const auto* list = instances(info))
    for (Component* c : *list)
      if (c->owner_->activeInHierarchy()) return c;
  return nullptr;
}

Component* Scene::findObjectOfType(const std::string& className) const {
  const ClassInfo* info = Registry::instance().find(className);
  return info ? firstLive(*info) : nullptr;
}

std::vector<GameObject*> Scene::mapObjectsWithin(Vec2 min, Vec2 max) const {
  std::vector<GameObject*> out;
  for (GameObject* o : objects_) {
    if (o->mapObjectId_ < 0 || o->transform_.parent_ || o->destroyed_) continue;
    Vec3 p = o->transform_.localPosition_;
    if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) out.push_back(o);
  }
  return out;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> r;
  for (auto* o : objects_)
    if (!o->transform_.parent_) r.push_back(o);
  return r;
}

GameObject* Scene::find(const std::string& name) const {
  if (name.find('/') != std::string::npos) return findPath(name);
  for (auto* o : objects_)
    if (o->name_ == name) return o;
  return nullptr;
}

GameObject* Scene::findPath(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto* o : objects_) {
    if (o->transform_.parent_ || o->name_ != head) continue;
    if (slash == std::string::npos) return o;
    if (Transform* t = o->transform_.find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Scene::destroy(GameObject* o, float delaySeconds) {
  if (!o || o->destroyed_ || &o->scene_ != this) return;
  if (delaySeconds <= 0) {
    queueRemoval(o);
    return;
  }
  double due = engine_.time().time + delaySeconds;
  for (auto& [obj, when] : delayedRemovals_) {
    if (obj == o) {
      when = std::min(when, due);
      return;
    }
  }
  delayedRemovals_.push_back({o, due});
}

void Scene::queueRemoval(GameObject* o) {
  if (o->removalQueued_) return;
  o->removalQueued_ = true;
  removeNow_.push_back(o);
}

void Scene::schedule(Component* target, const std::string& op, float delaySeconds) {
  Timer t;
  t.due = engine_.time().time + delaySeconds;
  t.seq = seq_++;
  t.target = target;
  t.op = target->classInfo().op(op);
  if (!t.op) {
    auto known = std::find(unknownOps_.begin(), unknownOps_.end(), op);
    if (known == unknownOps_.end()) known = unknownOps_.insert(unknownOps_.end(), op);
    t.unknownOp = static_cast<uint32_t>(known - unknownOps_.begin()) + 1;
  }
  t.frameScheduled = frame_;
  ++target->pendingTimers_;
  due_.push_back(t);
  std::push_heap(due_.begin(), due_.end(), DueLater{});
}

bool Scene::timerMatches(const Timer& t, const Component* target, const std::string& op) const {
  if (t.target != target) return false;
  if (op.empty()) return true;
  return t.op ? t.op->name == op : unknownOps_[t.unknownOp - 1] == op;
}

// Both scan the timers only for a component that has some pending.
void Scene::cancel(Component* target, const std::string& op) {
  for (size_t i = 0; target->pendingTimers_ > 0 && i < due_.size(); ++i)
    if (timerMatches(due_[i], target, op)) {
      due_[i].target = nullptr;
      --target->pendingTimers_;
    }
}

bool Scene::isScheduled(const Component* target, const std::string& op) const {
  if (target->pendingTimers_ == 0 || target->owner_->destroyed_) return false;
  for (const Timer& t : due_)
    if (timerMatches(t, target, op)) return true;
  return false;
}

void Scene::startRoutine(Component* owner, std::function<bool()> step) {
  routines_.push_back({owner, std::make_shared<std::function<bool()>>(std::move(step))});
}

bool Scene::pendingRoot(const GameObject* o) const {
  while (o->transform_.parent_) o = &o->transform_.parent_->gameObject();
  return o->newRoot_;
}

void Scene::markListsDirty(GameObject* o) {
  // A tree still waiting to be appended is taken whole when it is.
  if (!listsDirty_ && !pendingRoot(o)) listsDirty_ = true;
}

void Scene::collectUpdaters(GameObject* o) {
  if (!o->activeInHierarchy_ || o->destroyed_) return;
  for (auto& c : o->components_) {
    if (c->wantsUpdate_) updaters_.push_back(c.get());
    if (c->wantsFixedUpdate_) fixedUpdaters_.push_back(c.get());
  }
  for (Transform* t : o->transform_.children_) collectUpdaters(&t->gameObject());
}

void Scene::rebuildUpdateLists() {
  updaters_.clear();
  fixedUpdaters_.clear();
  for (auto* o : objects_)
    if (!o->transform_.parent_) collectUpdaters(o);
  for (GameObject* o : newRoots_) o->newRoot_ = false;
  newRoots_.clear();
  staleUpdaters_ = staleFixedUpdaters_ = 0;
  listsDirty_ = false;
}

void Scene::compact(std::vector<Component*>& list, bool fixed) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [fixed](Component* c) {
                              return !c->owner_->activeInHierarchy() || !(fixed ? c->wantsFixedUpdate_ : c->wantsUpdate_);
                            }),
             list.end());
}

void Scene::refreshUpdateLists() {
  if (listsDirty_) {
    rebuildUpdateLists();
    return;
  }
  // New roots are the newest objects, so their trees go last, as a full walk puts them.
  for (GameObject* o : newRoots_) {
    o->newRoot_ = false;
    collectUpdaters(o);
  }
  newRoots_.clear();
  // Entries that left play (removed, deactivated, or without the hook) are skipped as they
  // come; once they are many they go.
  auto tooMany = [](size_t stale, size_t size) { return stale > 32 && stale * 4 > size; };
  if (tooMany(staleUpdaters_, updaters_.size())) {
    compact(updaters_, false);
    staleUpdaters_ = 0;
  }
  if (tooMany(staleFixedUpdaters_, fixedUpdaters_.size())) {
    compact(fixedUpdaters_, true);
    staleFixedUpdaters_ = 0;
  }
}

void Scene::runStarts() {
  // Objects created by a start method start in the same pass.
  for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      GameObject* o = c->owner_;
      if (c->started_ || o->destroyed_) continue;
      if (!o->activeInHierarchy()) continue;  // queued again when it becomes active
      if (!c->enabled_) {
        pendingStart_.push_back(c);  // starts when enabled
        continue;
      }
      c->started_ = true;
      c->start();
    }
    // Disabled components wait without spinning this loop.
    bool onlyDisabled = std::all_of(pendingStart_.begin(), pendingStart_.end(), [](Component* c) {
      return !c->enabled_ || c->started_ || c->owner_->destroyed_ || !c->owner_->activeInHierarchy();
    });
    if (onlyDisabled) break;
  }
}

void Scene::runHook(const std::vector<Component*>& list, size_t& stale, bool Component::*wants,
                    void (Component::*hook)()) {
  // By index, and only those there now: the list may grow while it runs.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->owner_->activeInHierarchy() || !(c->*wants)) {
      ++stale;
    } else if (c->started_ && c->enabled_) {
      (c->*hook)();
      if (!(c->*wants)) ++stale;
    }
  }
}

void Scene::runFrame() {
  ++frame_;
  runStarts();

  const bool advancing = engine_.time().timeScale > 0;
  if (advancing) {
    refreshUpdateLists();
    runHook(fixedUpdaters_, staleFixedUpdaters_, &Component::wantsFixedUpdate_, &Component::fixedUpdate);
    physics_->step(engine_.time().deltaTime());
    physics_->deliverContacts();
  }

  refreshUpdateLists();
  runHook(updaters_, staleUpdaters_, &Component::wantsUpdate_, &Component::update);

  // Routines wait across frames; each step runs once per frame.
  for (size_t i = 0; i < routines_.size();) {
    Component* owner = routines_[i].owner;
    bool done = owner->owner_->destroyed_;
    if (!done) {
      auto step = routines_[i].step;  // the routine may start others
      done = (*step)();
    }
    if (done) {
      routines_.erase(routines_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  runScheduled();
  runRemovals();
}

void Scene::runScheduled() {
  // Only what falls due is touched: the earliest first, of equal times the first scheduled.
  // Each stays pending until its turn, so an operation that cancels another due in this same
  // frame stops it; one scheduled in this frame waits for the next, whatever its delay.
  const double now = engine_.time().time + kDueSlack;
  notThisFrame_.clear();
  while (!due_.empty() && due_.front().due <= now) {
    std::pop_heap(due_.begin(), due_.end(), DueLater{});
    const Timer t = due_.back();
    due_.pop_back();
    if (!t.target) continue;  // cancelled
    if (t.frameScheduled == frame_) {
      notThisFrame_.push_back(t);
      continue;
    }
    --t.target->pendingTimers_;
    if (t.target->owner_->destroyed_) continue;
    if (t.op) {
      t.op->call(*t.target);
    } else {
      engine_.log().engine("scheduled operation \"" + unknownOps_[t.unknownOp - 1] + "\" is not an operation of " +
                           t.target->classInfo().name + " (object \"" + t.target->owner_->name_ + "\")");
    }
  }
  for (const Timer& t : notThisFrame_) {
    due_.push_back(t);
    std::push_heap(due_.begin(), due_.end(), DueLater{});
  }
}

void Scene::runRemovals() {
  const double now = engine_.time().time + kDueSlack;
  for (auto it = delayedRemovals_.begin(); it != delayedRemovals_.end();) {
    if (it->second <= now) {
      queueRemoval(it->first);
      it = delayedRemovals_.erase(it);
    } else {
      ++it;
    }
  }
  if (removeNow_.empty()) return;
  // onDestroy may ask for more removals; they happen in this same pass.
  removed_.clear();
  for (size_t i = 0; i < removeNow_.size(); ++i) destroyNow(removeNow_[i]);
  removeNow_.clear();

  // A few removals (the usual case) are found by id; the lists stay sorted by it.
  std::vector<std::unique_ptr<GameObject>> gone;
  auto byId = [](const GameObject* a, uint64_t id) { return a->id() < id; };
  if (removed_.size() <= 16) {
    for (GameObject* o : removed_) {
      auto at = std::lower_bound(objects_.begin(), objects_.end(), o->id(), byId);
      if (at != objects_.end() && *at == o) objects_.erase(at);
      auto own = std::lower_bound(owned_.begin(), owned_.end(), o->id(),
                                  [](const auto& a, uint64_t id) { return a->id() < id; });
      if (own != owned_.end() && own->get() == o) {
        gone.push_back(std::move(*own));
        owned_.erase(own);
      }
    }
  } else {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](GameObject* o) { return o->destroyed_; }),
                   objects_.end());
    auto mid = std::stable_partition(owned_.begin(), owned_.end(), [](const auto& o) { return !o->destroyed_; });
    for (auto it = mid; it != owned_.end(); ++it) gone.push_back(std::move(*it));
    owned_.erase(mid, owned_.end());
  }
  freeRemoved(std::move(gone));
}

void Scene::freeRemoved(std::vector<std::unique_ptr<GameObject>> gone) {
  auto removed = [](const Component* c) { return c->owner_->destroyed_; };
  auto drop = [&](std::vector<Component*>& list) { list.erase(std::remove_if(list.begin(), list.end(), removed), list.end()); };
  // The update lists and the index keep their order: only the removed entries leave. (Their
  // physics bodies and contact pairs went in onDestroy.)
  drop(updaters_);
  drop(fixedUpdaters_);
  drop(pendingStart_);
  // A few are found in the index by creation order; many at once (a level's coins) are taken
  // out of each list in one pass.
  const bool many = gone.size() > 16;
  if (many)
    for (auto& [info, list] : byClass_) drop(list);
  for (const auto& o : gone)
    for (const auto& c : o->components_) {
      if (c->pendingTimers_ > 0) cancel(c.get(), "");  // the heap skips what was cancelled
      if (many) continue;
      if (auto it = byClass_.find(&c->classInfo()); it != byClass_.end()) {
        auto& list = it->second;
        auto at = std::lower_bound(list.begin(), list.end(), c.get(), createdBefore);
        if (at != list.end() && *at == c.get()) list.erase(at);
      }
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](const Routine& r) { return removed(r.owner); }),
                  routines_.end());
  delayedRemovals_.erase(std::remove_if(delayedRemovals_.begin(), delayedRemovals_.end(),
                                        [](const auto& d) { return d.first->destroyed_; }),
                         delayedRemovals_.end());
  newRoots_.erase(std::remove_if(newRoots_.begin(), newRoots_.end(), [](GameObject* o) { return o->destroyed_; }),
                  newRoots_.end());
  removed_.clear();
  if (keepsRemoved_) {
    for (auto& o : gone) kept_.push_back(std::move(o));
    return;
  }
  gone.clear();  // freed here; every ObjectRef to them now reads null
}

void Scene::destroyNow(GameObject* o) {
  if (o->destroyed_) return;
  auto children = o->transform_.children_;
  for (Transform* t : children) destroyNow(&t->gameObject());
  o->destroyed_ = true;
  ++changes_;
  removed_.push_back(o);
  for (size_t j = 0; j < o->components_.size(); ++j) {  // onDestroy may add components
    Component* c = o->components_[j].get();
    if (c->awoken_) c->onDestroy();
  }
  if (Transform* p = o->transform_.parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform_), siblings.end());
    o->transform_.parent_ = nullptr;
  }
}

}  // namespace bh
