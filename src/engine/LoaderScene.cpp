// Scene files: the objects a scene or template lists, their placement, components and fields,
// and the checks once a whole file is built; loadSceneFile and loadMap's shared finish.
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/GameObject.h"
#include "engine/LoaderBuilder.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

namespace fs = std::filesystem;

namespace loading {

// Stops at the first key that is not in the allowed list and names the whole list in the message,
// so a misspelt key is reported instead of being silently ignored.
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
    // The range is tested as a double, before narrowing to float, where an oversized value would
    // be undefined behaviour: 1e39 is refused because a float ends near 3.4e38. The negated
    // comparison also refuses a NaN.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) b.fail(qt(key) + " holds a number out of range: " + v.dump());
    return static_cast<float>(d);
  };
  // A plain number is taken only if one of the two flags allows it; otherwise it drops through to
  // the array check and is refused there. So 90 as a rotation gives (0, 0, 90), 2 as a scale gives
  // (2, 2, 2), and 5 as a position is an error.
  if (v.is_number()) {
    float f = num(v);
    if (numberIsZ) return {0, 0, f};
    if (numberIsUniform) return {f, f, f};
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    b.fail(qt(key) + " must be [x, y] or [x, y, z], got " + v.dump());
  for (const auto& e : v) num(e);
  // Two numbers leave z to the fallback: the position [3, 4] on an object at z 5 gives (3, 4, 5).
  return {num(v[0]), num(v[1]), v.size() == 3 ? num(v[2]) : fallback.z};
}

// Touches only what the JSON names. On a template instance, the keys left out therefore keep the
// values that the template gave the object.
void Builder::applyPlacement(GameObject* o, const Json& d) {
  if (auto it = d.find("layer"); it != d.end()) {
    // fitsInt has to come first, because the get<int>() calls after it rely on the value being an
    // integer in range.
    if (!detail::fitsInt(*it) || it->get<int>() < 0 || it->get<int>() > 31)
      fail("\"layer\" must be an integer 0-31, got " + it->dump());
    o->setLayer(it->get<int>());
  }
  if (auto it = d.find("position"); it != d.end())
    o->transform().setLocalPosition(readVector(*this, *it, "position", o->transform().localPosition(), false, false));
  if (auto it = d.find("rotation"); it != d.end()) {
    // readVector would accept two numbers and fill z with 0, so the stricter rule for rotation is
    // applied before calling it. A plain number still passes, as the angle about z.
    if (it->is_array() && it->size() != 3) fail("\"rotation\" must be [x, y, z] in degrees, got " + it->dump());
    o->transform().setLocalEulerAngles(readVector(*this, *it, "rotation", {}, true, false));
  }
  // The fallback here is 1, not the current scale: [2, 2] on an instance whose template has z
  // scale 3 sets z back to 1.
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

// Reads one JSON value into one field through the field's own reader, which gets the builder as
// well. The location in where_ is filled in first so that a failure inside the reader can be
// reported against this component and field, and the read-only test comes before anything is
// changed.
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
    // pendingPerField_ is asked first so that the full scan of pending_ happens only for a field
    // that has already recorded a reference.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const PendingRef& p) { return p.component == &c && p.field == &f; }),
                   pending_.end());
    pendingPerField_.erase(it);
  }
  // A value of the wrong JSON type surfaces as the library's exception; passing its text to fail
  // adds the place in the file.
  try {
    f.read(static_cast<void*>(&c), value, *this);
  } catch (const Json::exception& e) {
    fail(e.what());
  }
}

// Each list entry adds a new component to the object and then fills its fields in the order the
// JSON yields them. On a template instance this adds to the components the template made; changing
// those is the job of "overrides".
void Builder::readComponents(GameObject* o, const Json& list) {
  if (!list.is_array()) fail("\"components\" must be a list, got " + list.dump());
  for (const auto& cd : list) {
    if (!cd.is_object()) fail("a component must be a JSON object with a \"type\", got " + cd.dump());
    auto t = cd.find("type");
    if (t == cd.end() || !t->is_string()) fail("a component needs a \"type\" naming its class");
    RestoreField r(*this);
    // Set before the registry lookup, so that the "unknown component type" failure can name the
    // type. It points into the JSON document rather than at a copy, and the RestoreField above
    // limits it to this entry.
    where_.component = &t->get_ref<const std::string&>();
    const ClassInfo* info = Registry::instance().find(*where_.component);
    if (!info) fail("unknown component type");
    Component& c = o->addComponent(*info);
    // Instances made during play were checked with their template.
    if (mode_ != Mode::Runtime) described_.push_back({&c, prefix(), scope_});
    for (auto it = cd.begin(); it != cd.end(); ++it) {
      if (it.key() == "type") continue;
      const FieldInfo* f = info->field(it.key());
      // The class's own fields are looked up first, so a class that declares a field called
      // "enabled" gets the value itself; otherwise the key switches the component on or off.
      if (!f && it.key() == "enabled") {
        if (!it->is_boolean()) fail("\"enabled\" must be true or false, got " + it->dump());
        c.setEnabled(it->get<bool>());
        continue;
      }
      if (!f) {
        std::string all;
        // Read-only fields are left out of the suggestions, since readField would refuse them
        // anyway.
        for (const auto& fi : info->fields)
          if (!fi.readOnly) all += std::string(all.empty() ? "" : ", ") + fi.name;
        where_.field = "field " + qt(it.key());
        fail("unknown field (" + info->name + " has: " + (all.empty() ? "no fields" : all) + ")");
      }
      readField(c, *f, it.value(), "");
    }
  }
}

