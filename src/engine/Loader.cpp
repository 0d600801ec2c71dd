#include "engine/Loader.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/TiledMap.h"

namespace bh {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- paths and files

bool normaliseAssetPath(const std::string& path, std::string* normalised, std::string* why) {
  auto refuse = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (path.empty()) return refuse("empty path");
  if (path.find('\0') != std::string::npos) return refuse("the path holds a NUL character");
  if (path.find('\\') != std::string::npos) return refuse("write paths with '/', not '\\'");
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return refuse("absolute paths are not allowed; name a file inside the asset directory");
  fs::path n = p.lexically_normal();
  std::string s = n.generic_string();
  if (s.empty() || s == "." || s.back() == '/') return refuse("the path names a directory, not a file");
  if (*n.begin() == "..") return refuse("the path leaves the asset directory");
  if (normalised) *normalised = s;
  return true;
}

std::string assetDisplayPath(const std::string& assetRoot, const std::string& path) {
  return (fs::path(assetRoot) / path).lexically_normal().string();
}

// Reads a file under the asset root as text; throws LoadError naming the file.
std::string readAssetText(const std::string& assetRoot, const std::string& path) {
  std::string display = assetDisplayPath(assetRoot, path);
  std::error_code ec;
  fs::path full = fs::path(assetRoot) / path;
  if (!fs::exists(full, ec)) throw LoadError(display + ": missing file");
  if (!fs::is_regular_file(full, ec)) throw LoadError(display + ": not a regular file");
  std::ifstream in(full, std::ios::binary);
  if (!in) throw LoadError(display + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Json parseAssetJson(const std::string& text, const std::string& display) {
  try {
    return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {  // a syntax error, or a number too big for a double
    std::string msg = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
    if (auto at = msg.find("] "); at != std::string::npos) msg = msg.substr(at + 2);
    throw LoadError(display + ": malformed JSON: " + msg);
  }
}

Json readAssetJson(const std::string& assetRoot, const std::string& path) {
  return parseAssetJson(readAssetText(assetRoot, path), assetDisplayPath(assetRoot, path));
}

// ---------------------------------------------------------------- templates

namespace {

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
TemplateCache& templateCache() {
  static TemplateCache c;
  return c;
}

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

TemplateEntry* Session::get(const std::string& name, std::string* error) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  auto& cache = templateCache();
  // Spawning asks for templates that its scene's load checked: found by name, without touching
  // paths or the disk.
  if (runtime_)
    if (auto it = cache.checkedByName.find(name); it != cache.checkedByName.end())
      for (const auto& [root, entry] : it->second)
        if (root == this->root()) return byName_[name] = entry;
  std::string rel, why;
  if (!normaliseAssetPath(name, nullptr, &why) || !normaliseAssetPath("templates/" + name + ".json", &rel, &why)) {
    *error = "template \"" + name + "\": " + why;
    return nullptr;
  }
  std::string full = assetDisplayPath(root(), rel);
  auto cur = cache.current.find(full);
  // At run time templates come from the cache only: instantiating never touches the disk.
  if (runtime_ && cur != cache.current.end()) {
    if (cur->second->validated) cache.checkedByName[name].push_back({root(), cur->second});
    return byName_[name] = cur->second;
  }
  std::string text;
  try {
    text = readAssetText(root(), rel);
  } catch (const LoadError& e) {
    *error = "template \"" + name + "\": " + e.what();
    return nullptr;
  }
  if (cur != cache.current.end() && cur->second->content == text) return byName_[name] = cur->second;
  Json data;
  try {
    data = parseAssetJson(text, full);
  } catch (const LoadError& e) {
    *error = e.what();
    return nullptr;
  }
  if (!data.is_object()) {
    *error = full + ": a template must be one JSON object describing an object";
    return nullptr;
  }
  auto e = std::make_unique<TemplateEntry>();
  e->t.name = name;
  e->t.path = rel;
  e->t.file = full;
  e->t.data = std::move(data);
  e->fullPath = full;
  e->content = std::move(text);
  TemplateEntry* raw = e.get();
  cache.all.push_back(std::move(e));
  if (cur != cache.current.end())  // the file changed: spawning must not find the old entry by name
    for (auto& [n, entries] : cache.checkedByName)
      entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.second == cur->second; }),
                    entries.end());
  cache.current[full] = raw;
  return byName_[name] = raw;
}

// ---------------------------------------------------------------- the builder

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

std::string qt(const std::string& s) { return "\"" + s + "\""; }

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

void Builder::checkKeys(const Json& d, std::initializer_list<const char*> allowed, const std::string& what) {
  for (auto it = d.begin(); it != d.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      std::string all;
      for (const char* a : allowed) all += std::string(all.empty() ? "" : ", ") + a;
      fail("unknown key " + qt(it.key()) + " in " + what + " (allowed: " + all + ")");
    }
  }
}

