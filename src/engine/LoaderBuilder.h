#pragma once
// The loader's inside, shared by the files that each read one kind of data:
//   LoaderPaths.cpp       asset paths and files: nothing outside the asset root
//   LoaderScene.cpp       scene files: objects, placement, components and their fields
//   LoaderTemplates.cpp   the template cache, template instances and their overrides, spawning
//   LoaderReferences.cpp  references between objects, resolved once a build is done
//   LoaderTiled.cpp       Tiled maps: tile layers and the objects they place
// Only those files include it; the game sees Loader.h.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/TiledMap.h"

namespace bh::loading {

struct TemplateEntry {
  Template t;
  std::string fullPath;
  std::string content;
  bool validated = false;
  // References that did not resolve inside the instance: they must name a unique object of the
  // scene that the template is instantiated into.
  struct External {
    std::string where;
    std::string ref;
  };
  std::vector<External> externals;
};

// Process-wide: templates are plain data, and Template pointers stored in component fields must
// outlive every scene. An entry is reused while its file's content is unchanged; a changed file
// gets a new entry (the old one stays valid for the objects that still point at it).
struct TemplateCache {
  std::vector<std::unique_ptr<TemplateEntry>> all;
  std::map<std::string, TemplateEntry*> current;  // by full file path
  // Checked entries by name (with their asset root), for spawning. A load that finds a file
  // changed drops the old entry here (it stays valid for the objects that point at it).
  std::unordered_map<std::string, std::vector<std::pair<std::string, TemplateEntry*>>> checkedByName;
};
TemplateCache& templateCache();

class Builder;

// One scene load, template check or run-time instantiation: the templates it uses and the
// ones still to be checked.
class Session {
 public:
  Session(Engine& engine, bool runtime) : engine_(engine), runtime_(runtime) {}
  Engine& engine() const { return engine_; }
  const std::string& root() const { return engine_.assets().root(); }

  // Null with `error` set when the template is missing or malformed.
  TemplateEntry* get(const std::string& name, std::string* error);
  // A template named by a field: checked before the load finishes.
  void noteReferenced(TemplateEntry* e) {
    if (used_.insert(e).second) usedOrder_.push_back(e);
    if (!e->validated) toValidate_.push_back(e);
  }
  void validatePending();
  const std::vector<TemplateEntry*>& used() const { return usedOrder_; }

 private:
  Engine& engine_;
  bool runtime_;
  std::map<std::string, TemplateEntry*> byName_;
  std::set<TemplateEntry*> used_;
  std::vector<TemplateEntry*> usedOrder_;
  std::deque<TemplateEntry*> toValidate_;
  std::unique_ptr<Scene> scratch_;
};

struct Scope {
  GameObject* root = nullptr;  // the template instance's root
  std::shared_ptr<Scope> outer;
  // Where the instance was placed ("scenes/a.json: object \"Hero\"") and from which template,
  // so that an error inside a template also names the scene line or map object that used it.
  std::string site, templateName;
};
using ScopePtr = std::shared_ptr<Scope>;

enum class Mode {
  Scene,     // a scene file (and its map): every error is a LoadError
  Validate,  // a template built into a scratch scene to find its errors once
  Runtime,   // Scene::instantiate: unresolvable references are logged, never thrown
};

struct PendingRef {
  std::string ref;
  std::function<std::string(GameObject*)> assign;
  ScopePtr scope;
  std::string where;
  const Component* component = nullptr;
  const FieldInfo* field = nullptr;
  int tiledId = -1;
};

inline std::string qt(const std::string& s) { return "\"" + s + "\""; }

class Builder final : public LoadContext {
 public:
  Builder(Session& session, Scene& scene, Mode mode) : session_(session), scene_(scene), mode_(mode) {}

  // ---- LoadContext
  void resolveObject(const std::string& ref, std::function<std::string(GameObject*)> assign) override {
    if (ref.empty() && tiledRef_ < 0) return;  // an empty name (Tiled's unset string) is no reference
    PendingRef p;
    p.ref = ref;
    p.assign = std::move(assign);
    p.scope = scope_;
    p.where = prefix();
    p.component = where_.componentPtr;
    p.field = where_.fieldInfo;
    p.tiledId = tiledRef_;
    ++pendingPerField_[{p.component, p.field}];
    pending_.push_back(std::move(p));
  }
  const Template* templ(const std::string& name) override {
    std::string err;
    TemplateEntry* e = session_.get(name, &err);
    if (!e) fail(err);
    session_.noteReferenced(e);
    return &e->t;
  }
  Sprite sprite(const std::string& id) override {
    // A sprite already loaded is a file the game has read: no path to check again (a level
    // names the same few sprites thousands of times).
    if (const SpriteAsset* a = session_.engine().assets().loaded(id)) return Sprite{a};
    std::string why;
    if (!normaliseAssetPath(id, nullptr, &why) || !normaliseAssetPath("sprites/" + id + ".png", nullptr, &why))
      fail("sprite " + qt(id) + ": " + why);
    std::string err;
    const SpriteAsset* a = session_.engine().assets().sprite(id, &err);
    if (!a) fail("sprite " + qt(id) + ": " + err);
    return Sprite{a};
  }
  AudioClip audioClip(const std::string& id) override {
    std::string why;
    if (!normaliseAssetPath(id, nullptr, &why)) fail("sound " + qt(id) + ": " + why);
    std::string err;
    const AudioClipAsset* a = session_.engine().assets().audioClip(id, &err);
    if (!a) fail("sound " + qt(id) + ": " + err);
    return AudioClip{a};
  }
  [[noreturn]] void fail(const std::string& message) override { throw LoadError(prefix() + message); }

