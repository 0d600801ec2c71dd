#pragma once
// Scene files, templates and Tiled maps.
//
// A scene file (JSON) lists objects; an object has a name, optional layer, active flag,
// position/rotation/scale, components with field values, children, or a "template" to build
// it from with per-object "overrides". A scene may name a Tiled map (.tmj with .tsj
// tilesets): its tile layers become static solid colliders on layer 8, merged into few
// rectangles, and its object layers place templates (the object's class, or Tiled 1.8's
// `type`, names the template; custom properties override fields). docs/data-formats.md
// describes every key.
//
// Any error (malformed JSON, unknown component or field, a wrong type, a missing asset or
// reference) is reported once, naming the file, the object and the field, and the scene is
// not started.
#include <memory>
#include <string>

#include "engine/Registry.h"

namespace bh {

class Engine;
class Scene;

class Template {
 public:
  std::string name;  // as referenced: "coin" for templates/coin.json
  std::string path;  // file it came from
  Json data;         // the object description, validated when loaded
};

// Loads a scene file into a new scene; returns null and sets `error` when anything is wrong.
std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::string& path, int buildIndex, std::string* error);

}  // namespace bh