// [x, y] or [x, y, z]; a plain number for rotation means z and for scale a uniform scale.
Vec3 readVector(Builder& b, const Json& v, const char* key, Vec3 fallback, bool numberIsZ, bool numberIsUniform) {
  auto num = [&](const Json& e) {
    if (!e.is_number()) b.fail(qt(key) + " must hold numbers, got " + v.dump());
    double d = e.get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) b.fail(qt(key) + " holds a number out of range: " + v.dump());
    return static_cast<float>(d);
  };
  if (v.is_number()) {
    float f = num(v);
    if (numberIsZ) return {0, 0, f};
    if (numberIsUniform) return {f, f, f};
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    b.fail(qt(key) + " must be [x, y] or [x, y, z], got " + v.dump());
  for (const auto& e : v) num(e);
  return {num(v[0]), num(v[1]), v.size() == 3 ? num(v[2]) : fallback.z};
}

void Builder::applyPlacement(GameObject* o, const Json& d) {
  if (auto it = d.find("layer"); it != d.end()) {
    if (!detail::fitsInt(*it) || it->get<int>() < 0 || it->get<int>() > 31)
      fail("\"layer\" must be an integer 0-31, got " + it->dump());
    o->setLayer(it->get<int>());
  }
  if (auto it = d.find("position"); it != d.end())
    o->transform().setLocalPosition(readVector(*this, *it, "position", o->transform().localPosition(), false, false));
  if (auto it = d.find("rotation"); it != d.end()) {
    if (it->is_array() && it->size() != 3) fail("\"rotation\" must be [x, y, z] in degrees, got " + it->dump());
    o->transform().setLocalEulerAngles(readVector(*this, *it, "rotation", {}, true, false));
  }
  if (auto it = d.find("scale"); it != d.end())
    o->transform().setLocalScale(readVector(*this, *it, "scale", {1, 1, 1}, false, true));
  if (auto it = d.find("active"); it != d.end()) {
    if (!it->is_boolean()) fail("\"active\" must be true or false, got " + it->dump());
    o->setActive(it->get<bool>());
  }
  if (auto it = d.find("keepAwake"); it != d.end()) {
    if (!it->is_boolean()) fail("\"keepAwake\" must be true or false, got " + it->dump());
    o->setKeepAwake(it->get<bool>());
  }
}

void Builder::readField(Component& c, const FieldInfo& f, const Json& value, const std::string& label) {
  RestoreField r(*this);
  where_.component = &c.classInfo().name;
  where_.field = label;
  where_.fieldInfo = &f;
  where_.componentPtr = &c;
  if (f.readOnly)
    fail("read-only: " + c.classInfo().name + " keeps this as run-time state, so scene files, templates and Tiled "
         "properties cannot set it (docs/components.md lists the fields that can be set)");
  // A value read again (an override) replaces the earlier one, references included: the earlier
  // reads' slots may no longer exist once a list is re-read.
  if (auto it = pendingPerField_.find({&c, &f}); it != pendingPerField_.end()) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const PendingRef& p) { return p.component == &c && p.field == &f; }),
                   pending_.end());
    pendingPerField_.erase(it);
  }
  try {
    f.read(static_cast<void*>(&c), value, *this);
  } catch (const Json::exception& e) {
    fail(e.what());
  }
}

void Builder::readComponents(GameObject* o, const Json& list) {
  if (!list.is_array()) fail("\"components\" must be a list, got " + list.dump());
  for (const auto& cd : list) {
    if (!cd.is_object()) fail("a component must be a JSON object with a \"type\", got " + cd.dump());
    auto t = cd.find("type");
    if (t == cd.end() || !t->is_string()) fail("a component needs a \"type\" naming its class");
    RestoreField r(*this);
    where_.component = &t->get_ref<const std::string&>();
    const ClassInfo* info = Registry::instance().find(*where_.component);
    if (!info) fail("unknown component type");
    Component& c = o->addComponent(*info);
    // Instances made during play were checked with their template.
    if (mode_ != Mode::Runtime) described_.push_back({&c, prefix(), scope_});
    for (auto it = cd.begin(); it != cd.end(); ++it) {
      if (it.key() == "type") continue;
      const FieldInfo* f = info->field(it.key());
      if (!f && it.key() == "enabled") {
        if (!it->is_boolean()) fail("\"enabled\" must be true or false, got " + it->dump());
        c.setEnabled(it->get<bool>());
        continue;
      }
      if (!f) {
        std::string all;
        for (const auto& fi : info->fields)
          if (!fi.readOnly) all += std::string(all.empty() ? "" : ", ") + fi.name;
        where_.field = "field " + qt(it.key());
        fail("unknown field (" + info->name + " has: " + (all.empty() ? "no fields" : all) + ")");
      }
      readField(c, *f, it.value(), "");
    }
  }
}

