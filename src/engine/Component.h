#pragma once
// The one base class of every component. Hooks, in the order the frame calls them:
//   awake        when the object is created (or first becomes active, if created inactive)
//   start        once, before the first frame in which the object is active
//   fixedUpdate  every physics step (not while the time scale is 0)
//   onTrigger*/onCollision*  after each physics step, on both objects of a contact
//   update       every frame
//   onDestroy    when the object is removed, or its scene ends
// A component that leaves update/fixedUpdate as they are here costs nothing per frame.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Assets.h"  // Sprite and AudioClip, the asset handles fields hold
#include "engine/ComponentDecl.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace bh {

class Collider2D;
class Engine;
class Input;
class Log;
class Prefs;
class Random;
class Scene;
class Template;

// What is wrong with values a component holds together (a block's drop kind and the template
// that kind needs, a pipe without an exit, waypoints a block never reaches), which no single
// field's type can catch. The loader asks every component of a scene, and of every template the
// scene names, once all its fields and overrides are read and its references resolved; a
// template checked on its own still has its references to scene objects empty. The first
// problem reported fails the load with the file, the object, the component and the field, and
// the scene line or map object that placed the template.
class AuthoringCheck {
 public:
  explicit AuthoringCheck(bool scenePlaced = true) : scenePlaced_(scenePlaced) {}
  // False while a template is checked on its own: references to objects outside it are empty
  // then, so check reference fields only when this is true.
  bool scenePlaced() const { return scenePlaced_; }
  void problem(const std::string& field, const std::string& what) {
    if (!failed()) {
      field_ = field;
      what_ = what;
    }
  }
  // Reports `what` against `field` unless `ok`.
  void require(bool ok, const std::string& field, const std::string& what) {
    if (!ok) problem(field, what);
  }
  bool failed() const { return !field_.empty(); }
  const std::string& field() const { return field_; }
  const std::string& what() const { return what_; }

 private:
  bool scenePlaced_;
  std::string field_, what_;
};

struct Collision2D {
  Collider2D* collider = nullptr;   // the other object's collider
  GameObject* gameObject = nullptr; // the other object
  Vec2 normal;                      // from this object towards the other
  Vec2 point;
  Vec2 relativeVelocity;            // other's velocity minus ours
};

class Component {
 public:
  virtual ~Component() = default;
  virtual const ClassInfo& classInfo() const = 0;

  GameObject& gameObject() const { return *owner_; }
  // Its class's ClassInfo::index (0 until it is attached to an object, or when its class was
  // described by hand).
  uint32_t classIndex() const { return classIndex_; }
  Transform& transform() const { return owner_->transform(); }
  Scene& scene() const { return owner_->scene(); }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  // Enabled, on an active object.
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
  bool started() const { return started_; }

  virtual void awake() {}
  virtual void start() {}
  virtual void update() { wantsUpdate_ = false; }
  virtual void fixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void onDestroy() {}
  // Contact hooks left as they are here are not called again after the first time.
  virtual void onTriggerEnter(Collider2D&) { contactHooks_ &= ~kTriggerEnter; }
  virtual void onTriggerStay(Collider2D&) { contactHooks_ &= ~kTriggerStay; }
  virtual void onTriggerExit(Collider2D&) { contactHooks_ &= ~kTriggerExit; }
  virtual void onCollisionEnter(const Collision2D&) { contactHooks_ &= ~kCollisionEnter; }
  virtual void onCollisionStay(const Collision2D&) { contactHooks_ &= ~kCollisionStay; }
  virtual void onCollisionExit(const Collision2D&) { contactHooks_ &= ~kCollisionExit; }
  enum ContactHook : uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
  };
  // The contact hooks that may do something (all, until a call shows one does not).
  uint8_t contactHooks() const { return contactHooks_; }
  // Authored values that only make sense together (see AuthoringCheck); checked at load.
  virtual void checkAuthoring(AuthoringCheck&) const {}

  // Runs the public operation `op` of this component after `delaySeconds` of scaled time.
  void invoke(const std::string& op, float delaySeconds);
  void cancelInvoke(const std::string& op = "");
  bool isInvoking(const std::string& op) const;
  // A routine that waits across frames: `step` runs once per frame (after update) until it
  // returns true. It ends with the component's object or the scene.
  void startRoutine(std::function<bool()> step);

  // The engine's services, as the game logic uses them.
  const Time& time() const;
  Input& input() const;
  Prefs& prefs() const;
  Log& log() const;
  Random& random() const;
  void setTimeScale(float s) const;

  template <class T>
  T* findObjectOfType() const;  // defined with Scene (Scene.h)
  GameObject* find(const std::string& name) const;
  GameObject* instantiate(const Template* t, Vec3 position) const;
  void destroy(GameObject* o, float delaySeconds = 0) const;
  // False when the build holds no such scene (see Engine::requestLoadScene).
  bool loadScene(int buildIndex) const;

 protected:
  // For a class that never listens to contacts: its objects' contacts pass it over.
  void ignoreContacts() { contactHooks_ = 0; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  uint8_t contactHooks_ = 0x3f;
  uint32_t classIndex_ = 0;
  uint64_t serial_ = 0;         // attach order in its scene: keeps the class index in creation order
  uint32_t pendingTimers_ = 0;  // scheduled operations not yet run or cancelled
};

// Lookups by type run every frame (a probe asks each object it finds for its components), and
// dynamic_cast walks type information and compares names each time. Whether a class of
// component is a T never changes, so it is learnt from the first component of each class
// looked up as a T and then read from a small table by class index.
template <class T>
T* componentAs(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside Component: no table
  } else {
    static std::vector<int8_t> isT;  // by class index: 0 not yet known, 1 a T, -1 not
    const uint32_t i = c->classIndex();
    if (i == 0) return dynamic_cast<T*>(c);
    if (i < isT.size() && isT[i] != 0) return isT[i] > 0 ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    if (i >= isT.size()) isT.resize(i + 1, 0);
    isT[i] = t ? 1 : -1;
    return t;
  }
}

}  // namespace bh
