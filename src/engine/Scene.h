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
//   8. removals (objects destroyed this frame, and delayed removals that are due); what they
//      remove is freed at once, after the scene has let go of every pointer into it
//   9. render (by the engine, after the scene)
// Objects activated or created during a frame start at step 2 of the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace bh {

class Component;
class Engine;
class PhysicsWorld;
class Template;
struct OpInfo;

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
  // The single live (active, not destroyed) component of a class: the first in creation order,
  // found through an index by class kept as components come and go, so it costs the same
  // whatever the scene holds.
  template <class T>
  T* findObjectOfType() const {
    if constexpr (requires { T::registeredClass(); }) {
      return static_cast<T*>(firstLive(T::registeredClass()));
    } else {
      for (auto* o : objects_)
        if (o->activeInHierarchy())
          if (auto* t = o->getComponent<T>()) return t;
      return nullptr;
    }
  }
  // The same, by registered class name (bindings, replays).
  Component* findObjectOfType(const std::string& className) const;
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    if constexpr (requires { T::registeredClass(); }) {
      if (const auto* list = instances(T::registeredClass()))
        for (Component* c : *list)
          if (T* t = static_cast<T*>(c); t->gameObject().activeInHierarchy()) out.push_back(t);
    } else {
      for (auto* o : objects_)
        if (o->activeInHierarchy())
          for (auto* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // Root objects that a map placed (GameObject::mapObjectId) whose position lies in the box.
  std::vector<GameObject*> mapObjectsWithin(Vec2 min, Vec2 max) const;
  const std::vector<GameObject*>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  void runFrame();
  uint64_t frameIndex() const { return frame_; }
  // Moves whenever what is in play may have changed: an object made or removed, activated or
  // deactivated (sleeping too), moved to another parent, or given a component. What is worked
  // out from the scene's shape (the buttons the focus reaches) is kept while it stands still.
  uint64_t changeCount() const { return changes_; }

  // Objects created so far, removed ones included (ids count from 1).
  uint64_t objectsCreated() const { return nextId_ - 1; }

  // Removed objects are freed at the end of the frame that removed them. Tests that look at what
  // a frame removed through the plain pointers they kept turn this on: scenes made from then on
  // keep removed objects, destroyed and out of play, until they end.
  static void keepRemovedObjects(bool keep) { keepRemoved_ = keep; }

  // Scheduling, used by Component::invoke and friends.
  void schedule(Component* target, const std::string& op, float delaySeconds);
  void cancel(Component* target, const std::string& op);
  bool isScheduled(const Component* target, const std::string& op) const;
  void startRoutine(Component* owner, std::function<bool()> step);

  // Called by GameObject when activation, layers, parents or components change.
  void onActiveChanged(GameObject* o);
  void onLayerChanged(GameObject* o);
  void onParentChanged(GameObject* o);
  void onComponentAdded(GameObject* o, Component* c);

 private:
  // A scheduled operation, kept in a flat heap in due order (earliest first; of equal times,
  // the first scheduled first). Its operation is looked up once, when it is scheduled; the
  // record holds nothing that allocates, so scheduling a level's worth of coin spins at once
  // costs no more than pushing onto a list.
  struct Timer {
    double due = 0;
    uint64_t seq = 0;
    Component* target = nullptr;  // null once cancelled: the heap drops it when it comes up
    const OpInfo* op = nullptr;   // null: the class has no such operation
    uint64_t frameScheduled = 0;
    uint32_t unknownOp = 0;       // then 1 + its name's place in unknownOps_, for the log line
  };
  struct DueLater {
    bool operator()(const Timer& a, const Timer& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };
  struct Routine {
    Component* owner;
    // Shared, so a routine that starts another (and grows the list) keeps its own state.
    std::shared_ptr<std::function<bool()>> step;
  };
  void awakeTree(GameObject* o);
  // The update lists: every live component that wants the hook, in hierarchy order (roots in
  // creation order, each depth first), as a full walk of the scene would give them. New root
  // trees are appended; what leaves play is skipped and compacted away; anything else that
  // could change the order (activation, a new child or component, a new parent) rebuilds.
  void refreshUpdateLists();
  void rebuildUpdateLists();
  void collectUpdaters(GameObject* o);
  void markListsDirty(GameObject* o);
  bool pendingRoot(const GameObject* o) const;
  void compact(std::vector<Component*>& list, bool fixed);
  // Calls `hook` of each live, started, enabled component of `list` that still wants it; counts
  // the entries that no longer belong there.
  void runHook(const std::vector<Component*>& list, size_t& stale, bool Component::*wants, void (Component::*hook)());
  // Creation order: objects by id, the components of one object in the order they were added.
  static bool createdBefore(const Component* a, const Component* b);
  Component* firstLive(const ClassInfo& info) const;
  const std::vector<Component*>* instances(const ClassInfo& info) const;
  void index(Component* c);
  // Lets go of every pointer the scene keeps into the objects of this removal pass, then frees
  // them: their timers, routines, update and index entries go first.
  void freeRemoved(std::vector<std::unique_ptr<GameObject>> gone);
  bool timerMatches(const Timer& t, const Component* target, const std::string& op) const;
  void runStarts();
  void runScheduled();
  void runRemovals();
  void queueRemoval(GameObject* o);
  void destroyNow(GameObject* o);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::unique_ptr<PhysicsWorld> physics_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
  uint64_t seq_ = 0;
  uint64_t componentSerial_ = 0;
  uint64_t changes_ = 0;
  std::vector<std::unique_ptr<GameObject>> owned_;     // by id, as objects_
  std::vector<GameObject*> objects_;            // live objects in creation order (and so by id)
  std::vector<GameObject*> removed_;             // of the removal pass under way
  static inline bool keepRemoved_ = false;
  const bool keepsRemoved_ = keepRemoved_;
  std::vector<std::unique_ptr<GameObject>> kept_;  // removed objects, while keepsRemoved_
  std::vector<Component*> pendingStart_;
  std::vector<Component*> updaters_, fixedUpdaters_;
  size_t staleUpdaters_ = 0, staleFixedUpdaters_ = 0;
  bool listsDirty_ = true;
  std::vector<GameObject*> newRoots_;           // created since the lists were last brought up to date
  std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;  // each by creation order
  std::vector<Timer> due_;                      // a heap
  std::vector<Timer> notThisFrame_;
  std::vector<std::string> unknownOps_;         // names scheduled that were no operation
  std::vector<Routine> routines_;
  std::vector<std::pair<GameObject*, double>> delayedRemovals_;
  std::vector<GameObject*> removeNow_;
  bool inRemoval_ = false;
  // Templates spawned here, prepared once (loading::SpawnCache, made by the first instantiate).
  std::shared_ptr<void> spawnCache_;
};

template <class T>
T* Component::findObjectOfType() const {
  return scene().findObjectOfType<T>();
}

}  // namespace bh
