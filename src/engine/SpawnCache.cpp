#include "engine/SpawnCache.h"

#include "engine/GameObject.h"
#include "engine/LoaderBuilder.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh::loading {

namespace {

// An object of a template's data, or one of its children, that places another template: its
// overrides interleave with the inner template's objects, so it is read from data each time.
bool placesTemplates(const Json& d) {
  if (!d.is_object()) return true;
  if (d.contains("template")) return true;
  if (auto ch = d.find("children"); ch != d.end()) {
    if (!ch->is_array()) return true;
    for (const auto& c : *ch)
      if (placesTemplates(c)) return true;
  }
  return false;
}

// Checked templates of the process-wide cache only: their data no longer changes.
bool checkedInCache(const Template& t) {
  for (const auto& e : templateCache().all)
    if (&e->t == &t) return e->validated;
  return false;
}

}  // namespace

SpawnCache::SpawnCache(Engine& engine) : engine_(engine) {}
SpawnCache::~SpawnCache() = default;

const SpawnCache::Prepared& SpawnCache::prepare(const Template& t) {
  if (auto it = byTemplate_.find(&t); it != byTemplate_.end()) return it->second;
  Prepared& p = byTemplate_[&t];
  if (!checkedInCache(t) || placesTemplates(t.data)) return p;
  if (!prototypes_) prototypes_ = std::make_unique<Scene>(engine_, "spawn prototypes");
  GameObject* root = nullptr;
  try {
    Session session(engine_, true);
    Builder b(session, *prototypes_, Mode::Runtime);
    std::string file = !t.file.empty() ? t.file
                       : assetDisplayPath(engine_.assets().root(), t.path.empty() ? "templates/" + t.name + ".json" : t.path);
    root = b.buildTemplateInstance(t, file, nullptr);
    if (b.hasPendingReferences()) return p;  // references resolve inside each instance
  } catch (const std::exception&) {
    return p;  // the builder reports it on each spawn, as before
  }
  struct Walk {
    std::vector<Node>& nodes;
    void add(const GameObject* o, int parent) {
      int self = static_cast<int>(nodes.size());
      nodes.push_back({o, parent, {}});
      for (const Transform* c : o->transform().children()) add(&c->gameObject(), self);
    }
  };
  Walk{p.nodes}.add(root, -1);
  for (Node& n : p.nodes) {
    for (const auto& c : n.prototype->components()) {
      const ClassInfo& info = c->classInfo();
      Part part{&info, c.get(), {}};
      std::unique_ptr<Component> fresh;
      for (const FieldInfo& f : info.fields) {
        if (f.readOnly) continue;
        if (f.copy) {
          part.copies.push_back(&f);
          continue;
        }
        // A value that cannot be copied must still be the one a new component starts with.
        if (!fresh) fresh = info.create();
        if (f.write(static_cast<const Component*>(c.get())) != f.write(static_cast<const Component*>(fresh.get()))) {
          p.nodes.clear();
          return p;
        }
      }
      n.parts.push_back(std::move(part));
    }
  }
  p.copies = true;
  return p;
}

GameObject* SpawnCache::spawn(Scene& into, const Template& t, Vec3 position, GameObject* parent) {
  const Prepared& p = prepare(t);
  if (!p.copies) return nullptr;
  made_.assign(p.nodes.size(), nullptr);
  for (size_t i = 0; i < p.nodes.size(); ++i) {
    const Node& n = p.nodes[i];
    const GameObject& proto = *n.prototype;
    // What the builder does for an object of data: made unconstructed, placed, its components
    // added in order, then its children.
    GameObject* o = into.createObject(proto.name(), n.parent < 0 ? parent : made_[n.parent], false);
    made_[i] = o;
    o->setLayer(proto.layer());
    Transform& tr = o->transform();
    tr.setLocalPosition(proto.transform().localPosition());
    tr.setLocalEulerAngles(proto.transform().localEulerAngles());
    tr.setLocalScale(proto.transform().localScale());
    o->setActive(proto.activeSelf());
    if (proto.keepAwake()) o->setKeepAwake(true);
    for (const Part& part : n.parts) {
      Component& c = o->addComponent(*part.info);
      c.setEnabled(part.prototype->enabled());
      for (const FieldInfo* f : part.copies) f->copy(static_cast<Component*>(&c), part.prototype);
    }
  }
  GameObject* root = made_[0];
  root->transform().setPosition(position);
  into.finishConstruction(root);
  return root;
}

}  // namespace bh::loading