  // ---- building
  void setFile(const std::string& display) {
    fileStorage_ = display;
    where_.file = &fileStorage_;
  }
  GameObject* buildObject(const Json& d, GameObject* parent, const std::string& parentPath,
                          const std::string& defaultName = "");
  GameObject* buildTemplateInstance(const Template& t, const std::string& fullPath, GameObject* parent);
  void buildMap(const std::string& mapPath, Vec2 origin);
  void resolveAll();
  // Asks every component built by this load whether its values make sense together.
  void checkAuthoring();
  // Scene loads: templates named by fields are checked, their outside references looked up in
  // this scene, then every new root is constructed (awake runs).
  void finishScene();
  const std::vector<GameObject*>& created() const { return created_; }
  bool hasPendingReferences() const { return !pending_.empty(); }
  std::vector<TemplateEntry::External> externals;

 private:
  // Where the build is, for messages. Only what changes per object is a string of its own; the
  // rest points at names that outlive the build step (spawning builds thousands of these).
  struct Where {
    const std::string* file = &kNoFile;      // the file as messages show it
    std::string object;                      // "object \"Canvas/Controls\"", "layer \"Ground\""
    const std::string* component = nullptr;  // the class being read
    std::string field;                       // a label ("property \"speed\"") or empty, then:
    const FieldInfo* fieldInfo = nullptr;    // the field being read, shown as field "name"
    const Component* componentPtr = nullptr;
  };
  static inline const std::string kNoFile;
  // Only what readField changes (it runs once per field: thousands of times in a load).
  struct RestoreField {
    Builder& b;
    const std::string* component;
    std::string field;
    const FieldInfo* fieldInfo;
    const Component* componentPtr;
    explicit RestoreField(Builder& b_)
        : b(b_), component(b_.where_.component), field(b_.where_.field), fieldInfo(b_.where_.fieldInfo),
          componentPtr(b_.where_.componentPtr) {}
    ~RestoreField() {
      b.where_.component = component;
      b.where_.field = std::move(field);
      b.where_.fieldInfo = fieldInfo;
      b.where_.componentPtr = componentPtr;
    }
  };
  struct Restore {
    Builder& b;
    Where saved;
    ScopePtr scope;
    int tiledRef;
    explicit Restore(Builder& b_) : b(b_), saved(b_.where_), scope(b_.scope_), tiledRef(b_.tiledRef_) {}
    ~Restore() {
      b.where_ = saved;
      b.scope_ = scope;
      b.tiledRef_ = tiledRef;
    }
  };

  std::string prefix() const {
    std::string p = *where_.file + ": ";
    if (!where_.object.empty()) p += where_.object + ": ";
    if (where_.component) p += "component " + *where_.component + ": ";
    if (!where_.field.empty()) p += where_.field + ": ";
    else if (where_.fieldInfo) p += "field " + qt(where_.fieldInfo->name) + ": ";
    return p;
  }

  GameObject* newObject(const std::string& name, GameObject* parent) {
    GameObject* o = scene_.createObject(name, parent, false);
    created_.push_back(o);
    return o;
  }
  // A component read from data, with where it was described (file, object and component) and
  // the scope it was read in, so that its authoring check, which comes once the whole file is
  // built and its references resolved, names both that and the scene line or map object that
  // placed its template.
  struct Described {
    const Component* component;
    std::string where;
    ScopePtr scope;
  };
  void checkKeys(const Json& d, std::initializer_list<const char*> allowed, const std::string& what);
  void applyPlacement(GameObject* o, const Json& d);
  void readComponents(GameObject* o, const Json& list);
  void readField(Component& c, const FieldInfo& f, const Json& value, const std::string& label);
  void applyOverride(GameObject* root, const std::string& key, const Json& value, const std::string& label,
                     const std::string& templateName);
  void buildTileLayer(const TiledMap& m, const TiledLayer& L, GameObject* mapRoot);
  void placeMapObject(const TiledMap& m, const TiledLayer& L, const TiledObject& obj, Vec2 origin, bool active);
  Json propertyValue(const TiledProperty& p, const FieldInfo& f);
  std::vector<GameObject*> findWithin(GameObject* root, const std::string& ref) const;
  std::vector<GameObject*> findSceneWide(const std::string& ref) const;

  Session& session_;
  Scene& scene_;
  Mode mode_;
  Where where_;
  ScopePtr scope_;
  int tiledRef_ = -1;
  std::vector<PendingRef> pending_;
  std::map<std::pair<const Component*, const FieldInfo*>, int> pendingPerField_;  // only to skip scans
  std::string fileStorage_;
  // Objects by name, made at the first scene-wide lookup of a resolution pass (a load resolves
  // thousands of references by name).
  mutable std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  mutable bool byNameValid_ = false;
  std::vector<GameObject*> created_;
  std::vector<const std::string*> templateStack_;  // files of the templates being expanded (cycle check)
  std::map<int, GameObject*> tiledObjects_;
  std::vector<Described> described_;
};

// [x, y] or [x, y, z]; a plain number for rotation means z and for scale a uniform scale.
Vec3 readVector(Builder& b, const Json& v, const char* key, Vec3 fallback, bool numberIsZ, bool numberIsUniform);
// " (template \"hero\", placed by scenes/a.json: object \"Hero\")": the outermost placement of
// the template instances around a reference; empty outside templates.
std::string placedBy(const Scope* s);
// Why a reference that `n` objects answer does not resolve.
std::string ambiguity(const std::string& ref, size_t n);

}  // namespace bh::loading
