#pragma once
// Templates spawned during play, prepared once per scene: the first spawn reads the template's
// data into a prototype that never plays (a scene of its own), and every spawn after it makes
// the same objects by copying the prototype's values, with no data to read. A level zone wakes
// hundreds of coins in one frame; reading each from data cost that frame a whole zone.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace bh {

class Component;
class Engine;
class GameObject;
class Scene;
class Template;
struct ClassInfo;
struct FieldInfo;

namespace loading {

class SpawnCache {
 public:
  explicit SpawnCache(Engine& engine);
  ~SpawnCache();
  SpawnCache(const SpawnCache&) = delete;
  SpawnCache& operator=(const SpawnCache&) = delete;

  // The new root, constructed as Scene::instantiate makes it, or null when the template is not
  // one that copies (the caller reads it from its data then): a template made by hand or not
  // yet checked, one that places other templates, one whose values refer to objects.
  GameObject* spawn(Scene& into, const Template& t, Vec3 position, GameObject* parent);

 private:
  struct Part {
    const ClassInfo* info;
    const Component* prototype;
    std::vector<const FieldInfo*> copies;  // the authored fields, each copied as it is
  };
  struct Node {
    const GameObject* prototype;
    int parent;  // index of the parent node, -1 for the root
    std::vector<Part> parts;
  };
  struct Prepared {
    bool copies = false;
    std::vector<Node> nodes;  // in the order the builder makes the objects: depth first
  };
  const Prepared& prepare(const Template& t);

  Engine& engine_;
  std::unique_ptr<Scene> prototypes_;
  std::unordered_map<const Template*, Prepared> byTemplate_;
  std::vector<GameObject*> made_;  // one spawn's objects by node (kept to spare allocations)
};

}  // namespace loading
}  // namespace bh
