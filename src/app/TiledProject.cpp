#include "app/TiledProject.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/Component.h"
#include "engine/ComponentReference.h"
#include "engine/Loader.h"

namespace bh {

namespace {

namespace fs = std::filesystem;

// How a field is shown in Tiled. Tiled's property types are few: a value the loader reads from
// a plain string (a name) is a string; any other value (a vector, a colour, a list, a layer
// mask) is JSON text in a string, which the loader parses for a field that is no string.
enum class Kind { Bool, Int, Float, Name, Choice, Record, Text };

struct TiledField {
  Kind kind = Kind::Text;
  bool reference = false;            // an object reference: an empty string names no object
  std::vector<std::string> choices;  // Kind::Choice
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TiledField tiledField(const FieldInfo& f) {
  const std::string& t = f.typeName;
  TiledField out;
  if (t == "bool") out.kind = Kind::Bool;
  else if (t == "int") out.kind = Kind::Int;
  else if (t == "float") out.kind = Kind::Float;
  else if (t == "string" || t == "sprite" || t == "audio clip" || t == "template") out.kind = Kind::Name;
  else if (t == "object" || t == "transform" || startsWith(t, "object with ")) {
    out.kind = Kind::Name;
    out.reference = true;
  } else if (startsWith(t, "one of ")) {
    out.kind = Kind::Choice;
    std::string rest = t.substr(7);
    for (size_t at = 0; at <= rest.size();) {
      size_t comma = rest.find(", ", at);
      out.choices.push_back(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 2;
    }
  } else if (f.record && t == f.record->name) {
    out.kind = Kind::Record;
  }
  return out;
}

// A layer mask is kept as bits; authors write the layer numbers.
Json layerList(const Json& v) {
  if (!v.is_number_integer() && !v.is_number_unsigned()) return v;
  Json list = Json::array();
  const auto bits = static_cast<uint32_t>(v.get<int64_t>());
  for (int layer = 0; layer < 32; ++layer)
    if (bits & (1u << layer)) list.push_back(layer);
  return list;
}

std::string jsonText(const FieldInfo& f, const Json& v) {
  if (v.is_string()) return v.get<std::string>();  // a colour as "#rrggbb"
  return referenceValue(f.typeName == "layer mask" ? layerList(v) : v);
}

// The value as a Tiled property holds it, or null where no property value reads back as it:
// Tiled has no null, and an empty string names no sprite, sound or template (it does name no
// object). `recordsAsText` writes a record as JSON text, for where Tiled has no class values
// (an object type's defaults).
Json tiledValue(const FieldInfo& f, const TiledField& tf, const Json& v, bool recordsAsText) {
  switch (tf.kind) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::Float:
      return v;
    case Kind::Name:
      if (v.is_null()) return tf.reference ? Json("") : Json(nullptr);
      return v;
    case Kind::Choice:
      if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<size_t>() < tf.choices.size())
        return tf.choices[v.get<size_t>()];
      return v;
    case Kind::Record:
      if (!recordsAsText) {
        Json members = Json::object();
        for (const auto& rf : f.record->fields) {
          if (!v.contains(rf.name)) continue;
          Json m = tiledValue(rf, tiledField(rf), v[rf.name], false);
          members[rf.name] = m.is_null() ? Json("") : m;
        }
        return members;
      }
      return jsonText(f, v);
    case Kind::Text:
      return jsonText(f, v);
  }
  return nullptr;
}

const char* tiledTypeName(Kind k) {
  switch (k) {
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::Record: return "class";
    default: return "string";
  }
}

// Property types: an enum per choice field ("Class.field"), a class per record and per
// component class, numbered as Tiled numbers them, from 1.
struct PropertyTypes {
  std::vector<Json> types;
  std::set<std::string> names;
  void add(Json t) {
    const std::string name = t["name"];
    if (!names.insert(name).second)
      throw LoadError("two Tiled property types would be named \"" + name + "\": rename the class or record");
    t["id"] = static_cast<int>(types.size()) + 1;
    types.push_back(std::move(t));
  }
};

std::string enumName(const std::string& owner, const FieldInfo& f) { return owner + "." + f.name; }

Json member(const std::string& owner, const FieldInfo& f, const Json& value) {
  const TiledField tf = tiledField(f);
  Json m = {{"name", f.name}, {"type", tiledTypeName(tf.kind)}};
  Json v = tiledValue(f, tf, value, false);
  m["value"] = v.is_null() ? Json("") : v;
  if (tf.kind == Kind::Choice) m["propertyType"] = enumName(owner, f);
  if (tf.kind == Kind::Record) m["propertyType"] = f.record->name;
  return m;
}

void addEnums(PropertyTypes& out, const std::string& owner, const std::vector<FieldInfo>& fields) {
  for (const auto& f : fields) {
    if (f.readOnly) continue;
    TiledField tf = tiledField(f);
    if (tf.kind != Kind::Choice) continue;
    out.add({{"name", enumName(owner, f)},
             {"type", "enum"},
             {"storageType", "string"},
             {"values", tf.choices},
             {"valuesAsFlags", false}});
  }
}

bool lessByName(const std::string& a, const std::string& b) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string la = lower(a), lb = lower(b);
  return la != lb ? la < lb : a < b;
}

// ---- the templates' root components

struct RootComponent {
  const ClassInfo* info;
  Json values = Json::object();  // the fields the template sets, as it writes them
};

struct TemplateRoot {
  std::vector<RootComponent> components;
  bool keepAwake = false;
};

TemplateRoot templateRoot(const Registry& registry, const std::string& assetRoot, const std::string& name, int depth) {
  const std::string path = "templates/" + name + ".json";
  if (depth > 32) throw LoadError(assetDisplayPath(assetRoot, path) + ": templates nest too deep (does it contain itself?)");
  const Json data = readAssetJson(assetRoot, path);
  const std::string file = assetDisplayPath(assetRoot, path);
  if (!data.is_object()) throw LoadError(file + ": a template must be one JSON object describing an object");
  TemplateRoot root;
  if (auto base = data.find("template"); base != data.end()) {
    if (!base->is_string()) throw LoadError(file + ": \"template\" must be a template name");
    root = templateRoot(registry, assetRoot, base->get<std::string>(), depth + 1);
    // Overrides of the root's own components; a child's ("Child/Class.field") are its own.
    auto set = [&](const std::string& cls, const std::string& field, const Json& v) {
      for (auto& c : root.components)
        if (c.info->name == cls) {
          c.values[field] = v;
          return;
        }
    };
    const Json overrides = data.value("overrides", Json::object());
    for (const auto& [key, v] : overrides.items()) {
      if (key.find('/') != std::string::npos) continue;
      auto dot = key.find('.');
      if (dot == std::string::npos && v.is_object())
        for (const auto& [field, fv] : v.items()) set(key, field, fv);
      else if (dot != std::string::npos)
        set(key.substr(0, dot), key.substr(dot + 1), v);
    }
  }
  const Json components = data.value("components", Json::array());
  for (const auto& c : components) {
    const std::string type = c.value("type", "");
    const ClassInfo* info = registry.find(type);
    if (!info) throw LoadError(file + ": unknown component type \"" + type + "\"");
    RootComponent rc{info};
    for (const auto& [key, v] : c.items())
      if (key != "type" && key != "enabled") rc.values[key] = v;
    root.components.push_back(std::move(rc));
  }
  if (auto k = data.find("keepAwake"); k != data.end() && k->is_boolean()) root.keepAwake = k->get<bool>();
  return root;
}

std::string xmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      default: out += c;
    }
  }
  return out;
}