// Keys: "Class.field", "Child/Path/Class.field", or (Tiled properties only) a plain "field" that
// exactly one component of the root has.
void Builder::applyOverride(GameObject* root, const std::string& key, const Json& value, const std::string& label,
                            const std::string& templateName) {
  Restore r(*this);
  where_.field = label;
  GameObject* target = root;
  std::string rest = key;
  if (auto slash = key.rfind('/'); slash != std::string::npos) {
    std::string path = key.substr(0, slash);
    rest = key.substr(slash + 1);
    Transform* t = root->transform().find(path);
    if (!t) fail("template " + qt(templateName) + " has no child " + qt(path));
    target = &t->gameObject();
  }
  Component* comp = nullptr;
  const FieldInfo* field = nullptr;
  auto dot = rest.find('.');
  if (dot != std::string::npos) {
    std::string cls = rest.substr(0, dot), name = rest.substr(dot + 1);
    std::vector<Component*> matches;
    for (const auto& c : target->components())
      if (c->classInfo().name == cls) matches.push_back(c.get());
    if (matches.empty()) fail("template " + qt(templateName) + " has no " + cls + " component on " + qt(target->name()));
    if (matches.size() > 1)
      fail("ambiguous: " + qt(target->name()) + " has " + std::to_string(matches.size()) + " " + cls + " components");
    comp = matches[0];
    field = comp->classInfo().field(name);
    if (!field) fail(cls + " has no field " + qt(name));
  } else {
    // A plain name means the authored field of that name; run-time state of the same name is
    // matched only when nothing else is, to report it as read-only.
    std::vector<std::pair<Component*, const FieldInfo*>> matches;
    for (bool readOnly : {false, true}) {
      for (const auto& c : target->components())
        if (const FieldInfo* f = c->classInfo().field(rest); f && f->readOnly == readOnly) matches.push_back({c.get(), f});
      if (!matches.empty()) break;
    }
    if (matches.empty())
      fail("no component of template " + qt(templateName) + " has a field " + qt(rest) +
           " (name it as \"ClassName.field\")");
    if (matches.size() > 1) {
      std::string all;
      for (auto& [c, f] : matches) all += std::string(all.empty() ? "" : " and ") + c->classInfo().name;
      fail("ambiguous: " + all + " both have a field " + qt(rest) + " (name it as \"ClassName.field\")");
    }
    comp = matches[0].first;
    field = matches[0].second;
  }
  readField(*comp, *field, value, label);
}

GameObject* Builder::buildTemplateInstance(const Template& t, const std::string& fullPath, GameObject* parent) {
  Restore r(*this);
  for (const std::string* f : templateStack_)
    if (*f == fullPath) fail("template " + qt(t.name) + " contains itself");
  auto scope = std::make_shared<Scope>();
  scope->outer = scope_;
  if (!where_.file->empty()) {
    scope->site = prefix();
    scope->site.resize(scope->site.size() - 2);  // without the trailing ": "
    scope->templateName = t.name;
  }
  scope_ = scope;
  templateStack_.push_back(&fullPath);
  where_ = Where{};
  where_.file = &fullPath;
  GameObject* o = nullptr;
  try {
    o = buildObject(t.data, parent, "", t.name.substr(t.name.rfind('/') + 1));
  } catch (...) {
    templateStack_.pop_back();
    throw;
  }
  templateStack_.pop_back();
  scope->root = o;
  return o;
}

GameObject* Builder::buildObject(const Json& d, GameObject* parent, const std::string& parentPath,
                                 const std::string& defaultName) {
  Restore r(*this);
  where_.component = nullptr;
  where_.field.clear();
  where_.fieldInfo = nullptr;
  where_.componentPtr = nullptr;
  if (!d.is_object()) {
    where_.object = parentPath.empty() ? "" : "object " + qt(parentPath);
    fail("an object must be a JSON object, got " + d.dump());
  }
  std::string name = defaultName;
  if (auto it = d.find("name"); it != d.end()) {
    if (!it->is_string()) fail("\"name\" must be a string, got " + it->dump());
    name = it->get<std::string>();
  }
  std::string path = (parentPath.empty() ? "" : parentPath + "/") + (name.empty() ? "(unnamed)" : name);
  where_.object = "object " + qt(path);
  if (mode_ != Mode::Runtime)  // a spawned template was checked when its scene loaded
    checkKeys(d, {"name", "layer", "active", "keepAwake", "position", "rotation", "scale", "components", "children",
                  "template", "overrides"},
              "an object");

  GameObject* o = nullptr;
  if (auto t = d.find("template"); t != d.end()) {
    if (!t->is_string()) fail("\"template\" must be a template name, got " + t->dump());
    std::string err;
    TemplateEntry* e = session_.get(t->get<std::string>(), &err);
    if (!e) fail(err);
    if (name.empty()) {
      // Unnamed, the instance keeps its template root's name: messages name it by that.
      auto n = e->t.data.find("name");
      path = (parentPath.empty() ? "" : parentPath + "/") +
             (n != e->t.data.end() && n->is_string() ? n->get<std::string>() : fs::path(e->t.name).filename().string());
      where_.object = "object " + qt(path);
    }
    o = buildTemplateInstance(e->t, e->fullPath, parent);
    // The instance's own scope, so that overrides and added children resolve inside it first.
    auto inner = std::make_shared<Scope>();
    inner->root = o;
    inner->outer = scope_;
    scope_ = inner;
    if (!name.empty()) o->setName(name);
    if (auto ov = d.find("overrides"); ov != d.end()) {
      if (!ov->is_object()) fail("\"overrides\" must be an object, got " + ov->dump());
      for (auto it = ov->begin(); it != ov->end(); ++it) {
        if (it.key().find('.') == std::string::npos && it->is_object()) {
          for (auto f = it->begin(); f != it->end(); ++f)
            applyOverride(o, it.key() + "." + f.key(), f.value(), "override " + qt(it.key() + "." + f.key()), e->t.name);
        } else if (it.key().find('.') == std::string::npos) {
          Restore r2(*this);
          where_.field = "override " + qt(it.key());
          fail("an override key is \"ClassName.field\", or \"ClassName\" with an object of fields");
        } else {
          applyOverride(o, it.key(), it.value(), "override " + qt(it.key()), e->t.name);
        }
      }
    }
  } else {
    if (d.contains("overrides")) fail("\"overrides\" needs a \"template\" to override");
    o = newObject(name.empty() ? "Object" : name, parent);
  }
  applyPlacement(o, d);
  if (auto c = d.find("components"); c != d.end()) readComponents(o, *c);
  if (auto ch = d.find("children"); ch != d.end()) {
    if (!ch->is_array()) fail("\"children\" must be a list, got " + ch->dump());
    for (const auto& child : *ch) buildObject(child, o, path);
  }
  return o;
}

