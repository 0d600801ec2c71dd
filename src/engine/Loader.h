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
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Registry.h"

namespace bh {

class Engine;
class Scene;
struct TiledObject;

class Template {
 public:
  std::string name;  // as referenced: "coin" for templates/coin.json
  std::string path;  // file it came from
  std::string file;  // the same, as messages show it (the asset root joined)
  Json data;         // the object description, validated when loaded
};

// Loads a scene file into a new scene; returns null and sets `error` when anything is wrong.
// `path` is relative to the asset root (an absolute path inside the asset root is accepted).
std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::string& path, int buildIndex, std::string* error);

// A top-level key of a scene file that a higher layer reads itself, beside name, map, physics
// and objects (the level scenes' names, which the menu reads without loading the scene). The
// loader accepts a registered key and hands its value to the check, whose answer (empty when
// the value is fine, else what is wrong) fails the load naming the file. The engine does
// nothing else with the value.
using SceneSectionCheck = std::string (*)(const Json& value);
void registerSceneSection(const std::string& key, SceneSectionCheck check);
// The check registered for `key`, or null.
SceneSectionCheck sceneSectionCheck(const std::string& key);

// Builds a Tiled map into an existing scene, as a scene file's "map" key does: a "Map" root
// with the tile layers' colliders and renderers, and the placed templates as roots. For tools
// and tests; false with `error` set when anything is wrong (the scene may then hold a part).
bool loadMap(Engine& engine, Scene& scene, const std::string& mapPath, Vec2 origin, std::string* error);

// A template by name ("coin" for templates/coin.json), loaded and checked once per content;
// null with `error` set when it is missing or wrong. The pointer lives as long as the process.
const Template* loadTemplate(Engine& engine, const std::string& name, std::string* error);

// ---- paths: data files may only name files inside the asset root ----
// Normalises `path` ("maps/../tilesets/a.tsj" -> "tilesets/a.tsj"); false with `why` set for
// an empty or absolute path and one that leaves the asset root.
bool normaliseAssetPath(const std::string& path, std::string* normalised, std::string* why);
// The file as messages show it: the asset root joined with the relative path.
std::string assetDisplayPath(const std::string& assetRoot, const std::string& path);
// Reads and parses a JSON file under the asset root; throws LoadError naming the file (and the
// line and column of a syntax error).
Json readAssetJson(const std::string& assetRoot, const std::string& path);
// The two halves of readAssetJson: the file's text, and JSON text parsed with `display` (the
// file as messages show it) named in errors.
std::string readAssetText(const std::string& assetRoot, const std::string& path);
Json parseAssetJson(const std::string& text, const std::string& display);
// As parseAssetJson, for a Tiled map: every "data" array of whole numbers (a tile layer's
// cells) arrives as a binary value of native uint32 gids rather than as one value per cell, and
// every layer's "objects" list that holds only what the map reader reads, all well formed, is
// read straight into `objectLists` and arrives as a binary value of its index there (a map with
// ten times the content has thousands of objects, each a tree of maps as a JSON value). Anything
// else is left as JSON, for the map reader to read or to tell what is wrong with it.
Json parseMapJson(const std::string& text, const std::string& display,
                  std::vector<std::vector<TiledObject>>* objectLists = nullptr);

// How deep arrays and objects may nest in a data file. Printing, copying and walking a value
// recurse once per level, so a file nested a hundred thousand deep would exhaust the stack; the
// shipped data nests a dozen levels at most.
inline constexpr int kMaxJsonDepth = 256;
// JSON text parsed with nesting bounded by kMaxJsonDepth. Throws Json::exception for a syntax
// error and JsonTooDeep for nesting beyond the bound (before anything that deep is built).
struct JsonTooDeep : std::runtime_error {
  JsonTooDeep();
};
Json parseJsonBounded(const std::string& text, bool allowComments);

}  // namespace bh
