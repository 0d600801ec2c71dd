// References between objects: a name or path, looked up first inside the template instances
// around the field, then scene-wide, once the whole build is done.
#include "engine/GameObject.h"
#include "engine/LoaderBuilder.h"
#include "engine/Registry.h"

namespace bh {

namespace loading {

// Matches segs[i] against the direct children of from and goes down one level per segment, so only
// objects matching the last segment reach out. The starting object's own name is not compared.
// Same-named siblings are all followed, so duplicates all come back for the caller to count, and a
// destroyed object hides its whole subtree. The index i must be below segs.size().
void collectMatches(GameObject* from, const std::vector<std::string>& segs, size_t i, std::vector<GameObject*>& out) {
  for (Transform* t : from->transform().children()) {
    GameObject& c = t->gameObject();
    if (c.isDestroyed() || c.name() != segs[i]) continue;
    if (i + 1 == segs.size()) out.push_back(&c);
    else collectMatches(&c, segs, i + 1, out);
  }
}

// Empty pieces are kept: "A//B" gives "A", "", "B". The result has at least one element even for
// an empty string, which is why findSceneWide may read segs[0] unchecked.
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

// The two forms start at different places: a bare name may match the root itself or anything below
// it, while a path begins with the root's children.
std::vector<GameObject*> Builder::findWithin(GameObject* root, const std::string& ref) const {
  std::vector<GameObject*> out;
  if (ref.find('/') != std::string::npos) collectMatches(root, splitPath(ref), 0, out);
  else collectNamed(root, ref, out);
  return out;
}

std::vector<GameObject*> Builder::findSceneWide(const std::string& ref) const {
  // The name index is built on the first lookup and kept until resolveAll marks it stale, so many
  // references share one walk over the scene.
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
  // A bare name matches at any depth, but a path is anchored: its first segment has to be an
  // object without a parent.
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

std::string placedBy(const Scope* s) {
  const Scope* outermost = nullptr;
  // Walking outwards and overwriting leaves the last named template, the outermost one, which is
  // where the author placed the whole nest. Scopes without a template name are passed over.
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
      // The innermost scope with any match settles the lookup, even when it finds two: an
      // ambiguous name is an error there and does not fall through to the outer scopes or the
      // scene.
      for (Scope* s = p.scope.get(); s && !decided; s = s->outer.get()) {
        if (!s->root) continue;
        auto found = findWithin(s->root, p.ref);
        if (found.size() == 1) target = found[0];
        if (found.size() > 1) err = ambiguity(p.ref, found.size());
        decided = !found.empty();
      }
      if (!decided) {
        // In this mode a name not found in its own scopes is no error; it is recorded in externals
        // to be looked up once a scene is known.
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
      // A non-empty answer from assign is the reason the target was not accepted, and is reported
      // like a failed lookup.
      std::string m = p.assign(target);
      if (!m.empty()) err = "reference " + qt(p.ref) + ": " + m;
    }
    if (err.empty()) continue;
    err += placedBy(p.scope.get());
    // During play a bad reference is logged and the remaining ones are still resolved; in the
    // other modes the first one ends the load.
    if (mode_ == Mode::Runtime) {
      session_.engine().log().engine(p.where + err);
      continue;
    }
    throw LoadError(p.where + err);
  }
}

}  // namespace loading

}  // namespace bh
