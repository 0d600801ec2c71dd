/*
 * Builds one JSON tree from the live engine and writes it to a file as text. writeState opens the
 * file first and only then has stateOf walk the clock, the prefs and the scene's objects, so an
 * unwritable path costs no walk.
 */
#include "app/StateDump.h"

#include <fstream>
#include <variant>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace bh {

namespace {

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

Json stateOf(Engine& engine) {
  Json out;
  Scene* scene = engine.scene();
  // With no scene the index is -1 and "objects" stays an empty array, so the top-level keys are
  // the same either way.
  out["scene"] = scene ? scene->buildIndex() : -1;
  out["frame"] = engine.time().frameCount;
  out["time"] = engine.time().time;
  out["timeScale"] = engine.time().timeScale;
  Json prefs = Json::object();
  // Each pref keeps the JSON type of the variant's alternative: an int 1 prints as 1, a float 1 as
  // 1.0. The key is copied by name because C++17 lambdas cannot capture a structured binding.
  for (const auto& [k, v] : engine.prefs().values())
    std::visit([&, key = k](const auto& x) { prefs[key] = x; }, v);
  out["prefs"] = prefs;
  Json objects = Json::array();
  if (scene) {
    for (GameObject* o : scene->objects()) {
      const Transform& t = o->transform();
      Json j{{"path", o->path()},
             {"active", o->activeSelf()},
             {"layer", o->layer()},
             {"position", vec(t.localPosition())},
             {"rotation", vec(t.localEulerAngles())},
             {"scale", vec(t.localScale())}};
      Json components = Json::array();
      for (const auto& c : o->components()) {
        Json fields = Json::object();
        // Read-only fields are included too.
        for (const auto& f : c->classInfo().fields) fields[f.name] = f.write(c.get());
        if (auto* body = dynamic_cast<Rigidbody2D*>(c.get())) {
          Vec2 v = body->velocity();
          fields["(velocity)"] = Json::array({v.x, v.y});
        }
        components.push_back({{"class", c->classInfo().name}, {"enabled", c->enabled()}, {"fields", fields}});
      }
      j["components"] = components;
      objects.push_back(j);
    }
  }
  out["objects"] = objects;
  return out;
}

bool writeState(Engine& engine, const std::string& path, std::string* error) {
  std::ofstream out(path);
  // On failure error is written through unchecked, so callers must pass a valid pointer.
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  out << stateOf(engine).dump(1) << "\n";
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace bh
