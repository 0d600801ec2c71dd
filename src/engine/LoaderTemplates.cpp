// Templates: the process-wide cache of template files, their check in a scratch scene, the
// instances scene data places with their overrides, and spawning at run time.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/LoaderBuilder.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SpawnCache.h"

namespace bh {

namespace loading {

TemplateCache& templateCache() {
  static TemplateCache c;
  return c;
}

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

}  // namespace loading

using namespace loading;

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
  if (!spawnCache_) spawnCache_ = std::make_shared<SpawnCache>(engine());
  if (GameObject* o = static_cast<SpawnCache*>(spawnCache_.get())->spawn(*this, t, position, parent)) return o;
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