// A steady colour per template, so that the map shows kinds apart: the name's FNV-1a hash picks
// one of a dozen hues.
std::string typeColour(const std::string& name) {
  static const char* kPalette[] = {"#e6194b", "#3cb44b", "#ffe119", "#4363d8", "#f58231", "#911eb4",
                                   "#46f0f0", "#f032e6", "#bcf60c", "#008080", "#9a6324", "#800000"};
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return kPalette[h % (sizeof kPalette / sizeof *kPalette)];
}

std::string propertyText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return referenceValue(v);
}

// The template names under assetRoot/templates ("coin", "sub/thing"), sorted.
std::vector<std::string> templateNames(const std::string& assetRoot) {
  std::vector<std::string> names;
  const fs::path dir = fs::path(assetRoot) / "templates";
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::string rel = it->path().lexically_relative(dir).generic_string();
    names.push_back(rel.substr(0, rel.size() - 5));
  }
  if (ec) throw LoadError(dir.string() + ": cannot list the templates: " + ec.message());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string tiledProject(const Registry& registry) {
  std::vector<const ClassInfo*> classes = registry.classes();
  std::sort(classes.begin(), classes.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return lessByName(a->name, b->name); });
  std::map<std::string, const RecordInfo*, bool (*)(const std::string&, const std::string&)> records(lessByName);
  for (const ClassInfo* info : classes)
    for (const auto& f : info->fields)
      if (!f.readOnly && f.record) records[f.record->name] = f.record;

  PropertyTypes types;
  for (const ClassInfo* info : classes) addEnums(types, info->name, info->fields);
  for (const auto& [name, rec] : records) addEnums(types, name, rec->fields);
  for (const auto& [name, rec] : records) {
    Json defaults = rec->defaults ? rec->defaults() : Json::object();
    Json members = Json::array();
    for (const auto& f : rec->fields) members.push_back(member(name, f, defaults.value(f.name, Json())));
    types.add({{"name", name}, {"type", "class"}, {"members", members}});
  }
  for (const ClassInfo* info : classes) {
    std::unique_ptr<Component> fresh = info->create ? info->create() : nullptr;
    Json members = Json::array();
    for (const auto& f : info->fields)
      if (!f.readOnly) members.push_back(member(info->name, f, fresh ? f.write(fresh.get()) : Json()));
    types.add({{"name", info->name}, {"type", "class"}, {"members", members}});
  }

  // Written by hand rather than dumped: one member a line keeps the file readable and its diffs
  // short.
  std::string out = "{\n";
  out += "    \"automappingRulesFile\": \"\",\n";
  out += "    \"commands\": [],\n";
  out += "    \"extensionsPath\": \"extensions\",\n";
  out += "    \"folders\": [\"maps\"],\n";
  out += "    \"objectTypesFile\": \"" + std::string(kTiledObjectTypesFile) + "\",\n";
  out += "    \"propertyTypes\": [";
  for (size_t i = 0; i < types.types.size(); ++i) {
    const Json& t = types.types[i];
    out += i ? ",\n" : "\n";
    if (t["type"] == "enum") {
      out += "        " + referenceValue(t);
      continue;
    }
    out += "        {\"id\": " + t["id"].dump() + ", \"name\": " + t["name"].dump() + ", \"type\": \"class\", \"members\": [";
    const Json& members = t["members"];
    for (size_t m = 0; m < members.size(); ++m) out += std::string(m ? ",\n" : "\n") + "            " + referenceValue(members[m]);
    out += members.empty() ? "]}" : "\n        ]}";
  }
  out += "\n    ]\n}\n";
  return out;
}

