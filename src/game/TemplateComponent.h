#pragma once
// Load checks that look inside a template an actor creates (a spawner's kind, a
// launcher's torpedo, a spawner's bubble or magma ball): whether it carries a given component.
#include <string>

#include "engine/Loader.h"

namespace bh {

// The description of component `cls` in template `t`, following templates made from templates;
// null when it has none.
const Json* templateComponent(Engine& engine, const Template& t, const std::string& cls);

// The description of component `cls` in the template's own "components" list (its base, if
// it has one, not looked at); null when the list has none.
const Json* listedComponent(const Json& templateData, const std::string& cls);

}  // namespace bh
