/*
 * Finds a component's description in a template's JSON, looking in the template itself before its
 * bases.
 */
#include "game/TemplateComponent.h"

#include "engine/Registry.h"

#include <nlohmann/json.hpp>

namespace bh {

const Json* listedComponent(const Json& templateData, const std::string& cls) {
  if (auto cs = templateData.find("components"); cs != templateData.end() && cs->is_array())
    for (const Json& c : *cs)
      if (c.is_object() && c.value("type", "") == cls) return &c;
  return nullptr;
}

// The nearest entry wins and hides any in a base. A base that fails to load ends the search with
// null, its error text dropped.
const Json* templateComponent(Engine& engine, const Template& t, const std::string& cls) {
  if (const Json* c = listedComponent(t.data, cls)) return c;
  if (auto base = t.data.find("template"); base != t.data.end() && base->is_string()) {
    std::string err;
    if (const Template* b = loadTemplate(engine, base->get<std::string>(), &err)) return templateComponent(engine, *b, cls);
  }
  return nullptr;
}

}  // namespace bh