// ---- references

void collectMatches(GameObject* from, const std::vector<std::string>& segs, size_t i, std::vector<GameObject*>& out) {
  for (Transform* t : from->transform().children()) {
    GameObject& c = t->gameObject();
    if (c.isDestroyed() || c.name() != segs[i]) continue;
    if (i + 1 == segs.size()) out.push_back(&c);
    else collectMatches(&c, segs, i + 1, out);
  }
}

std::vector<std::string> splitPath(const std::string& ref) {
  std::vector<std::string> segs;
  size_t start = 0;
  for (;;) {
    auto slash = ref.find('/', start);
    segs.push_back(ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segs;
}

void collectNamed(GameObject* o, const std::string& name, std::vector<GameObject*>& out) {
  if (o->isDestroyed()) return;
  if (o->name() == name) out.push_back(o);
  for (Transform* t : o->transform().children()) collectNamed(&t->gameObject(), name, out);
}

std::vector<GameObject*> Builder::findWithin(GameObject* root, const std::string& ref) const {
  std::vector<GameObject*> out;
  if (ref.find('/') != std::string::npos) collectMatches(root, splitPath(ref), 0, out);
  else collectNamed(root, ref, out);
  return out;
}

std::vector<GameObject*> Builder::findSceneWide(const std::string& ref) const {
  if (!byNameValid_) {
    byName_.clear();
    for (GameObject* o : scene_.objects())
      if (!o->isDestroyed()) byName_[o->name()].push_back(o);
    byNameValid_ = true;
  }
  std::vector<GameObject*> out;
  bool isPath = ref.find('/') != std::string::npos;
  auto segs = isPath ? splitPath(ref) : std::vector<std::string>{};
  auto it = byName_.find(isPath ? segs[0] : ref);
  if (it == byName_.end()) return out;
  for (GameObject* o : it->second) {  // in creation order, as the scene lists them
    if (!isPath) {
      out.push_back(o);
    } else if (!o->transform().parent()) {
      if (segs.size() == 1) out.push_back(o);
      else collectMatches(o, segs, 1, out);
    }
  }
  return out;
}

// " (template \"hero\", placed by scenes/a.json: object \"Hero\")": the outermost placement of
// the template instances around a reference; empty outside templates.
std::string placedBy(const Scope* s) {
  const Scope* outermost = nullptr;
  for (; s; s = s->outer.get())
    if (!s->templateName.empty()) outermost = s;
  if (!outermost) return "";
  return " (template " + qt(outermost->templateName) + ", placed by " + outermost->site + ")";
}

std::string ambiguity(const std::string& ref, size_t n) {
  return "reference " + qt(ref) + " is ambiguous: " + std::to_string(n) +
         " objects have that name (use a unique name or a path such as \"Parent/Child\")";
}

void Builder::resolveAll() {
  auto pending = std::move(pending_);
  pending_.clear();
  pendingPerField_.clear();
  byNameValid_ = false;  // objects were made since the last pass
  for (auto& p : pending) {
    std::string err;
    GameObject* target = nullptr;
    if (p.tiledId >= 0) {
      auto it = tiledObjects_.find(p.tiledId);
      if (it == tiledObjects_.end())
        err = "map object " + std::to_string(p.tiledId) + " places no object (no such id, or it has no class)";
      else target = it->second;
    } else {
      bool decided = false;
      for (Scope* s = p.scope.get(); s && !decided; s = s->outer.get()) {
        if (!s->root) continue;
        auto found = findWithin(s->root, p.ref);
        if (found.size() == 1) target = found[0];
        if (found.size() > 1) err = ambiguity(p.ref, found.size());
        decided = !found.empty();
      }
      if (!decided) {
        if (mode_ == Mode::Validate) {
          externals.push_back({p.where, p.ref});
          continue;
        }
        auto found = findSceneWide(p.ref);
        if (found.size() == 1) target = found[0];
        else if (found.empty()) err = "no object named " + qt(p.ref);
        else err = ambiguity(p.ref, found.size());
      }
    }
    if (target) {
      std::string m = p.assign(target);
      if (!m.empty()) err = "reference " + qt(p.ref) + ": " + m;
    }
    if (err.empty()) continue;
    err += placedBy(p.scope.get());
    if (mode_ == Mode::Runtime) {
      session_.engine().log().engine(p.where + err);
      continue;
    }
    throw LoadError(p.where + err);
  }
}

void Session::validatePending() {
  while (!toValidate_.empty()) {
    TemplateEntry* e = toValidate_.front();
    toValidate_.pop_front();
    if (e->validated) continue;
    // Built once into a scratch scene that is never started: every error the template can
    // produce shows up now, so instantiating it later cannot fail.
    if (!scratch_) scratch_ = std::make_unique<Scene>(engine_, "template check");
    Builder b(*this, *scratch_, Mode::Validate);
    b.buildTemplateInstance(e->t, e->fullPath, nullptr);
    b.resolveAll();
    b.checkAuthoring();
    e->externals = std::move(b.externals);
    e->validated = true;
  }
}

void Builder::checkAuthoring() {
  for (const Described& d : described_) {
    AuthoringCheck check(mode_ != Mode::Validate);
    d.component->checkAuthoring(check);
    if (!check.failed()) continue;
    throw LoadError(d.where + "field " + qt(check.field()) + ": " + check.what() + placedBy(d.scope.get()));
  }
}

void Builder::finishScene() {
  resolveAll();
  session_.validatePending();
  for (TemplateEntry* e : session_.used()) {
    for (const auto& x : e->externals) {
      auto found = findSceneWide(x.ref);
      if (found.size() == 1) continue;
      throw LoadError(x.where + (found.empty() ? "no object named " + qt(x.ref) : ambiguity(x.ref, found.size())) +
                      " in scene " + qt(scene_.name()) + ", which instantiates template " + qt(e->t.name));
    }
  }
  checkAuthoring();
  for (GameObject* o : created_)
    if (!o->transform().parent()) scene_.finishConstruction(o);
}

// ---- Tiled maps

bool boolProperty(Builder& b, const TiledProperties& props, const char* name, bool fallback) {
  const TiledProperty* p = findProperty(props, name);
  if (!p) return fallback;
  if (!p->value.is_boolean()) b.fail("property " + qt(name) + " must be a bool, got " + p->value.dump());
  return p->value.get<bool>();
}

int intProperty(Builder& b, const TiledProperties& props, const char* name, int fallback) {
  const TiledProperty* p = findProperty(props, name);
  if (!p) return fallback;
  if (!detail::fitsInt(p->value)) b.fail("property " + qt(name) + " must be an int, got " + p->value.dump());
  return p->value.get<int>();
}

void Builder::buildMap(const std::string& mapPath, Vec2 origin) {
  TiledMap m = loadTiledMap(session_.root(), mapPath);
  Restore r(*this);
  where_ = Where{};
  where_.file = &m.displayPath;
  GameObject* mapRoot = newObject("Map", nullptr);
  mapRoot->transform().setLocalPosition({origin.x, origin.y, 0});
  for (const auto& L : m.layers) {
    Restore rl(*this);
    where_.object = "layer " + qt(L.name);
    if (L.kind == TiledLayer::Kind::Tiles) {
      buildTileLayer(m, L, mapRoot);
    } else {
      bool active = boolProperty(*this, L.properties, "active", true);
      for (const auto& obj : L.objects) placeMapObject(m, L, obj, origin, active);
    }
  }
}

void Builder::buildTileLayer(const TiledMap& m, const TiledLayer& L, GameObject* mapRoot) {
  const bool collide = boolProperty(*this, L.properties, "collide", true);
  const bool trigger = boolProperty(*this, L.properties, "trigger", false);
  const int physicsLayer = intProperty(*this, L.properties, "physicsLayer", 8);
  const int sortingOrder = intProperty(*this, L.properties, "sortingOrder", 0);
  if (physicsLayer < 0 || physicsLayer > 31) fail("property \"physicsLayer\" must be 0-31, got " + std::to_string(physicsLayer));

  // Every used gid must belong to a tileset.
  for (int row = 0; row < L.height; ++row)
    for (int col = 0; col < L.width; ++col) {
      uint32_t gid = L.gids[static_cast<size_t>(row) * L.width + col];
      const TiledTileset* ts = m.tilesetFor(gid);
      if ((gid & kTiledGidMask) && (!ts || (ts->tileCount > 0 && int(gid & kTiledGidMask) - ts->firstGid >= ts->tileCount)))
        fail("the tile at column " + std::to_string(col) + ", row " + std::to_string(row) + " has gid " +
             std::to_string(gid & kTiledGidMask) + ", which no tileset holds");
    }

  GameObject* lo = newObject(L.name.empty() ? "Tiles" : L.name, mapRoot);
  lo->setLayer(physicsLayer);
  lo->transform().setLocalPosition({float(L.offsetX / m.tileWidth), float(-L.offsetY / m.tileHeight), 0});

  if (collide) {
    std::vector<bool> solid(L.gids.size());
    for (size_t i = 0; i < L.gids.size(); ++i) solid[i] = (L.gids[i] & kTiledGidMask) != 0 && !m.isDecor(L.gids[i]);
    auto rects = mergeTileRects(solid, L.width, L.height);
    const ClassInfo* box = Registry::instance().find("BoxCollider2D");
    if (!rects.empty() && !box) fail("BoxCollider2D is not a registered component, so the tiles cannot collide");
    for (const auto& rc : rects) {
      Component& c = lo->addComponent(*box);
      Restore rr(*this);
      where_.field = "tiles at column " + std::to_string(rc.x) + ", row " + std::to_string(rc.y);
      readField(c, *box->field("offset"), Json::array({rc.x + rc.w / 2.0, -(rc.y + rc.h / 2.0)}), where_.field);
      readField(c, *box->field("size"), Json::array({rc.w, rc.h}), where_.field);
      if (trigger) readField(c, *box->field("isTrigger"), true, where_.field);
    }
  }

  // Drawing belongs to the renderer; without it (a build without rendering) the map still plays.
  const ClassInfo* tr = Registry::instance().find("TilemapRenderer");
  if (!tr || !L.visible) return;
  // One renderer per tileset the layer uses, each holding only its own tiles.
  std::vector<const TiledTileset*> used;
  for (uint32_t g : L.gids)
    if (const TiledTileset* ts = m.tilesetFor(g); ts && std::find(used.begin(), used.end(), ts) == used.end())
      used.push_back(ts);
  for (const TiledTileset* ts : used) {
    if (ts->image.empty()) fail("tileset " + qt(ts->name) + " has no single image, which a tile layer needs");
    Component& c = lo->addComponent(*tr);
    // The cells go in directly: a layer holds tens of thousands, too many for a trip through JSON.
    if (auto* r = dynamic_cast<TilemapRenderer*>(&c)) {
      r->gids.resize(L.gids.size());
      for (size_t i = 0; i < L.gids.size(); ++i)
        r->gids[i] = m.tilesetFor(L.gids[i]) == ts ? static_cast<int32_t>(L.gids[i]) : 0;
    }
    const std::pair<const char*, Json> values[] = {
        {"width", L.width},           {"height", L.height},
        {"tileset", ts->image},   {"tileWidth", ts->tileWidth}, {"tileHeight", ts->tileHeight},
        {"columns", ts->columns}, {"firstGid", ts->firstGid},   {"tileCount", ts->tileCount},
        {"margin", ts->margin},   {"spacing", ts->spacing},     {"sortingOrder", sortingOrder},
    };
    for (const auto& [name, value] : values)
      if (const FieldInfo* f = tr->field(name)) readField(c, *f, value, "");
  }
}

Json Builder::propertyValue(const TiledProperty& p, const FieldInfo& f) {
  const Json& v = p.value;
  if (p.type == "color") {
    std::string s = v.is_string() ? v.get<std::string>() : "";
    unsigned a = 255, r = 0, g = 0, b = 0;
    bool ok = (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &a, &r, &g, &b) == 4) ||
              (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3);
    if (!ok) fail("expected a colour \"#aarrggbb\", got " + v.dump());
    return Json::array({r / 255.0, g / 255.0, b / 255.0, a / 255.0});
  }
  if (p.type == "object") {
    if (!detail::fitsInt(v) || v.get<int>() < 0) fail("expected an object id, got " + v.dump());
    if (v.get<int>() == 0) return nullptr;
    tiledRef_ = v.get<int>();
    return "map object " + std::to_string(tiledRef_);
  }
  if (v.is_string() && f.typeName != std::string("string")) {
    std::string s = v.get<std::string>();
    auto b = s.find_first_not_of(" \t\r\n");
    if (b != std::string::npos && (s[b] == '[' || s[b] == '{')) {
      try {
        return Json::parse(s);
      } catch (const Json::exception& e) {
        fail("the value looks like JSON but is not: " + std::string(e.what()));
      }
    }
  }
  return v;
}

void Builder::placeMapObject(const TiledMap& m, const TiledLayer& L, const TiledObject& obj, Vec2 origin, bool active) {
  if (obj.cls.empty()) return;
  Restore r(*this);
  where_.object = "object " + std::to_string(obj.id) + (obj.name.empty() ? "" : " " + qt(obj.name));
  std::string err;
  TemplateEntry* e = session_.get(obj.cls, &err);
  if (!e) fail(err);
  if (tiledObjects_.count(obj.id)) fail("two map objects have id " + std::to_string(obj.id));
  GameObject* o = buildTemplateInstance(e->t, e->fullPath, nullptr);
  auto inner = std::make_shared<Scope>();
  inner->root = o;
  scope_ = inner;
  if (!obj.name.empty()) o->setName(obj.name);
  o->setMapObjectId(obj.id);

  // Tiled turns an object clockwise about its (x, y): the top-left corner of a rectangle, the
  // bottom-left corner of a tile object.
  double cx = 0, cy = 0;
  if (!obj.point) {
    cx = obj.width / 2;
    cy = obj.gid ? -obj.height / 2 : obj.height / 2;
  }
  double th = obj.rotation * 3.14159265358979323846 / 180.0;
  double px = obj.x + L.offsetX + cx * std::cos(th) - cy * std::sin(th);
  double py = obj.y + L.offsetY + cx * std::sin(th) + cy * std::cos(th);
  Vec3 pos = o->transform().localPosition();
  o->transform().setLocalPosition(
      {origin.x + float(px / m.tileWidth), origin.y - float(py / m.tileHeight), pos.z});
  if (obj.rotation != 0) {
    Vec3 euler = o->transform().localEulerAngles();
    o->transform().setLocalEulerAngles({euler.x, euler.y, euler.z - float(obj.rotation)});
  }
  if (!active) o->setActive(false);

  if (!obj.point && !obj.ellipse && !obj.gid && obj.width > 0 && obj.height > 0) {
    for (const auto& c : o->components()) {
      if (c->classInfo().name != "BoxCollider2D") continue;
      if (const FieldInfo* f = c->classInfo().field("size"))
        readField(*c, *f, Json::array({obj.width / m.tileWidth, obj.height / m.tileHeight}), "rectangle size");
      break;
    }
  }

  for (const auto& p : obj.properties) {
    Restore rp(*this);
    std::string label = "property " + qt(p.name);
    where_.field = label;
    if (p.name == "keepAwake") {  // the object's own switch, as in a template (docs/data-formats.md)
      if (!p.value.is_boolean()) fail("must be a bool, got " + p.value.dump());
      o->setKeepAwake(p.value.get<bool>());
      continue;
    }
    // Found first so that the value can be converted for the field's type.
    GameObject* target = o;
    std::string rest = p.name;
    if (auto slash = p.name.rfind('/'); slash != std::string::npos) {
      Transform* t = o->transform().find(p.name.substr(0, slash));
      target = t ? &t->gameObject() : o;
      rest = p.name.substr(slash + 1);
    }
    const FieldInfo* f = nullptr;
    auto dot = rest.find('.');
    for (const auto& c : target->components()) {
      if (dot != std::string::npos && c->classInfo().name != rest.substr(0, dot)) continue;
      if (const FieldInfo* fi = c->classInfo().field(dot == std::string::npos ? rest : rest.substr(dot + 1))) {
        f = fi;
        break;
      }
    }
    Json value = f ? propertyValue(p, *f) : p.value;
    applyOverride(o, p.name, value, label, obj.cls);
  }
  tiledObjects_[obj.id] = o;
}

}  // namespace

