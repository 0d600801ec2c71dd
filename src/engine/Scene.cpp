#include "engine/Scene.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"

namespace bh {

namespace {
// Scheduled times are sums of float frame steps; a microsecond of slack keeps "after 0.4 s"
// on the 96th frame instead of the 97th.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), physics_(std::make_unique<PhysicsWorld>(*this)) {}

Scene::~Scene() {
  // Components end while the physics world still exists, so bodies go before their world.
  // By index: an onDestroy may still create objects or add components, and those end too.
  for (size_t i = 0; i < owned_.size(); ++i) {
    GameObject* o = owned_[i].get();
    if (o->destroyed_) continue;
    o->destroyed_ = true;
    for (size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->awoken_) c->onDestroy();  // a component that never woke has nothing to undo
    }
  }
  pending_.clear();
  routines_.clear();
  owned_.clear();
  graveyard_.clear();
  physics_.reset();
}

GameObject* Scene::createObject(const std::string& name, GameObject* parent, bool constructed) {
  auto obj = std::make_unique<GameObject>(*this, name, nextId_++);
  GameObject* o = obj.get();
  o->constructed_ = constructed;
  owned_.push_back(std::move(obj));
  objects_.push_back(o);
  if (parent) {
    o->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&o->transform_);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  liveDirty_ = true;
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
  liveDirty_ = true;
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
  liveDirty_ = true;
  if (o->constructed_ && o->activeInHierarchy()) {
    c->awoken_ = true;
    c->awake();
    pendingStart_.push_back(c);
  }
}

void Scene::onActiveChanged(GameObject* o) {
  liveDirty_ = true;
  physics_->onActiveChanged(*o);
  if (o->activeInHierarchy()) awakeTree(o);
}

void Scene::onLayerChanged(GameObject* o) { physics_->onLayerChanged(*o); }

Component* Scene::findObjectOfType(const std::string& className) const {
  for (auto* o : objects_)
    if (o->activeInHierarchy())
      if (Component* c = o->getComponent(className)) return c;
  return nullptr;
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
    if (std::find(removeNow_.begin(), removeNow_.end(), o) == removeNow_.end()) removeNow_.push_back(o);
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

void Scene::schedule(Component* target, const std::string& op, float delaySeconds) {
  pending_.push_back({target, op, engine_.time().time + delaySeconds, frame_, seq_++});
}

void Scene::cancel(Component* target, const std::string& op) {
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [&](const Pending& p) { return p.target == target && (op.empty() || p.op == op); }),
                 pending_.end());
}

bool Scene::isScheduled(const Component* target, const std::string& op) const {
  for (const auto& p : pending_)
    if (p.target == target && (op.empty() || p.op == op)) return true;
  return false;
}

void Scene::startRoutine(Component* owner, std::function<bool()> step) {
  routines_.push_back({owner, std::make_shared<std::function<bool()>>(std::move(step))});
}

void Scene::collectLive(GameObject* o) {
  if (!o->activeInHierarchy_ || o->destroyed_) return;
  for (auto& c : o->components_) live_.push_back(c.get());
  for (Transform* t : o->transform_.children_) collectLive(&t->gameObject());
}

void Scene::rebuildLive() {
  live_.clear();
  for (auto* o : objects_)
    if (!o->transform_.parent_) collectLive(o);
  liveDirty_ = false;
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

void Scene::runFrame() {
  ++frame_;
  runStarts();

  const bool advancing = engine_.time().timeScale > 0;
  if (advancing) {
    if (liveDirty_) rebuildLive();
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c->wantsFixedUpdate_ && c->started_ && c->enabled_ && c->owner_->activeInHierarchy()) c->fixedUpdate();
    }
    physics_->step(engine_.time().deltaTime());
    physics_->deliverContacts();
  }

  if (liveDirty_) rebuildLive();
  {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c->wantsUpdate_ && c->started_ && c->enabled_ && c->owner_->activeInHierarchy()) c->update();
    }
  }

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
  const double now = engine_.time().time + kDueSlack;
  std::vector<Pending> due;
  for (const auto& p : pending_)
    if (p.due <= now && p.frameScheduled < frame_) due.push_back(p);
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (const auto& p : due) {
    // Each stays pending until its turn, so an operation that cancels another due in this same
    // frame stops it.
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& q) { return q.seq == p.seq; });
    if (it == pending_.end()) continue;
    pending_.erase(it);
    if (p.target->owner_->destroyed_) continue;
    if (const OpInfo* op = p.target->classInfo().op(p.op)) {
      op->call(*p.target);
    } else {
      engine_.log().engine("scheduled operation \"" + p.op + "\" is not an operation of " +
                           p.target->classInfo().name + " (object \"" + p.target->owner_->name_ + "\")");
    }
  }
}

void Scene::runRemovals() {
  const double now = engine_.time().time + kDueSlack;
  for (auto it = delayedRemovals_.begin(); it != delayedRemovals_.end();) {
    if (it->second <= now) {
      if (std::find(removeNow_.begin(), removeNow_.end(), it->first) == removeNow_.end()) removeNow_.push_back(it->first);
      it = delayedRemovals_.erase(it);
    } else {
      ++it;
    }
  }
  if (removeNow_.empty()) return;
  // onDestroy may ask for more removals; they happen in this same pass.
  for (size_t i = 0; i < removeNow_.size(); ++i) destroyNow(removeNow_[i]);
  removeNow_.clear();

  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](GameObject* o) { return o->destroyed_; }),
                 objects_.end());
  auto mid = std::stable_partition(owned_.begin(), owned_.end(), [](const auto& o) { return !o->destroyed_; });
  for (auto it = mid; it != owned_.end(); ++it) graveyard_.push_back(std::move(*it));
  owned_.erase(mid, owned_.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->owner_->destroyed_; }),
                      pendingStart_.end());
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [](const Pending& p) { return p.target->owner_->destroyed_; }),
                 pending_.end());
  delayedRemovals_.erase(std::remove_if(delayedRemovals_.begin(), delayedRemovals_.end(),
                                        [](const auto& d) { return d.first->destroyed_; }),
                         delayedRemovals_.end());
  liveDirty_ = true;
}

void Scene::destroyNow(GameObject* o) {
  if (o->destroyed_) return;
  auto children = o->transform_.children_;
  for (Transform* t : children) destroyNow(&t->gameObject());
  o->destroyed_ = true;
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
