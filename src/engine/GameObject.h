#pragma once
// Scene objects and their transforms. An object has a name, a physics layer (0-31), an active
// flag, a transform with parent and children, and components. Rotation is Euler degrees
// (applied z, then x, then y); (0, 180, 0) mirrors an object horizontally: its sprite, its
// children's offsets and its own axes.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace bh {

class Component;
class GameObject;
class Scene;
struct ClassInfo;

// The component as a T, or null: what dynamic_cast says, asked once per class of component
// and T (defined with Component).
template <class T>
T* componentAs(Component* c);

// 3x3 linear part plus translation: the world placement of a transform.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t;
  Vec3 apply(Vec3 p) const;
  Vec3 applyLinear(Vec3 v) const;
  Affine operator*(const Affine& o) const;
  Affine inverse() const;
  static Affine from(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  // World Euler angles as the sum along the parent chain (exact for the game's rotations:
  // mirrors about y and turns about z).
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 world);
  // Rotates about the object's own axes (a turn about z adds to the local z angle).
  void rotate(Vec3 eulerDelta) { localEuler_ = localEuler_ + eulerDelta; }

  Affine localMatrix() const { return Affine::from(localPosition_, localEuler_, localScale_); }
  Affine worldMatrix() const;
  Vec3 transformPoint(Vec3 local) const { return worldMatrix().apply(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldMatrix().inverse().apply(world); }
  // World direction of the object's own x axis (flips with a mirror).
  Vec3 right() const;
  bool isMirrored() const;  // the world x axis points left

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  // Keeps the world position by default, as re-parenting in the editor does.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform* find(const std::string& childName) const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject& owner_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  uint64_t id() const { return id_; }
  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  // Takes effect on contacts at once.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  // Sleeping: content kept out of play until it is needed (a level zone's objects, until the
  // hero enters the zone). A sleeping object counts as inactive, with its subtree: no hooks, no
  // physics body, not found by findObjectOfType. Its own active flag stays as it was and
  // applies again when it wakes. An object marked keepAwake never sleeps.
  bool sleeping() const { return sleeping_; }
  void setSleeping(bool sleeping);
  bool keepAwake() const { return keepAwake_; }
  void setKeepAwake(bool keep);
  // The id of the map object that placed this object (the root of its template), or -1.
  int mapObjectId() const { return mapObjectId_; }
  void setMapObjectId(int id) { mapObjectId_ = id; }

  // The first component that is a T (of class T or of a class derived from it), or null.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object, then its children depth-first (inactive ones included).
  template <class T>
  T* getComponentInChildren() const;
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto* c = new T(std::forward<Args>(args)...);
    attach(std::unique_ptr<Component>(c));
    return *c;
  }
  Component& addComponent(const ClassInfo& info);
  // The first component whose registered class name is `className`, or null.
  Component* getComponent(const std::string& className) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The components that may listen to contacts, in order: a tile layer's hundreds of colliders
  // hear nothing, and a contact with it should not visit them. Made again when asked for after
  // a component turned out to listen to nothing; one added meanwhile is appended at once.
  const std::vector<Component*>& contactListeners();
  void forgetContactListeners() { listenersStale_ = true; }

  // Full path from the root, "Canvas/Controls/Jump".
  std::string path() const;

  // Shared with every ObjectRef to this object: reads this object until it is freed, then null.
  const std::shared_ptr<GameObject*>& life();

 private:
  friend class Scene;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  // Recomputes activeInHierarchy for this subtree; true when this object's value changed.
  bool refreshActiveInHierarchy();

  Scene& scene_;
  std::string name_;
  uint64_t id_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool constructed_ = true;  // false while a loader is still filling it in
  bool sleeping_ = false;
  bool keepAwake_ = false;
  bool newRoot_ = false;     // a root whose tree the scene has yet to add to its update lists
  bool removalQueued_ = false;
  int mapObjectId_ = -1;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> listeners_;
  bool listenersStale_ = true;
  std::shared_ptr<GameObject*> life_;  // made when the first ObjectRef is
};

// A hold on another object that may be removed while it is held. A scene frees what it removes
// at the end of the frame that removed it; from then on the hold reads null. Until then it reads
// the object, removed or not, as a plain pointer would. Anything that keeps an object it does not
// own across frames (a spawned ball, the blocks of a chain, a level's content) keeps it so.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(GameObject* o) : life_(o ? o->life() : nullptr) {}  // implicit, as a pointer converts
  GameObject* get() const { return life_ ? *life_ : nullptr; }
  operator GameObject*() const { return get(); }
  GameObject* operator->() const { return get(); }

 private:
  std::shared_ptr<GameObject*> life_;
};

template <class T>
T* GameObject::getComponentInChildren() const {
  if (auto* t = getComponent<T>()) return t;
  for (auto* child : transform_.children())
    if (auto* t = child->gameObject().getComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
T* getComponentOf(GameObject* o) {
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace bh