// ---------------------------------------------------------------- entry points

std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::string& path, int buildIndex, std::string* error) {
  const std::string& root = engine.assets().root();
  std::string rel = path;
  try {
    fs::path p(path);
    // The scene file itself is named by whoever runs the game (the command line, a test), so
    // it may lie anywhere; everything it refers to must still lie inside the asset root.
    bool outside = false;
    std::error_code ec;
    if (p.is_absolute()) {
      fs::path inside = p.lexically_normal().lexically_relative(fs::path(root).lexically_normal());
      if (inside.empty() || *inside.begin() == "..") outside = true;
      else rel = inside.generic_string();
    } else if (fs::exists(p, ec)) {
      // Relative to the working directory, unless it names a file inside the asset root.
      std::string inside, why;
      outside = !normaliseAssetPath(rel, &inside, &why) || !fs::exists(fs::path(root) / inside, ec);
    }
    std::string display;
    Json j;
    if (outside) {
      fs::path full = fs::absolute(p, ec).lexically_normal();
      display = path;
      j = parseAssetJson(readAssetText(full.parent_path().string(), full.filename().string()), display);
      rel = full.filename().string();
    } else {
      std::string why;
      if (!normaliseAssetPath(rel, &rel, &why)) throw LoadError("scene " + qt(path) + ": " + why);
      display = assetDisplayPath(root, rel);
      j = readAssetJson(root, rel);
    }
    if (!j.is_object()) throw LoadError(display + ": a scene file must be a JSON object");

    std::string name = fs::path(rel).stem().string();
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) throw LoadError(display + ": \"name\" must be a string, got " + it->dump());
      name = it->get<std::string>();
    }
    auto scene = std::make_unique<Scene>(engine, name, buildIndex);
    Session session(engine, false);
    Builder b(session, *scene, Mode::Scene);
    b.setFile(display);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "name" && it.key() != "map" && it.key() != "physics" && it.key() != "objects")
        b.fail("unknown key " + qt(it.key()) + " (a scene file has: name, map, physics, objects)");

    if (auto ph = j.find("physics"); ph != j.end()) {
      if (!ph->is_object()) b.fail("\"physics\" must be an object");
      for (auto it = ph->begin(); it != ph->end(); ++it) {
        if (it.key() == "ignore") {
          if (!it->is_array()) b.fail("physics \"ignore\" must be a list of layer pairs [a, b]");
          for (const auto& pair : *it) {
            auto isLayer = [](const Json& v) { return detail::fitsInt(v) && v.get<int>() >= 0 && v.get<int>() <= 31; };
            if (!pair.is_array() || pair.size() != 2 || !isLayer(pair[0]) || !isLayer(pair[1]))
              b.fail("physics \"ignore\": expected a pair of layers 0-31 [a, b], got " + pair.dump());
            scene->physics().ignoreLayerCollision(pair[0].get<int>(), pair[1].get<int>(), true);
          }
        } else if (it.key() == "gravity") {
          if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            b.fail("physics \"gravity\" must be [x, y], got " + it->dump());
          scene->physics().setGravity({detail::number((*it)[0], b), detail::number((*it)[1], b)});
        } else {
          b.fail("unknown key " + qt(it.key()) + " in \"physics\" (allowed: ignore, gravity)");
        }
      }
    }
    if (auto mp = j.find("map"); mp != j.end()) {
      if (!mp->is_object() || !mp->contains("file") || !(*mp)["file"].is_string())
        b.fail("\"map\" must be {\"file\": \"maps/....tmj\", \"origin\": [x, y]}");
      Vec2 origin;
      for (auto it = mp->begin(); it != mp->end(); ++it) {
        if (it.key() == "file") continue;
        if (it.key() != "origin") b.fail("unknown key " + qt(it.key()) + " in \"map\" (allowed: file, origin)");
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
          b.fail("map \"origin\" must be [x, y], got " + it->dump());
        origin = {detail::number((*it)[0], b), detail::number((*it)[1], b)};
      }
      std::string mapFile = (*mp)["file"].get<std::string>();
      std::string why;
      if (!normaliseAssetPath(mapFile, nullptr, &why)) b.fail("map " + qt(mapFile) + ": " + why);
      b.buildMap(mapFile, origin);
    }
    if (auto objs = j.find("objects"); objs != j.end()) {
      if (!objs->is_array()) b.fail("\"objects\" must be a list");
      for (const auto& o : *objs) b.buildObject(o, nullptr, "");
    }
    b.finishScene();
    return scene;
  } catch (const LoadError& e) {
    if (error) *error = e.what();
  } catch (const std::exception& e) {
    if (error) *error = assetDisplayPath(root, rel) + ": " + e.what();
  }
  return nullptr;
}

