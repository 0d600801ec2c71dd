#pragma once
// A scene owns its objects, runs the frame for them and ends them together. The order of one
// frame is fixed (Scene::runFrame):
//   1. input (applied by the engine before the scene runs)
//   2. start of components whose object is active and that have not started
//   3. fixedUpdate            (skipped at time scale 0)
//   4. physics step           (skipped at time scale 0)
//   5. contact callbacks: enter, stay, exit, for triggers and collisions
//   6. update
//   7. routines, then scheduled operations that are due
//   8. removals (objects destroyed this frame, and delayed removals that are due)
//   9. render (by the engine, after the scene)
// Objects activated or created during a frame start at step 2 of the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace bh {

class Component;
class Engine;
class PhysicsWorld;
class Template;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  PhysicsWorld& physics() { return *physics_; }

  // A new, empty, active object. `constructed` false defers awake until finishConstruction
  // (loaders fill in fields first).
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr, bool constructed = true);
  void finishConstruction(GameObject* root);
  // Creates an object tree from a template at a world position (errors were reported when the
  // template was loaded, so this cannot fail).
  GameObject* instantiate(const Template& t, Vec3 position, GameObject* parent = nullptr);

  // Removes at the end of this frame (delay 0) or after `delaySeconds` of scaled time. Of
  // several requests for one object, the earliest removal wins.
  void destroy(GameObject* o, float delaySeconds = 0);

  // The first object with this name, active or not (roots before children, in creation order).
  GameObject* find(const std::string& name) const;
  // "Canvas/Controls/Jump": a path of names from a root.
  GameObject* findPath(const std::string& path) const;
  // The single live (active, not destroyed) component of a class.
  template <class T>
  T* findObjectOfType() const {
    for (auto* o : objects_)
      if (o->activeInHierarchy())
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // The same, by registered class name (bindings, replays).
  Component* findObjectOfType(const std::string& className) const;
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (auto* o : objects_)
      if (o->activeInHierarchy())
        for (auto* t : o->getComponents<T>()) out.push_back(t);
    return out;
  }
  const std::vector<GameObject*>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  void runFrame();
  uint64_t frameIndex() const { return frame_; }

  // Scheduling, used by Component::invoke and friends.
  void schedule(Component* target, const std::string& op, float delaySeconds);
  void cancel(Component* target, const std::string& op);
  bool isScheduled(const Component* target, const std::string& op) const;
  void startRoutine(Component* owner, std::function<bool()> step);

  // Called by GameObject when activation or layers change.
  void onActiveChanged(GameObject* o);
  void onLayerChanged(GameObject* o);
  void onComponentAdded(GameObject* o, Component* c);

 private:
  struct Pending {
    Component* target;
    std::string op;
    double due;
    uint64_t frameScheduled;
    uint64_t seq;
  };
  struct Routine {
    Component* owner;
    // Shared, so a routine that starts another (and grows the list) keeps its own state.
    std::shared_ptr<std::function<bool()>> step;
  };
  void awakeTree(GameObject* o);
  void rebuildLive();
  void collectLive(GameObject* o);
  void runStarts();
  void runScheduled();
  void runRemovals();
  void destroyNow(GameObject* o);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::unique_ptr<PhysicsWorld> physics_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
  uint64_t seq_ = 0;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> objects_;            // live objects in creation order
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // removed objects stay valid memory until the scene ends
  std::vector<Component*> pendingStart_;
  std::vector<Component*> live_;
  bool liveDirty_ = true;
  std::vector<Pending> pending_;
  std::vector<Routine> routines_;
  std::vector<std::pair<GameObject*, double>> delayedRemovals_;
  std::vector<GameObject*> removeNow_;
  bool inRemoval_ = false;
};

}  // namespace bh