// Builds one object and, by calling itself, everything below it. The object comes either from a
// template or from newObject; then placement, components and children are applied in that order to
// whichever it was. References met on the way are not resolved here but wait for resolveAll, so an
// object may refer to one listed later.
GameObject* Builder::buildObject(const Json& d, GameObject* parent, const std::string& parentPath,
                                 const std::string& defaultName) {
  Restore r(*this);
  // A child is built while its parent's location may still be set; without this reset its errors
  // could name a component or field of the parent.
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
  // The path serves only messages: a child "Door" of "Room" is reported as "Room/Door", and a
  // nameless one as "Room/(unnamed)".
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
    // An explicit name wins. Without one, the path uses the name in the template's data, or
    // failing that the last part of the template's own name: "props/crate" is shown as "crate".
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
    // This has to be in place before the overrides, components and children below are read, as
    // they are to look names up in this instance first. The previous scope stays reachable through
    // outer.
    scope_ = inner;
    // Replaces the name that the template gave its root; an unnamed instance is left as built.
    if (!name.empty()) o->setName(name);
    if (auto ov = d.find("overrides"); ov != d.end()) {
      if (!ov->is_object()) fail("\"overrides\" must be an object, got " + ov->dump());
      for (auto it = ov->begin(); it != ov->end(); ++it) {
        // Two spellings lead to the same call: {"Mover": {"speed": 3}} and {"Mover.speed": 3} both
        // override "Mover.speed". A key that already holds a dot passes its value on whole, even
        // when that value is an object.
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
  // Runs after the template is built and overridden, so the placement written on the instance has
  // the last word over the template's.
  applyPlacement(o, d);
  if (auto c = d.find("components"); c != d.end()) readComponents(o, *c);
  if (auto ch = d.find("children"); ch != d.end()) {
    if (!ch->is_array()) fail("\"children\" must be a list, got " + ch->dump());
    // The children hang under the object just made and get its path as a prefix. For a template
    // instance they come in addition to the template's own children.
    for (const auto& child : *ch) buildObject(child, o, path);
  }
  return o;
}

// Asks each component recorded by readComponents to check itself and throws on the first failure.
// The location was saved when the component was added, because where_ has moved on by now. It runs
// after resolveAll in finishScene, so components are checked with their references already
// assigned.
void Builder::checkAuthoring() {
  for (const Described& d : described_) {
    AuthoringCheck check(mode_ != Mode::Validate);
    d.component->checkAuthoring(check);
    if (!check.failed()) continue;
    throw LoadError(d.where + "field " + qt(check.field()) + ": " + check.what() + placedBy(d.scope.get()));
  }
}

// The order matters: references are resolved first, then the templates' outside references are
// matched against the complete scene, then the components check themselves. finishConstruction
// comes last, so that a load that fails in any of these steps has not started it for any object.
void Builder::finishScene() {
  resolveAll();
  session_.validatePending();
  for (TemplateEntry* e : session_.used()) {
    // A template's outside references can be judged only against a particular scene. Each must
    // match exactly one object here; none or several ends the load with a message naming both the
    // scene and the template.
    for (const auto& x : e->externals) {
      auto found = findSceneWide(x.ref);
      if (found.size() == 1) continue;
      throw LoadError(x.where + (found.empty() ? "no object named " + qt(x.ref) : ambiguity(x.ref, found.size())) +
                      " in scene " + qt(scene_.name()) + ", which instantiates template " + qt(e->t.name));
    }
  }
  checkAuthoring();
  // Only objects without a parent are handed over.
  for (GameObject* o : created_)
    if (!o->transform().parent()) scene_.finishConstruction(o);
}

}  // namespace loading

using namespace loading;

// ---------------------------------------------------------------- entry points

namespace {
std::map<std::string, SceneSectionCheck>& sceneSections() {
  // A function-local static is created on first use, so sections can be registered from static
  // initialisers in other source files whatever order those run in.
  static std::map<std::string, SceneSectionCheck> sections;
  return sections;
}
}  // namespace

// Registering a key a second time replaces the earlier check.
void registerSceneSection(const std::string& key, SceneSectionCheck check) { sceneSections()[key] = check; }

// A null result means that nobody registered the key; loadSceneFile then reports it as unknown.
SceneSectionCheck sceneSectionCheck(const std::string& key) {
  auto it = sceneSections().find(key);
  return it == sceneSections().end() ? nullptr : it->second;
}

// Finds and parses the file, checks its top-level keys, then applies physics, map and objects in
// that fixed order, whatever order the file has them in, and finishes the scene. Failures inside
// travel as exceptions and end here: the half-built scene is destroyed with its unique_ptr, the
// caller gets null, and the text goes to error if that is not null.
std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::string& path, int buildIndex, std::string* error) {
  const std::string& root = engine.assets().root();
  // Declared outside the try block because the last handler uses it to name the file.
  std::string rel = path;
  try {
    fs::path p(path);
    // The scene file itself is named by whoever runs the game (the command line, a test), so
    // it may lie anywhere; everything it refers to must still lie inside the asset root.
    bool outside = false;
    std::error_code ec;
    if (p.is_absolute()) {
      // A purely textual comparison, so symbolic links are not followed. With the root
      // /game/assets, /game/assets/scenes/a.json becomes scenes/a.json, while /tmp/a.json becomes
      // ../../tmp/a.json and counts as outside. The result is empty when the root is a relative
      // path, which also counts as outside.
      fs::path inside = p.lexically_normal().lexically_relative(fs::path(root).lexically_normal());
      if (inside.empty() || *inside.begin() == "..") outside = true;
      else rel = inside.generic_string();
    } else if (fs::exists(p, ec)) {
      // Relative to the working directory, unless it names a file inside the asset root.
      std::string inside, why;
      // If the same relative path exists in both places, the one in the asset root is used. A path
      // that exists in neither stays marked as inside, so the missing file is reported under the
      // asset root.
      outside = !normaliseAssetPath(rel, &inside, &why) || !fs::exists(fs::path(root) / inside, ec);
    }
    std::string display;
    Json j;
    if (outside) {
      fs::path full = fs::absolute(p, ec).lexically_normal();
      display = path;
      // The file's own directory stands in for the asset root in this one read; the map and
      // templates still go through the engine's root.
      j = parseAssetJson(readAssetText(full.parent_path().string(), full.filename().string()), display);
      rel = full.filename().string();
    } else {
      std::string why;
      // Using rel for both input and output works because normaliseAssetPath writes its result
      // only after it has finished with the input.
      if (!normaliseAssetPath(rel, &rel, &why)) throw LoadError("scene " + qt(path) + ": " + why);
      display = assetDisplayPath(root, rel);
      j = readAssetJson(root, rel);
    }
    if (!j.is_object()) throw LoadError(display + ": a scene file must be a JSON object");

    // Without a "name" key the scene is called after its file: scenes/level1.json gives "level1".
    std::string name = fs::path(rel).stem().string();
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) throw LoadError(display + ": \"name\" must be a string, got " + it->dump());
      name = it->get<std::string>();
    }
    auto scene = std::make_unique<Scene>(engine, name, buildIndex);
    Session session(engine, false);
    Builder b(session, *scene, Mode::Scene);
    // From here on failures can go through b.fail; the checks above have no builder yet and put
    // the file name in themselves.
    b.setFile(display);
    // All top-level keys are checked before anything is built, so a misspelt section is reported
    // even if the rest of the file is fine. A registered check returns the reason for refusing its
    // section, or an empty string to accept it.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "name" || it.key() == "map" || it.key() == "physics" || it.key() == "objects") continue;
      if (SceneSectionCheck check = sceneSectionCheck(it.key())) {
        if (std::string why = check(it.value()); !why.empty()) b.fail(qt(it.key()) + ": " + why);
        continue;
      }
      std::string allowed = "name, map, physics, objects";
      for (const auto& [key, check] : sceneSections()) allowed += ", " + key;
      b.fail("unknown key " + qt(it.key()) + " (a scene file has: " + allowed + ")");
    }

    if (auto ph = j.find("physics"); ph != j.end()) {
      if (!ph->is_object()) b.fail("\"physics\" must be an object");
      for (auto it = ph->begin(); it != ph->end(); ++it) {
        if (it.key() == "ignore") {
          if (!it->is_array()) b.fail("physics \"ignore\" must be a list of layer pairs [a, b]");
          for (const auto& pair : *it) {
            // The integer test guards the two get<int>() calls, and the array and size tests in
            // the next line guard pair[0] and pair[1]. So [3, 31] is accepted, while [3, 32] and
            // [3] are refused.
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
      // contains has to be asked before indexing, because operator[] on a non-const JSON object
      // would insert the missing key.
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
      // Only the verdict is wanted here, hence the null output; buildMap receives the path as it
      // was written.
      if (!normaliseAssetPath(mapFile, nullptr, &why)) b.fail("map " + qt(mapFile) + ": " + why);
      b.buildMap(mapFile, origin);
    }
    if (auto objs = j.find("objects"); objs != j.end()) {
      if (!objs->is_array()) b.fail("\"objects\" must be a list");
      // No parent and an empty parent path make these the scene's top-level objects.
      for (const auto& o : *objs) b.buildObject(o, nullptr, "");
    }
    b.finishScene();
    return scene;
  } catch (const LoadError& e) {
    // A LoadError already names the file or place it concerns, so its text is passed on unchanged;
    // any other exception gets the scene's path put in front.
    if (error) *error = e.what();
  } catch (const std::exception& e) {
    if (error) *error = assetDisplayPath(root, rel) + ": " + e.what();
  }
  return nullptr;
}

}  // namespace bh