bool loadMap(Engine& engine, Scene& scene, const std::string& mapPath, Vec2 origin, std::string* error) {
  try {
    Session session(engine, false);
    Builder b(session, scene, Mode::Scene);
    b.setFile(assetDisplayPath(engine.assets().root(), mapPath));
    b.buildMap(mapPath, origin);
    b.finishScene();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

const Template* loadTemplate(Engine& engine, const std::string& name, std::string* error) {
  try {
    Session session(engine, false);
    std::string err;
    TemplateEntry* e = session.get(name, &err);
    if (!e) throw LoadError(err);
    session.noteReferenced(e);
    session.validatePending();
    return &e->t;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

GameObject* Scene::instantiate(const Template& t, Vec3 position, GameObject* parent) {
  Session session(engine(), true);
  Builder b(session, *this, Mode::Runtime);
  GameObject* root = nullptr;
  try {
    std::string file = !t.file.empty() ? t.file
                       : assetDisplayPath(engine().assets().root(), t.path.empty() ? "templates/" + t.name + ".json" : t.path);
    root = b.buildTemplateInstance(t, file, parent);
    root->transform().setPosition(position);
    b.resolveAll();
  } catch (const std::exception& ex) {
    // Templates are checked when the scene loads, so this is a template made by hand.
    engine().log().engine(std::string("cannot instantiate template \"") + t.name + "\": " + ex.what());
    for (GameObject* o : b.created()) destroy(o);
    return nullptr;
  }
  finishConstruction(root);
  return root;
}

GameObject* Component::instantiate(const Template* t, Vec3 position) const {
  if (!t) {
    log().engine("instantiate: no template given (object \"" + gameObject().name() + "\")");
    return nullptr;
  }
  return scene().instantiate(*t, position);
}

}  // namespace bh