std::string tiledObjectTypes(const Registry& registry, const std::string& assetRoot) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // (No double hyphen in a comment: XML forbids it, and Tiled then reads no types at all.)
  out += "<!-- Written by tools/tiled_project.sh from the templates and the component registry: do not edit. -->\n";
  out += "<objecttypes>\n";
  for (const std::string& name : templateNames(assetRoot)) {
    TemplateRoot root = templateRoot(registry, assetRoot, name, 0);
    out += " <objecttype name=\"" + xmlEscaped(name) + "\" color=\"" + typeColour(name) + "\">\n";
    auto property = [&](const std::string& prop, const char* type, const std::string& enumType, const std::string& value) {
      out += "  <property name=\"" + xmlEscaped(prop) + "\" type=\"" + type + "\"";
      if (!enumType.empty()) out += " propertytype=\"" + xmlEscaped(enumType) + "\"";
      out += " default=\"" + xmlEscaped(value) + "\"/>\n";
    };
    // The object's own switch (docs/levels.md: sleeping level content).
    property("keepAwake", "bool", "", root.keepAwake ? "true" : "false");
    for (const RootComponent& c : root.components) {
      // "Class.field" must name one component: a class the root carries twice has no short name.
      if (std::count_if(root.components.begin(), root.components.end(),
                        [&](const RootComponent& o) { return o.info == c.info; }) > 1)
        continue;
      std::unique_ptr<Component> fresh = c.info->create ? c.info->create() : nullptr;
      for (const auto& f : c.info->fields) {
        if (f.readOnly) continue;
        // A map rectangle sizes its object's box itself; a default here would undo that.
        if (c.info->name == "BoxCollider2D" && f.name == "size") continue;
        Json raw = fresh ? f.write(fresh.get()) : Json();
        const TiledField tf = tiledField(f);
        if (auto set = c.values.find(f.name); set != c.values.end()) {
          // A record the template sets in part keeps the rest of its fields' defaults.
          if (tf.kind == Kind::Record && raw.is_object() && set->is_object()) raw.update(*set);
          else raw = *set;
        }
        const Json v = tiledValue(f, tf, raw, true);
        if (v.is_null()) continue;
        const Kind shown = tf.kind == Kind::Record ? Kind::Text : tf.kind;
        property(c.info->name + "." + f.name, tiledTypeName(shown), tf.kind == Kind::Choice ? enumName(c.info->name, f) : "",
                 propertyText(v));
      }
    }
    out += " </objecttype>\n";
  }
  out += "</objecttypes>\n";
  return out;
}

}  // namespace bh
